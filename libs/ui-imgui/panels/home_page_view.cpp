#include "ui-imgui/panels/home_page_view.h"

#include <cstdlib>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/app/ui_options.h"
#include "desktop-ui/panels/home_recent.h"
#include "desktop-ui/panels/tool_catalogue_model.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/text_draw.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/look/widgets.h"
#include "ui-imgui/panels/panel_rows.h"

namespace ui_imgui::panels {

namespace {

using desktop_ui::tr;
using look::Rgba;
using look::ThemePalette;

constexpr Rgba kFileRed = look::opaque(0xe03e3e);

std::string text_of(std::string_view english) {
    return std::string(tr(english));
}

// Mirrors an x range about the row for a right-to-left interface.
float mx(const ImRect& r, float x, bool rtl) {
    return rtl ? r.Min.x + r.Max.x - x : x;
}

// A card of the recommended tools; true when clicked.
bool tool_card(const desktop_ui::ToolSpec& tool, const ThemePalette& pal, bool rtl) {
    const std::string title = text_of(tool.label);
    ImGui::PushID(tool.id.data(), tool.id.data() + tool.id.size());
    const RowHit card = clickable_row("card", 104, title, "Button", 190);
    ImGui::PopID();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float p = card.press;
    const Rgba fill =
        look::lerp(look::lerp(pal.card_bg, pal.hover_bg, card.hover), pal.pressed_bg, card.press);
    dl->AddRectFilled(card.rect.Min, card.rect.Max, look::to_toolkit_colour(fill), 10);
    dl->AddRect(card.rect.Min, card.rect.Max, look::to_toolkit_colour(pal.divider), 10);
    const ImRect& r = card.rect;
    const float icon_x = rtl ? r.Max.x - 36 : r.Min.x + 14;
    look::icon_image(dl, ImVec2(icon_x, r.Min.y + 14 + p), ImVec2(icon_x + 22, r.Min.y + 36 + p),
                     tool.icon, 21, look::opaque(tool.colour), rtl);
    const look::TextStyle title_style{look::kSemibold, 13.5f};
    look::elide_to_width(dl, mx(r, r.Min.x + 44, rtl), r.Min.y + 25 + p, title, title_style,
                         look::to_toolkit_colour(pal.text), r.GetWidth() - 58);
    const std::string entries = desktop_ui::tool_card_entries(tool);
    look::elide_to_width(dl, mx(r, r.Min.x + 14, rtl), r.Min.y + 54 + p, entries,
                         {look::kProportional, 11.5f}, look::to_toolkit_colour(pal.text_secondary),
                         r.GetWidth() - 28);
    look::elide_to_width(dl, mx(r, r.Min.x + 14, rtl), r.Max.y - 14 + p, text_of("Use now"),
                         {look::kMedium, 12}, look::to_toolkit_colour(pal.accent_text),
                         r.GetWidth() - 28);
    return card.clicked;
}

bool open_file_card(const ThemePalette& pal) {
    const std::string title = text_of("Open file");
    const RowHit card = clickable_row("open-file-card", 104, title, "Button", 170);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const Rgba fill =
        look::lerp(look::lerp(pal.sunken_bg, pal.hover_bg, card.hover), pal.pressed_bg, card.press);
    dl->AddRectFilled(card.rect.Min, card.rect.Max, look::to_toolkit_colour(fill), 10);
    dl->AddRect(card.rect.Min, card.rect.Max, look::to_toolkit_colour(pal.divider), 10);
    const ImVec2 c = card.rect.GetCenter();
    look::icon_image(dl, ImVec2(c.x - 14, c.y - 30 + card.press),
                     ImVec2(c.x + 14, c.y - 2 + card.press), "folder-open", 26, pal.icon, false);
    const look::TextStyle style{look::kSemibold, 13};
    const float w = look::text_width(title, style);
    look::draw_text(dl,
                    ImVec2(c.x - w * 0.5f, c.y + 22 - look::text_height(style) * 0.5f + card.press),
                    title, style, look::to_toolkit_colour(pal.text));
    return card.clicked;
}

// Lays the next card on this line when it fits, else on the next one.
void wrap_next(float next_width, float spacing) {
    const float right = ImGui::GetItemRectMax().x + spacing + next_width;
    if (right <= ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x)
        ImGui::SameLine(0, spacing);
}

void recommended_cards(desktop_ui::AppState& state, HomeFollowUp& out, const ThemePalette& pal,
                       bool rtl) {
    bool first = true;
    for (std::string_view id : desktop_ui::kRecommendedTools) {
        const auto* tool = desktop_ui::tool_catalogue(id);
        if (!tool) continue;
        if (!first) wrap_next(190, 14);
        first = false;
        if (tool_card(*tool, pal, rtl)) desktop_ui::open_tool(state, tool->id);
    }
    wrap_next(170, 14);
    if (open_file_card(pal)) out.open_file_dialog = true;
}

// A row of a recent file or a pinned folder's PDF.
struct FileRowTexts {
    std::string name, path, details;
};

bool file_row(const char* id, const FileRowTexts& texts, float height, bool with_path, bool* remove,
              const ThemePalette& pal, bool rtl) {
    // The remove button lies on top of the row: it takes the pointer first,
    // so its click is never the row's.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImRect planned(origin,
                         ImVec2(origin.x + ImGui::GetContentRegionAvail().x, origin.y + height));
    const float centre = (planned.Min.y + planned.Max.y) * 0.5f;
    bool remove_clicked = false;
    bool remove_hovered = false;
    ImRect button;
    if (remove) {
        const float x0 = rtl ? planned.Min.x + 12 : planned.Max.x - 40;
        button = ImRect(ImVec2(x0, centre - 14), ImVec2(x0 + 28, centre + 14));
        const std::string label =
            desktop_ui::fill_placeholders(tr("Remove {name} from Recent"), {{"name", texts.name}});
        const ImGuiID bid = ImGui::GetID((std::string(id) + "-remove").c_str());
        if (ImGui::ItemAdd(button, bid)) {
            bool held = false;
            remove_clicked = ImGui::ButtonBehavior(button, bid, &remove_hovered, &held);
            look::record_widget(bid, {"Button", label, button.Min, button.Max});
        }
        *remove = remove_clicked;
    }
    const RowHit row = clickable_row(id, height, texts.name);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    row_background(dl, row, pal, 8);
    const ImRect& r = row.rect;
    const float c = (r.Min.y + r.Max.y) * 0.5f;
    const float p = row.press;
    if (remove) {
        if (remove_hovered) {
            dl->AddRectFilled(button.Min, button.Max, look::to_toolkit_colour(pal.pressed_bg), 6);
            ImGui::SetTooltip("%s", text_of("Remove from Recent").c_str());
        }
        look::icon_image(dl, ImVec2(button.Min.x + 6, button.Min.y + 6),
                         ImVec2(button.Max.x - 6, button.Max.y - 6), "x", 16, pal.icon, rtl);
    }
    const float icon_x = rtl ? r.Max.x - 34 : r.Min.x + 10;
    look::icon_image(dl, ImVec2(icon_x, r.Min.y + p + (height - 24) * 0.5f),
                     ImVec2(icon_x + 24, r.Min.y + p + (height + 24) * 0.5f), "file-text",
                     height > 40 ? 22 : 18, kFileRed, rtl);
    const look::TextStyle detail_style{look::kProportional, 12};
    const float detail_w = look::text_width(texts.details, detail_style);
    const float detail_far = remove ? 48 : 12;
    const float detail_x = rtl ? r.Min.x + detail_far : r.Max.x - detail_far - detail_w;
    look::draw_text(dl, ImVec2(detail_x, c + p - look::text_height(detail_style) * 0.5f),
                    texts.details, detail_style, look::to_toolkit_colour(pal.text_secondary));
    const float name_start = remove ? 46 : 62;
    const float max_w = std::max(0.0f, rtl ? (r.Max.x - name_start - 16) - (detail_x + detail_w)
                                           : (detail_x - 16) - (r.Min.x + name_start));
    const float name_x = rtl ? r.Max.x - name_start : r.Min.x + name_start;
    const float name_y = with_path ? r.Min.y + p + 15 : r.Min.y + p + 19;
    look::elide_to_width(dl, name_x, name_y, texts.name, {look::kMedium, with_path ? 13.5f : 13},
                         look::to_toolkit_colour(pal.text), max_w);
    if (with_path) {
        look::elide_to_width(dl, name_x, r.Min.y + p + 32, texts.path, {look::kProportional, 11},
                             look::to_toolkit_colour(pal.text_muted), max_w);
    }
    if (row.hovered && !remove_clicked) {
        ImGui::SetTooltip("%s", texts.path.c_str());
    }
    return row.clicked && !remove_clicked;
}

void folders_block(desktop_ui::AppState& state, desktop_ui::FolderScanState& folders, double now,
                   desktop_ui::HomeRequests& requests, const ThemePalette& pal, bool rtl) {
    auto& pinned = state.settings.pinned_folders;
    desktop_ui::refresh_pinned_folders(pinned, folders, now);
    styled_label(text_of("Folders"), look::kSemibold, 17, pal.text);
    ImGui::SameLine();
    const float button_w = 150;
    ImGui::SetCursorPosX(
        std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - button_w));
    if (look::icon_text_button("folder-plus", text_of("Pin a folder…"), 30)) requests.pin = true;
    ImGui::Dummy(ImVec2(0, 4));
    if (pinned.empty()) {
        styled_label(
            text_of("Pin a folder to list its newest PDFs here, such as where your scanner or a "
                    "synced cloud drive saves them."),
            look::kProportional, 13, pal.text_secondary, true);
    }
    const char* home_env = std::getenv("HOME");
    const std::optional<std::string> home =
        home_env ? std::optional<std::string>(home_env) : std::nullopt;
    const std::int64_t file_now = desktop_ui::file_time_now();
    for (const std::string& path : pinned) {
        ImGui::PushID(path.c_str());
        const std::string name = desktop_ui::folder_display_name(path);
        ImGui::Dummy(ImVec2(0, 6));
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const ImVec2 at = ImGui::GetCursorScreenPos();
        look::icon_image(dl, at, ImVec2(at.x + 22, at.y + 22), "folder", 20, pal.icon, rtl);
        ImGui::Dummy(ImVec2(22, 22));
        ImGui::SameLine();
        styled_label(name, look::kSemibold, 14, pal.text);
        ImGui::SameLine(0, 4);
        const float loc_w = std::max(0.0f, ImGui::GetContentRegionAvail().x - 110);
        const ImVec2 loc_at = ImGui::GetCursorScreenPos();
        look::elide_to_width(
            dl, loc_at.x, loc_at.y + 9, desktop_ui::folder_location_text(path, home),
            {look::kProportional, 12}, look::to_toolkit_colour(pal.text_muted), loc_w);
        ImGui::Dummy(ImVec2(loc_w, 18));
        ImGui::SameLine();
        ImGui::SetCursorPosX(
            std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - 90));
        ImGui::PushID("unpin");
        if (look::icon_text_button("x", text_of("Unpin"), 30)) requests.unpin = path;
        ImGui::PopID();

        const desktop_ui::FolderListing* listing = desktop_ui::listing_of(folders, path);
        const auto status_line = [&](std::string_view english) {
            ImGui::Dummy(ImVec2(0, 2));
            styled_label(text_of(english), look::kProportional, 13, pal.text_secondary);
        };
        if (!listing) {
            status_line("Looking for PDFs…");
        } else if (listing->unavailable) {
            status_line(
                "This folder isn't available right now. It may have moved, or its drive or cloud "
                "sync is "
                "offline.");
        } else if (listing->entries.empty()) {
            status_line("No PDFs in this folder yet");
        } else {
            const bool expanded = std::find(folders.expanded.begin(), folders.expanded.end(),
                                            path) != folders.expanded.end();
            const auto plan = desktop_ui::folder_rows_plan(*listing, expanded);
            for (std::size_t i = 0; i < plan.shown; ++i) {
                const auto& entry = listing->entries[i];
                ImGui::PushID(static_cast<int>(i));
                const FileRowTexts texts{entry.name, entry.path,
                                         desktop_ui::folder_entry_details(entry, file_now)};
                if (file_row("pdf", texts, 38, false, nullptr, pal, rtl))
                    requests.open = entry.path;
                ImGui::PopID();
            }
            if (plan.footer) {
                ImGui::Dummy(ImVec2(30, 0));
                ImGui::SameLine();
                if (plan.link_active) {
                    ImGui::PushStyleColor(ImGuiCol_Text, look::to_toolkit_vec4(pal.accent_text));
                    const bool clicked = ImGui::Selectable(plan.link.c_str(), false, 0,
                                                           ImGui::CalcTextSize(plan.link.c_str()));
                    look::record_widget(
                        ImGui::GetItemID(),
                        {"Link", plan.link, ImGui::GetItemRectMin(), ImGui::GetItemRectMax()});
                    ImGui::PopStyleColor();
                    if (clicked) requests.expand = path;
                } else {
                    styled_label(plan.link, look::kProportional, 13, pal.text_muted);
                }
                if (plan.note) {
                    ImGui::SameLine();
                    styled_label(*plan.note, look::kProportional, 13, pal.text_muted);
                }
            }
        }
        ImGui::PopID();
    }
}

void recent_section(desktop_ui::AppState& state, desktop_ui::HomeRequests& requests,
                    const ThemePalette& pal, bool rtl) {
    auto& recent = state.settings.recent;
    styled_label(text_of("Recent"), look::kSemibold, 17, pal.text);
    if (!recent.empty()) {
        ImGui::SameLine();
        ImGui::SetCursorPosX(
            std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - 90));
        // The button is announced by its full name: recorded first, under the
        // id the button takes from its label, so the tree keeps this name.
        const std::string clear = text_of("Clear");
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float width = look::text_width(clear, {look::kMedium, 13}) + 38;
        look::record_widget(ImGui::GetID(clear.c_str()), {"Button", text_of("Clear Recent Files"),
                                                          at, ImVec2(at.x + width, at.y + 30)});
        if (look::icon_text_button("trash-2", clear, 30)) requests.clear = true;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text_of("Clear Recent Files").c_str());
    }
    ImGui::Dummy(ImVec2(0, 8));
    if (recent.empty()) {
        styled_label(
            text_of("Files you open in Kelvora PDF appear here. Drop a PDF anywhere to open it."),
            look::kProportional, 13, pal.text_secondary, true);
        return;
    }
    for (const auto& entry : recent) {
        ImGui::PushID(entry.path.c_str());
        bool remove = false;
        const FileRowTexts texts{entry.name, entry.path,
                                 desktop_ui::recent_details_text(entry.pages, entry.size)};
        if (file_row("recent", texts, 46, true, &remove, pal, rtl)) requests.open = entry.path;
        if (remove) requests.remove = entry.path;
        ImGui::PopID();
    }
}

}  // namespace

HomeFollowUp home_page(desktop_ui::AppState& state, desktop_ui::FolderScanState& folders,
                       double now) {
    HomeFollowUp out;
    const ThemePalette pal = look::current_theme();
    const bool rtl = look::interface_rtl();
    desktop_ui::HomeRequests requests;

    styled_label(text_of("Welcome to Kelvora PDF"), look::kSemibold, 24, pal.text);
    styled_label(text_of("An open-source PDF workbench — local, private, and scriptable."),
                 look::kProportional, 14, pal.text_secondary);
    ImGui::Dummy(ImVec2(0, 14));

    card_begin(14);
    look::app_mark(28);
    ImGui::SameLine();
    ImGui::BeginGroup();
    styled_label(text_of("Join the Kelvora community"), look::kSemibold, 15, pal.text);
    styled_label(text_of("Get help and share feedback in the Kelvora community."),
                 look::kProportional, 13, pal.text_secondary);
    ImGui::EndGroup();
    card_end(pal.card_bg, pal.border, 12, 14);
    ImGui::Dummy(ImVec2(0, 22));

    card_begin(18);
    styled_label(text_of("Recommended tools"), look::kSemibold, 15, pal.text);
    ImGui::Dummy(ImVec2(0, 10));
    recommended_cards(state, out, pal, rtl);
    card_end(pal.card_bg, pal.border, 12, 18);
    ImGui::Dummy(ImVec2(0, 26));

    folders_block(state, folders, now, requests, pal, rtl);
    // The folder requests, in their order.
    if (requests.pin) out.pick_folder = true;
    if (requests.unpin)
        desktop_ui::unpin_folder(state.settings.pinned_folders, folders, *requests.unpin);
    if (requests.expand) desktop_ui::toggle_folder_expanded(folders, *requests.expand);
    if (requests.open) {
        if (auto tab = desktop_ui::tab_with_path(state, *requests.open)) {
            state.active_tab = *tab;
        } else {
            out.open_path = *requests.open;
        }
        requests.open.reset();
    }
    ImGui::Dummy(ImVec2(0, 26));

    recent_section(state, requests, pal, rtl);
    if (requests.open) {
        if (auto tab = desktop_ui::tab_with_path(state, *requests.open)) {
            state.active_tab = *tab;
        } else {
            out.open_path = *requests.open;
        }
    }
    if (requests.remove) desktop_ui::remove_recent_file(state.settings.recent, *requests.remove);
    if (requests.clear) out.command = "file.clear_recent";

    ImGui::Dummy(ImVec2(0, 20));
    look::section_heading("Privacy");
    styled_label(text_of("Kelvora PDF works offline. No telemetry, no account, and no cloud "
                         "processing unless you "
                         "add a provider."),
                 look::kProportional, 13, pal.text_secondary, true);
    return out;
}

}  // namespace ui_imgui::panels

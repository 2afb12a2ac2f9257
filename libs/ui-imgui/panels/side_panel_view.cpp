#include "ui-imgui/panels/side_panel_view.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/commands/command_table.h"
#include "desktop-ui/comments/comment_props.h"
#include "desktop-ui/menus/shortcut_label.h"
#include "desktop-ui/panels/bookmarks_actions.h"
#include "desktop-ui/panels/delete_pages.h"
#include "desktop-ui/panels/layer_toggle.h"
#include "desktop-ui/panels/organiser_toolbar_model.h"
#include "desktop-ui/panels/rail_model.h"
#include "desktop-ui/panels/search_panel_model.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/unicode_text.h"
#include "desktop-ui/view/app_view.h"
#include "desktop-ui/view/render_planner.h"
#include "desktop-ui/view/view_selection.h"
#include "render/text/text_strings.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/text_draw.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/look/widgets.h"
#include "ui-imgui/panels/panel_rows.h"
#include "ui-imgui/view/page_paint.h"

namespace ui_imgui::panels {

namespace {

using desktop_ui::SidePanel;
using desktop_ui::tr;

std::string text_of(std::string_view english) {
    return std::string(tr(english));
}

desktop_ui::PanelContent content_of(const kv::render::DocumentStructure& s) {
    desktop_ui::PanelContent c;
    c.top_level_comments = static_cast<std::uint64_t>(std::count_if(
        s.comments.begin(), s.comments.end(), [](const auto& e) { return !e.in_reply_to; }));
    c.bookmarks = s.outline.size();
    c.pages = s.pages.size();
    c.fields = s.fields.size();
    c.layers = s.layers.size();
    c.attachments = s.attachments.size();
    return c;
}

bool menu_item(std::string_view english) {
    return recorded_menu_item(text_of(english));
}

// The header's trailing buttons, the outermost first: Close for every kind,
// then for Bookmarks the options menu and "New bookmark".
void header_buttons(SidePanel kind, bool editable, bool has_bookmarks, InspectorSlots& slots) {
    std::vector<int> order = {0};
    if (kind == SidePanel::Bookmarks && (editable || has_bookmarks)) order.push_back(1);
    if (kind == SidePanel::Bookmarks && editable) order.push_back(2);
    const float width = static_cast<float>(order.size()) * (26 + ImGui::GetStyle().ItemSpacing.x);
    ImGui::SameLine();
    ImGui::SetCursorPosX(
        std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - width));
    // Drawn inwards-out so the first listed sits at the far end.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (it != order.rbegin()) ImGui::SameLine();
        ImGui::PushID(*it);
        if (*it == 0) {
            const std::string close = text_of("Close");
            if (look::icon_button("x", 26, false, close.c_str())) slots.close = true;
        } else if (*it == 1) {
            const std::string options = text_of("Bookmark options");
            if (look::icon_button("ellipsis", 26, false, options.c_str()))
                ImGui::OpenPopup("bookmark-options");
            ImGui::SetNextWindowSizeConstraints(ImVec2(200, 0), ImVec2(FLT_MAX, FLT_MAX));
            if (ImGui::BeginPopup("bookmark-options")) {
                using K = desktop_ui::BookmarkAction::Kind;
                if (editable && menu_item("New bookmarks from structure"))
                    slots.bookmark_action = desktop_ui::BookmarkAction{K::NewFromStructure, {}, {}};
                if (has_bookmarks) {
                    if (menu_item("Expand all bookmarks")) slots.expand_request = -1;
                    if (menu_item("Expand top-level bookmarks")) slots.expand_request = 1;
                    if (menu_item("Collapse all bookmarks")) slots.expand_request = 0;
                }
                ImGui::EndPopup();
            }
        } else {
            const desktop_ui::CommandSpec* spec = desktop_ui::find_command("bookmark.add");
            const auto translator = desktop_ui::Translator::current();
            const std::string hover = desktop_ui::menus::shortcut_hint(
                translator, translator.tr("New bookmark ({key})"),
                spec && spec->shortcut ? &*spec->shortcut : nullptr);
            if (look::icon_button("bookmark-plus", 26, false, hover.c_str()))
                slots.bookmark_action =
                    desktop_ui::BookmarkAction{desktop_ui::BookmarkAction::Kind::New, {}, {}};
        }
        ImGui::PopID();
    }
}

void header(SidePanel kind, const desktop_ui::PanelContent& content, std::size_t selected_pages,
            bool editable, InspectorSlots& slots, const look::ThemePalette& pal) {
    styled_label(text_of(desktop_ui::panel_title(kind)), look::kSemibold, 15.5f, pal.text);
    if (auto count = desktop_ui::panel_count(kind, content)) {
        ImGui::SameLine();
        styled_label(std::to_string(*count), look::kMedium, 13, pal.text_muted);
    }
    if (kind == SidePanel::Pages) {
        if (auto note = desktop_ui::pages_selected_note(selected_pages)) {
            ImGui::SameLine();
            styled_label(*note, look::kMedium, 12, pal.accent_text);
        }
    }
    header_buttons(kind, editable, content.bookmarks > 0, slots);
    ImGui::Dummy(ImVec2(0, 6));
}

void layers_body(const kv::render::DocumentStructure& s, InspectorSlots& slots,
                 const look::ThemePalette& pal) {
    if (s.layers.empty()) {
        empty_panel_message("layers", "This document has no layers.");
        return;
    }
    const bool rtl = look::interface_rtl();
    for (std::size_t i = 0; i < s.layers.size(); ++i) {
        const auto& layer = s.layers[i];
        ImGui::PushID(static_cast<int>(i));
        const RowHit row =
            clickable_row("layer", 32, layer.name, "CheckBox", -1,
                          layer.on ? desktop_ui::Toggled::True : desktop_ui::Toggled::False);
        ImDrawList* dl = ImGui::GetWindowDrawList();
        row_background(dl, row, pal, 6);
        const float ix = rtl ? row.rect.Max.x - 22 : row.rect.Min.x + 4;
        look::icon_image(dl, ImVec2(ix, row.rect.Min.y + 7), ImVec2(ix + 18, row.rect.Min.y + 25),
                         layer.on ? "eye" : "eye-off", 16, pal.icon, rtl);
        look::elide_to_width(dl, rtl ? row.rect.Max.x - 32 : row.rect.Min.x + 32,
                             row.rect.GetCenter().y, layer.name, {look::kProportional, 13},
                             look::to_toolkit_colour(layer.on ? pal.text : pal.text_muted),
                             row.rect.GetWidth() - 40);
        if (row.hovered)
            ImGui::SetTooltip("%s", text_of(layer.on ? "Hide layer" : "Show layer").c_str());
        if (row.clicked) slots.layer_toggle = std::pair{i, !layer.on};
        ImGui::PopID();
    }
}

void attachments_body(const kv::render::DocumentStructure& s, InspectorSlots& slots,
                      const look::ThemePalette& pal) {
    if (s.attachments.empty()) {
        empty_panel_message("paperclip", "This document has no attachments.");
        return;
    }
    std::vector<std::string> labels;
    labels.reserve(s.pages.size());
    for (const auto& page : s.pages) labels.push_back(page.label);
    for (std::size_t i = 0; i < s.attachments.size(); ++i) {
        const auto& a = s.attachments[i];
        ImGui::PushID(static_cast<int>(i));
        ImGui::BeginGroup();
        const ImVec2 at = ImGui::GetCursorScreenPos();
        look::icon_image(ImGui::GetWindowDrawList(), ImVec2(at.x + 4, at.y + 6),
                         ImVec2(at.x + 20, at.y + 22), "paperclip", 16, pal.icon, false);
        ImGui::Dummy(ImVec2(20, 16));
        ImGui::SameLine();
        ImGui::BeginGroup();
        styled_label(a.name, look::kMedium, 13, pal.text);
        std::optional<std::uint64_t> page;
        if (const auto* on_page = std::get_if<kv::render::AnnotationFileSource>(&a.source))
            page = on_page->page;
        // The structure record keeps no "unknown" size: an empty file reads as 0 bytes.
        styled_label(desktop_ui::attachment_details(a.size, page, labels, a.description),
                     look::kProportional, 12, pal.text_muted);
        ImGui::EndGroup();
        ImGui::SameLine();
        ImGui::SetCursorPosX(
            std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - 60));
        if (desktop_ui::attachment_opens_in_tab(a.name)) {
            const std::string open = text_of("Open in a new tab");
            if (look::icon_button("file-input", 28, false, open.c_str()))
                slots.attachment_request = desktop_ui::AttachmentRequest{
                    i, desktop_ui::AttachmentRequest::Kind::OpenInTab};
            ImGui::SameLine();
        } else {
            ImGui::Dummy(ImVec2(28, 28));
            ImGui::SameLine();
        }
        const std::string save = text_of("Save attachment…");
        if (look::icon_button("file-down", 28, false, save.c_str()))
            slots.attachment_request =
                desktop_ui::AttachmentRequest{i, desktop_ui::AttachmentRequest::Kind::Save};
        ImGui::EndGroup();
        ImGui::PopID();
    }
}

// Page cells of the Pages panel, in points.
constexpr float kPagesMaxThumbnail = 150;
constexpr float kPagesSideRoom = 40;
constexpr float kPageCellGap = 4;
constexpr float kPageLabelGap = 4;
constexpr float kDragEdge = 40;
constexpr float kDragScrollStep = 10;
constexpr float kDragLabelOffset = 14;

struct PageCell {
    std::uint64_t page = 0;
    ImRect rect;
};

// The insertion index for the pointer: the cell whose vertical centre is
// nearest, plus one at or below that centre.
std::uint64_t insertion_index(const std::vector<PageCell>& cells, float y) {
    std::uint64_t best = 0;
    float best_distance = std::numeric_limits<float>::max();
    for (const PageCell& cell : cells) {
        const float distance = std::abs(cell.rect.GetCenter().y - y);
        if (distance < best_distance) {
            best_distance = distance;
            best = cell.page + (y >= cell.rect.GetCenter().y ? 1 : 0);
        }
    }
    return best;
}

void pages_body(desktop_ui::AppState& state, desktop_ui::DocView& view,
                const kv::render::DocumentStructure& s,
                const std::vector<desktop_ui::view::ViewPage>& pages, InspectorSlots& slots,
                const look::ThemePalette& pal, bool& repaint) {
    const ImGuiIO& io = ImGui::GetIO();
    const bool plain_keys = !io.KeyCtrl && !io.KeyShift && !io.KeyAlt && !io.KeySuper;
    const bool overlay_open = state.dialog.has_value() || state.palette_open;
    // Keys act while the pointer is over the panel and no field has the keys.
    if (!overlay_open && !io.WantTextInput && !ImGui::GetActiveID() &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows) && plain_keys) {
        if (!view.selected_pages.empty() &&
            ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
            view.selected_pages.clear();
            view.page_select_anchor = view.current_page < view.page_count
                                          ? std::optional<std::uint64_t>(view.current_page)
                                          : std::nullopt;
        }
        if (slots.editable && (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Delete)) ||
                               ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Backspace)))) {
            desktop_ui::request_delete_selected_pages(view, view.page_count);
        }
    }

    const float avail = ImGui::GetContentRegionAvail().x;
    const float width = std::max(1.0f, std::min(avail - kPagesSideRoom, kPagesMaxThumbnail));
    const look::TextStyle label_style{look::kProportional, 12};
    const float label_h = look::text_height(label_style);
    const float visible_top = ImGui::GetWindowPos().y;
    const float visible_bottom = visible_top + ImGui::GetWindowSize().y;
    std::vector<PageCell> cells;
    const std::size_t count = std::min<std::size_t>(s.pages.size(), pages.size());
    cells.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        ImGui::PushID(static_cast<int>(i));
        const auto& page = pages[i];
        const float sheet_h = width * std::max(page.height, 1.0f) / std::max(page.width, 1.0f);
        const float cell_h = sheet_h + kPageLabelGap + label_h;
        const std::string label =
            s.pages[i].label.empty() ? std::to_string(i + 1) : s.pages[i].label;
        const std::string text =
            desktop_ui::fill_placeholders(tr("Page {label}"), {{"label", label}});
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (avail - width) * 0.5f));
        const RowHit cell = clickable_row("page", cell_h, text, "Button", width);
        cells.push_back({i, cell.rect});
        const bool on_screen = cell.rect.Max.y >= visible_top && cell.rect.Min.y <= visible_bottom;
        desktop_ui::view::mark_thumbnail_wanted(view, i, on_screen);
        if (on_screen) {
            ImDrawList* dl = ImGui::GetWindowDrawList();
            const ImVec2 sheet_min = cell.rect.Min;
            const ImVec2 sheet_max(cell.rect.Max.x, cell.rect.Min.y + sheet_h);
            dl->AddRectFilled(sheet_min, sheet_max, IM_COL32_WHITE);
            if (auto it = view.thumbnails.find(i);
                it != view.thumbnails.end() && !it->second.texture.empty()) {
                const desktop_ui::view::PageScreenMap map{
                    desktop_ui::view::ScreenRect{sheet_min.x, sheet_min.y, sheet_max.x,
                                                 sheet_max.y},
                    page.width, page.height, view.rotation};
                ui_imgui::paint_page_image(dl, map, it->second.texture);
            }
            const bool selected = view.selected_pages.count(i) > 0;
            const bool current = view.current_page == i;
            if (selected || current || cell.hover > 0) {
                const look::Rgba edge = selected  ? pal.accent
                                        : current ? look::lerp(pal.border, pal.accent, 0.5f)
                                                  : look::lerp(pal.border, pal.accent, cell.hover);
                dl->AddRect(sheet_min, sheet_max, look::to_toolkit_colour(edge), 0, 0,
                            selected ? 3.0f : 1.5f);
            } else {
                dl->AddRect(sheet_min, sheet_max, look::to_toolkit_colour(pal.border));
            }
            const float text_w = look::text_width(text, label_style);
            look::draw_text(
                dl, ImVec2(cell.rect.GetCenter().x - text_w * 0.5f, sheet_max.y + kPageLabelGap),
                text, label_style,
                look::to_toolkit_colour(current ? pal.text : pal.text_secondary));
        }
        if (cell.clicked) {
            desktop_ui::view::click_page(view, i, {io.KeyShift, io.KeyCtrl}, false);
            slots.navigate = InspectorNavigate{i, std::nullopt};
        }
        // Dragging a cell drags the selection it belongs to, or the page alone.
        if (slots.editable && !view.dragged_pages && ImGui::IsItemActive() &&
            ImGui::IsMouseDragging(ImGuiMouseButton_Left, 6.0f)) {
            if (view.selected_pages.count(i))
                view.dragged_pages.emplace(view.selected_pages.begin(), view.selected_pages.end());
            else
                view.dragged_pages = std::vector<std::uint64_t>{i};
        }
        ImGui::PopID();
        ImGui::Dummy(ImVec2(0, kPageCellGap - ImGui::GetStyle().ItemSpacing.y));
    }

    if (!view.dragged_pages) return;
    const ImVec2 pointer = io.MousePos;
    const bool over_cells =
        !cells.empty() && ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    if (!io.MouseDown[ImGuiMouseButton_Left]) {
        std::vector<std::uint64_t> dragged = std::move(*view.dragged_pages);
        view.dragged_pages.reset();
        // The drop becomes the view's pending page move.
        if (over_cells)
            desktop_ui::page_drop(view, std::move(dragged), insertion_index(cells, pointer.y));
        return;
    }
    ImDrawList* fg = ImGui::GetForegroundDrawList();
    if (over_cells) {
        const std::uint64_t at = insertion_index(cells, pointer.y);
        const float y = at < cells.size() ? cells[at].rect.Min.y - 3 : cells.back().rect.Max.y + 20;
        fg->AddLine(ImVec2(cells.front().rect.Min.x, y), ImVec2(cells.front().rect.Max.x, y),
                    look::to_toolkit_colour(pal.accent), 3);
    }
    const std::size_t n = view.dragged_pages->size();
    const std::string label = desktop_ui::plural(n, "{n} page", "{n} pages");
    look::draw_text(fg, ImVec2(pointer.x + kDragLabelOffset, pointer.y + kDragLabelOffset), label,
                    {look::kMedium, 12}, look::to_toolkit_colour(pal.text));
    if (pointer.y - visible_top < kDragEdge) {
        ImGui::SetScrollY(std::max(0.0f, ImGui::GetScrollY() - kDragScrollStep));
        repaint = true;
    } else if (visible_bottom - pointer.y < kDragEdge) {
        ImGui::SetScrollY(std::min(ImGui::GetScrollMaxY(), ImGui::GetScrollY() + kDragScrollStep));
        repaint = true;
    }
}

std::uint64_t searched_pages(const desktop_ui::DocView& view) {
    std::uint64_t n = 0;
    for (const auto& [page, text] : view.page_texts) n += text ? 1 : 0;
    return n + view.text_failed_pages.size();
}

void search_body(desktop_ui::DocView& view, InspectorSlots& slots, const look::ThemePalette& pal) {
    (void)slots;
    if (!view.find_open) return;
    view.find_in_search_panel = true;
    styled_label(text_of("What word or phrase would you like to search for?"), look::kProportional,
                 13, pal.text_secondary, true);
    if (view.find_focus_request) {
        ImGui::SetKeyboardFocusHere();
        view.find_focus_request = false;
    }
    ImGui::PushItemWidth(-1);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10, 6));
    const std::string hint = text_of("Search");
    ImGui::InputTextWithHint("##search-panel-input", hint.c_str(), &view.find_query);
    look::record_widget(ImGui::GetItemID(),
                        {"TextInput", hint, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), false,
                         true, std::nullopt, std::nullopt, view.find_query});
    ImGui::PopStyleVar();
    ImGui::PopItemWidth();
    bool changed = false;
    changed |= look::themed_checkbox(text_of("Whole words only"), view.find_whole_words);
    changed |= look::themed_checkbox(text_of("Case-sensitive"), view.find_case_sensitive);
    changed |= look::themed_checkbox(text_of("Match diacritics"), view.find_match_diacritics);
    if (changed) view.find_searched.clear();
    ImGui::Dummy(ImVec2(0, 6));
    if (view.find_query != view.find_searched) desktop_ui::view::find_in_view(view);

    const std::string progress = desktop_ui::search_progress_text(
        view.find_hits.size(), searched_pages(view), view.page_count);
    styled_label(progress, look::kSemibold, 12.5f, pal.text);
    look::record_widget(
        ImGui::GetID("search-progress"),
        {"Label", progress, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), false, false});

    const auto rows = desktop_ui::search_result_rows(
        view.find_hits, view.find_current, [&](std::uint64_t page) -> const kv::render::PageText* {
            auto it = view.page_texts.find(page);
            return it != view.page_texts.end() ? it->second.get() : nullptr;
        });
    std::optional<std::size_t> chosen;
    for (const auto& row : rows) {
        if (const auto* heading = std::get_if<desktop_ui::SearchPageHeading>(&row)) {
            ImGui::Dummy(ImVec2(0, 4));
            styled_label(heading->text, look::kSemibold, 12.5f, pal.text_secondary);
            continue;
        }
        const auto& hit = std::get<desktop_ui::SearchHitRow>(row);
        ImGui::PushID(static_cast<int>(hit.hit));
        const std::string full = hit.before + hit.match + hit.after;
        const RowHit r = clickable_row("hit", 26, full);
        ImDrawList* dl = ImGui::GetWindowDrawList();
        if (hit.current)
            dl->AddRectFilled(r.rect.Min, r.rect.Max, look::to_toolkit_colour(pal.selection_bg), 6);
        row_background(dl, r, pal, 6);
        const look::TextStyle ctx{look::kProportional, 12.5f};
        const look::TextStyle strong{look::kSemibold, 14};
        float x = r.rect.Min.x + 6;
        const float cy = r.rect.GetCenter().y;
        const float limit = r.rect.Max.x - 6;
        const auto piece = [&](const std::string& text, look::TextStyle style, look::Rgba colour,
                               bool highlight) {
            if (x >= limit) return;
            const ImRect drawn = look::elide_to_width(dl, x, cy, text, style,
                                                      look::to_toolkit_colour(colour), limit - x);
            if (highlight)
                dl->AddRectFilled(ImVec2(drawn.Min.x - 1, drawn.Min.y),
                                  ImVec2(drawn.Max.x + 1, drawn.Max.y),
                                  look::to_toolkit_colour(look::scale(pal.accent_soft, 0.8f)), 2);
            x = drawn.Max.x;
        };
        piece(hit.before, ctx, pal.text_secondary, false);
        piece(hit.match, strong, pal.text, true);
        piece(hit.after, ctx, pal.text_secondary, false);
        if (r.hovered) ImGui::SetTooltip("%s", text_of("Go to this result").c_str());
        if (r.clicked) chosen = hit.hit;
        ImGui::PopID();
    }
    if (chosen) desktop_ui::view::select_find_hit(view, *chosen);
}

// The Bookmarks panel's search row: label, field and a clear button.
void bookmark_search_row(std::string& text) {
    const std::string label = text_of("Search");
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label.c_str());
    ImGui::SameLine();
    const float width = ImGui::GetContentRegionAvail().x - 26 - ImGui::GetStyle().ItemSpacing.x;
    ImGui::PushItemWidth(std::max(width, 1.0f));
    ImGui::InputText("##bookmark_search", &text);
    look::record_widget(ImGui::GetItemID(),
                        {"TextInput", label, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                         false, true, std::nullopt, std::nullopt, text});
    ImGui::PopItemWidth();
    ImGui::SameLine();
    ImGui::PushID("bookmark-search-clear");
    const std::string clear = text_of("Clear");
    if (look::icon_button("x", 26, false, clear.c_str())) text.clear();
    ImGui::PopID();
}

}  // namespace

InspectorFollowUp side_panel_content(desktop_ui::AppState& state, SidePanelMemory& memory,
                                     const BodyHook& other_bodies) {
    InspectorFollowUp out;
    desktop_ui::DocView* view = desktop_ui::active_view(state);
    desktop_ui::AppDocument* doc = desktop_ui::active_document(state);
    const auto kind = state.workspace.side_panel;
    if (!view || !doc || !kind) return out;
    const look::ThemePalette pal = look::current_theme();
    InspectorSlots slots;
    const auto& structure = doc->doc.inspection;
    const desktop_ui::PanelContent content = content_of(structure);

    // May be changed: loaded for editing and not marked read-only. (The
    // permission test of encrypted documents comes with the security state.)
    const bool editable = doc->doc.document.has_value() && !doc->doc.read_only_reason;
    slots.editable = editable;
    header(*kind, content, view->selected_pages.size(), editable, slots, pal);
    std::string& search = memory.bookmark_search[doc->id];
    if (*kind == SidePanel::Bookmarks && !structure.outline.empty()) {
        bookmark_search_row(search);
        ImGui::Dummy(ImVec2(0, 6));
    }
    const std::string folded = kv::render::fold_for_search(desktop_ui::trim_white_space(search));
    slots.bookmark_rename = memory.bookmark_rename;
    if (*kind == SidePanel::Bookmarks) {
        slots.bookmark_search_active = !folded.empty();
        // Without a query only the bookmark under rename is kept in view.
        const std::span<const desktop_ui::BookmarkNode> searched =
            slots.bookmark_search_active
                ? std::span<const desktop_ui::BookmarkNode>(structure.outline)
                : std::span<const desktop_ui::BookmarkNode>();
        slots.bookmark_matches = desktop_ui::bookmark_matches(
            searched, folded,
            [](std::string_view title) { return kv::render::fold_for_search(title); },
            slots.bookmark_rename);
    }
    ImGui::BeginChild("inspector-body", ImVec2(0, 0), false);
    switch (*kind) {
        case SidePanel::Layers:
            layers_body(structure, slots, pal);
            break;
        case SidePanel::Attachments:
            attachments_body(structure, slots, pal);
            break;
        case SidePanel::Pages:
            pages_body(state, *view, structure, desktop_ui::view::view_pages(*doc), slots, pal,
                       out.repaint);
            break;
        case SidePanel::Search:
            search_body(*view, slots, pal);
            break;
        case SidePanel::Comments: {
            auto done = comments::comments_panel_body(
                *view, structure, editable, state.settings.author, memory.comments[doc->id]);
            if (done.edit) slots.edit = std::move(done.edit);
            if (done.go_to_page) slots.navigate = InspectorNavigate{*done.go_to_page, {}};
            if (done.properties)
                desktop_ui::comments::open_comment_properties(state, done.properties->page,
                                                              done.properties->annotation);
            break;
        }
        default:
            if (!other_bodies || !other_bodies(*kind, *doc, slots, folded)) {
                styled_label(text_of("This panel is not available yet."), look::kProportional, 13,
                             pal.text_secondary, true);
            }
            break;
    }
    ImGui::EndChild();

    // The requests, in their order, once everything is drawn.
    if (slots.close) desktop_ui::close_side_panel(state.workspace);
    out.edit = std::move(slots.edit);
    out.command = std::move(slots.command);
    out.attachment_request = slots.attachment_request;
    memory.bookmark_rename = slots.bookmark_rename;
    if (slots.bookmark_action)
        desktop_ui::handle_bookmark_action(state, memory.bookmark_rename, *slots.bookmark_action);
    if (slots.layer_toggle) {
        const auto [index, on] = *slots.layer_toggle;
        out.layers_changed = desktop_ui::set_layer_shown(state, doc->id, index, on);
    }
    if (slots.navigate) {
        if (slots.navigate->destination) {
            desktop_ui::view::go_to_page_with_view(*view, slots.navigate->page,
                                                   *slots.navigate->destination,
                                                   desktop_ui::view::view_pages(*doc));
        } else {
            desktop_ui::view::go_to_page(*view, slots.navigate->page);
        }
    }
    return out;
}

}  // namespace ui_imgui::panels

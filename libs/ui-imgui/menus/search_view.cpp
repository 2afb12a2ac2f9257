#include "ui-imgui/menus/search_view.h"

#include <algorithm>

#include "desktop-ui/menus/shortcut_label.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/unicode_text.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "imgui_stdlib.h"
#include "ui-imgui/menus/item_node.h"

namespace ui_imgui {

using namespace desktop_ui::search;

namespace {

bool key_pressed(ImGuiKey key) {
    const int index = ImGui::GetKeyIndex(key);
    return index >= 0 && ImGui::IsKeyPressed(index, true);
}

std::string_view group_header(std::uint8_t group) {
    switch (group) {
        case 0:
            return "Tools";
        case 1:
            return "Commands";
        case 2:
            return "Panels";
        case 4:
            return "Settings";
        default:
            return "Recent";
    }
}

constexpr const char* kFieldId = "##kv-universal-search-field";

}  // namespace

void request_universal_search(UniversalSearchMemory& m) {
    m.selected = 0;
    m.active = true;
    m.focus_request = true;
}

void draw_search_field(UniversalSearchMemory& m, const desktop_ui::Translator& tr,
                       bool modal_pending, desktop_ui::WidgetTreeBuilder* tree) {
    const float width = std::clamp(ImGui::GetContentRegionAvail().x, 100.0F, 260.0F);
    ImGui::BeginDisabled(modal_pending);
    if (m.focus_request) {
        ImGui::SetKeyboardFocusHere();
        m.focus_request = false;
    }
    ImGui::SetNextItemWidth(width);
    const std::string hint(tr.tr("Search tools and document\u2026"));
    const bool changed = ImGui::InputTextWithHint(kFieldId, hint.c_str(), &m.query);
    const bool focused = ImGui::IsItemActive();
    if (changed) {
        m.selected = 0;
        m.active = true;
    }
    if (focused || ImGui::IsItemClicked()) m.active = true;
    if (ImGui::IsItemHovered()) {
        const desktop_ui::menus::ShortcutKeys keys{"K", true, true, false};
        const auto hover =
            desktop_ui::menus::shortcut_hint(tr, tr.tr("Search tools and document ({key})"), &keys);
        ImGui::SetTooltip("%s", hover.c_str());
    }
    if (focused || m.active) {
        if (key_pressed(ImGuiKey_DownArrow)) {
            m.selected = m.selected + 1;
            m.scroll_to_selected = true;
        } else if (key_pressed(ImGuiKey_UpArrow)) {
            m.selected = m.selected > 0 ? m.selected - 1 : 0;
            m.scroll_to_selected = true;
        }
        if (key_pressed(ImGuiKey_Enter) || key_pressed(ImGuiKey_KeyPadEnter)) m.submit = true;
        if (key_pressed(ImGuiKey_Escape)) {
            m.active = false;
            ImGui::ClearActiveID();
        }
    }
    const ImVec2 a = ImGui::GetItemRectMin();
    const ImVec2 b = ImGui::GetItemRectMax();
    m.field_rect = Rect{a.x, a.y, b.x, b.y};
    if (tree != nullptr) {
        desktop_ui::WidgetNode node;
        node.role = "TextInput";
        node.label = std::string(tr.tr("Search tools and document"));
        node.value = m.query;
        node.supports_focus = true;
        node.supports_click = true;
        record_last_item(tree, std::move(node));
    }
    ImGui::EndDisabled();
}

SearchOutcome show_universal_search(UniversalSearchMemory& m, const SearchFrame& frame,
                                    const desktop_ui::Translator& tr,
                                    desktop_ui::WidgetTreeBuilder* tree) {
    SearchOutcome out;
    if (frame.modal_pending) m.active = false;
    if (frame.active_document != m.document) {
        m.selected = 0;
        m.document = frame.active_document;
    }
    const bool has_query = !desktop_ui::trim_white_space(m.query).empty();
    out.wants_text = m.active && frame.active_document && has_query;
    if (!m.active || !m.field_rect || frame.sources == nullptr) {
        m.submit = false;
        return out;
    }

    // The index, rebuilt only when what it is built from changed.
    const auto signature =
        search_index_signature(frame.language, *frame.sources, frame.active_document);
    if (!m.index || signature != m.signature) {
        m.entries = build_search_entries(*frame.sources, tr);
        m.index = std::make_shared<SearchIndex>(search_items(m.entries));
        m.signature = signature;
    }
    const auto query = choose_query_text(m.query, *m.index);
    auto groups = m.index->search(query, 5, m.recents);
    std::stable_sort(groups.begin(), groups.end(),
                     [](const ResultGroup& a, const ResultGroup& b) { return a.kind < b.kind; });
    const bool show_document = frame.active_document && has_query;
    const std::vector<std::string> no_hits;
    const auto& hits = show_document ? frame.document_hits : no_hits;
    size_t rows = hits.size();
    for (const auto& g : groups) rows += g.hits.size();
    m.selected = clamp_selected(m.selected, rows);

    // Place and draw the drop-down.
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const Rect avail{vp->WorkPos.x, vp->WorkPos.y, vp->WorkPos.x + vp->WorkSize.x,
                     vp->WorkPos.y + vp->WorkSize.y};
    const Rect r = dropdown_rect(avail, *m.field_rect, frame.right_to_left, rows,
                                 groups.size() + (show_document ? 1 : 0));
    ImGui::SetNextWindowPos({r.x0, r.y0});
    ImGui::SetNextWindowSize({r.width(), r.height()});
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
    std::optional<size_t> chosen_row;
    ImGui::Begin("##kv-universal-search-dropdown", nullptr, kFlags);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    if (tree != nullptr) {
        desktop_ui::WidgetNode node;
        node.role = "List";
        node.label = "Search results";
        tree->open(ImGui::GetCurrentWindow()->ID, node);
    }
    size_t row = 0;
    auto draw_row = [&](const std::string& label, const std::string& secondary, bool enabled) {
        ImGui::PushID(static_cast<int>(row));
        const bool selected = row == m.selected;
        const bool clicked = ImGui::Selectable("##row", selected, 0, {r.width() - 16, 40});
        const ImVec2 a = ImGui::GetItemRectMin();
        auto* dl = ImGui::GetWindowDrawList();
        dl->AddText({a.x + 6, a.y + 3},
                    ImGui::GetColorU32(enabled ? ImGuiCol_Text : ImGuiCol_TextDisabled),
                    label.c_str());
        dl->AddText({a.x + 6, a.y + 21}, ImGui::GetColorU32(ImGuiCol_TextDisabled),
                    secondary.c_str());
        if (selected && m.scroll_to_selected) ImGui::SetScrollHereY(0.5F);
        if (tree != nullptr) {
            desktop_ui::WidgetNode node;
            node.role = "ListItem";
            node.label = label;
            node.description = secondary;
            node.disabled = !enabled;
            node.selected = selected;
            node.supports_click = enabled;
            record_last_item(tree, std::move(node));
        }
        if (clicked && enabled) chosen_row = row;
        ImGui::PopID();
        ++row;
    };
    std::vector<size_t> flat;
    for (const auto& g : groups) {
        ImGui::TextDisabled("%s", std::string(tr.tr(group_header(g.kind))).c_str());
        for (const auto& h : g.hits) {
            const auto& e = m.entries[h.item];
            std::string secondary = e.detail.translated;
            if (!e.shortcut.empty()) secondary += "  " + e.shortcut;
            if (!e.enabled) secondary = std::string(tr.tr("Unavailable in the current state"));
            flat.push_back(h.item);
            draw_row(e.label.translated, secondary, e.enabled);
        }
    }
    if (show_document) {
        ImGui::TextDisabled("%s", std::string(tr.tr("In this document")).c_str());
        for (const auto& title : hits)
            draw_row(title, std::string(tr.tr("Go to this result")), true);
        if (frame.pages) {
            const auto s = std::to_string(frame.pages->first);
            const auto p = std::to_string(frame.pages->second);
            ImGui::TextDisabled("%s",
                                tr.fill_placeholders(tr.tr("Searching\u2026 {s} of {p} pages"),
                                                     {{"s", s}, {"p", p}})
                                    .c_str());
        }
        if (hits.empty()) ImGui::TextDisabled("%s", std::string(tr.tr("No matches")).c_str());
    }
    if (rows == 0) ImGui::TextDisabled("%s", std::string(tr.tr("No matching results")).c_str());
    if (tree != nullptr) tree->close();
    ImGui::End();
    m.scroll_to_selected = false;

    // Outside press, Enter, closing.
    const ImGuiIO& io = ImGui::GetIO();
    const Rect mouse_point{io.MousePos.x, io.MousePos.y, io.MousePos.x, io.MousePos.y};
    auto contains = [&](const Rect& rr) {
        return mouse_point.x0 >= rr.x0 && mouse_point.x0 <= rr.x1 && mouse_point.y0 >= rr.y0 &&
               mouse_point.y0 <= rr.y1;
    };
    const bool outside = (ImGui::IsMouseClicked(0) || ImGui::IsMouseClicked(1)) &&
                         !contains(*m.field_rect) && !contains(r);
    if (m.submit && rows > 0) {
        const size_t sel = m.selected;
        const bool enabled = sel >= flat.size() || m.entries[flat[sel]].enabled;
        if (enabled) chosen_row = sel;
    }
    m.submit = false;
    if (chosen_row || outside) {
        m.active = false;
        ImGui::ClearActiveID();
        out.wants_text = false;
    }
    if (!chosen_row) return out;

    if (*chosen_row >= flat.size()) {
        out.document_hit = *chosen_row - flat.size();
        return out;
    }
    const auto& entry = m.entries[flat[*chosen_row]];
    if (!entry.enabled) return out;
    auto choice = classify_choice(entry.id, frame.tool_keys, frame.active_document.has_value());
    if (choice.kind != SearchChoice::Kind::Nothing) {
        push_recent(m.recents, entry.id);
        out.choice = std::move(choice);
    }
    return out;
}

}  // namespace ui_imgui

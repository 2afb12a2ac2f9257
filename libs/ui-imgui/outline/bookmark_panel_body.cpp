#include "ui-imgui/outline/bookmark_panel_body.h"

#include <string>
#include <vector>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/canvas/link_run.h"
#include "desktop-ui/locale.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/outline/bookmark_tree_view.h"

namespace ui_imgui::outline {

bool bookmark_panel_body(desktop_ui::SidePanel panel, desktop_ui::AppDocument& document,
                         panels::InspectorSlots& slots, std::string_view folded_query,
                         std::uint64_t current_page) {
    if (panel != desktop_ui::SidePanel::Bookmarks) return false;
    const auto& structure = document.doc.inspection;
    std::vector<std::string> labels;
    labels.reserve(structure.pages.size());
    for (const auto& page : structure.pages) labels.push_back(page.label);

    desktop_ui::BookmarkTreeContext context;
    context.expand_request = slots.expand_request;
    context.rename = &slots.bookmark_rename;
    context.matches = slots.bookmark_matches;
    context.editable = slots.editable;
    context.search_active = slots.bookmark_search_active && !folded_query.empty();
    context.current_page = current_page;
    const BookmarkTreeStyle style =
        bookmark_tree_style(look::current_theme(), desktop_ui::current_locale().right_to_left);
    const auto& outline = structure.outline;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        desktop_ui::BookmarkPath path{i};
        bookmark_tree_node(style, labels, outline[i], path, outline.size(), context);
    }
    if (context.navigate) {
        slots.navigate = panels::InspectorNavigate{
            context.navigate->page,
            desktop_ui::page_tools::view_destination(context.navigate->view)};
    }
    if (context.action) slots.bookmark_action = std::move(context.action);
    return true;
}

}  // namespace ui_imgui::outline

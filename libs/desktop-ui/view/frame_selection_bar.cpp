#include "desktop-ui/view/frame_selection_bar.h"

#include <algorithm>

#include "desktop-ui/view/frame_tools.h"
#include "desktop-ui/view/view_selection.h"

namespace desktop_ui::view {

std::vector<SelectionBarButton> selection_bar_buttons(bool comments_allowed,
                                                      bool comment_actions_available) {
    const bool comments = comments_allowed && comment_actions_available;
    return {
        {SelectionAction::AddComment, "Add comment", comments},
        {SelectionAction::Highlight, "Highlight", comments},
        {SelectionAction::Underline, "Underline", comments},
        {SelectionAction::Strikethrough, "Strikethrough", comments},
        {SelectionAction::ReplaceText, "Replace text", comments},
        {SelectionAction::Copy, "Copy", true},
    };
}

std::optional<SelectionBarPlacement> selection_bar_placement(const DocView& view,
                                                             const SelectionBarInputs& in) {
    if (in.tool != frame_tool::kDefault && in.tool != frame_tool::kColumnSelect)
        return std::nullopt;
    if (!in.accepts_input || in.pointer_busy || !view.text_selection) return std::nullopt;
    const auto& sel = *view.text_selection;
    auto text = view.page_texts.find(sel.page);
    if (text == view.page_texts.end() || !text->second) return std::nullopt;
    auto on_screen = std::find_if(view.pages_on_screen.begin(), view.pages_on_screen.end(),
                                  [&](const PageOnScreen& p) { return p.page == sel.page; });
    if (on_screen == view.pages_on_screen.end() || !(on_screen->scale > 0)) return std::nullopt;
    const auto rects = selection_rects(sel.selection, *text->second);
    if (rects.empty()) return std::nullopt;
    auto copied = selection_text(sel.selection, *text->second);
    if (!copied || copied->empty()) return std::nullopt;

    // Size of the unturned page in points.
    const bool turned = on_screen->rotation % 180 == 90;
    const float sw = on_screen->rect.width() / on_screen->scale;
    const float sh = on_screen->rect.height() / on_screen->scale;
    const float pw = std::max(1.0f, turned ? sh : sw);
    const float ph = std::max(1.0f, turned ? sw : sh);
    const auto& last = rects.back();
    const Point a = quarter_turn({last.x0 / pw, last.y0 / ph}, on_screen->rotation);
    const Point b = quarter_turn({last.x1 / pw, last.y1 / ph}, on_screen->rotation);
    const ScreenRect& page = on_screen->rect;
    const ScreenRect end{page.min_x + std::min(a.x, b.x) * page.width(),
                         page.min_y + std::min(a.y, b.y) * page.height(),
                         page.min_x + std::max(a.x, b.x) * page.width(),
                         page.min_y + std::max(a.y, b.y) * page.height()};
    const ScreenRect& av = in.available;
    if (end.min_y > av.max_y || end.max_x < av.min_x || end.max_y < av.min_y ||
        end.min_x > av.max_x)
        return std::nullopt;

    SelectionBarPlacement out;
    out.selection_end = end;
    const float left = av.min_x + kSelectionBarEdge;
    out.position.x = std::clamp(end.min_x, left, std::max(av.max_x - kSelectionBarReserve, left));
    out.position.y =
        end.max_y + 48 < av.max_y ? end.max_y + 6 : std::max(end.min_y - 44, av.min_y + 6);
    return out;
}

std::optional<std::string> selection_bar_copy(const DocView& view) {
    return selected_text(view);
}

}  // namespace desktop_ui::view

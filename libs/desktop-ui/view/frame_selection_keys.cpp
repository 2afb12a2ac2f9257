#include "desktop-ui/view/frame_selection_keys.h"

#include "desktop-ui/view/frame_tools.h"

namespace desktop_ui::view {

std::uint8_t apply_selection_keys(DocView& view, const SelectionKeys& keys,
                                  const SelectionKeyContext& context) {
    std::uint8_t tool = context.tool;
    if (keys.keyboard_free && keys.escape) {
        const bool had_comment = view.selected_comment.has_value();
        view.selected_comment.reset();
        if (tool == frame_tool::kComment && !had_comment) tool = frame_tool::kDefault;
    }
    if (keys.keyboard_free && context.comments_allowed && view.selected_comment &&
        keys.delete_key) {
        const SelectedComment comment = *view.selected_comment;
        view.selected_comment.reset();
        kv::engine::DocumentEdit edit;
        edit.kind = kv::engine::EditKind::DeleteComment;
        edit.pages = {comment.page};
        edit.objects = {comment.annotation};
        view.pending_edit = std::move(edit);
    }
    if (context.canvas_requests_default ||
        (context.tool == frame_tool::kAddText && context.added_text_confirmed)) {
        tool = frame_tool::kDefault;
    }
    if (context.tool == frame_tool::kCrop &&
        context.pending_at_start == std::optional(kv::engine::EditKind::SetPageBoxes)) {
        tool = frame_tool::kDefault;
    }
    return tool;
}

}  // namespace desktop_ui::view

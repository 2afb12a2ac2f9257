#include "engine/edit_rules.h"

namespace kv::engine {
namespace {

struct Rule {
    std::uint32_t mask;
    bool all_bits;
    const char* action;
};

Rule rule_for(EditKind kind) {
    switch (kind) {
        case EditKind::RotatePages:
        case EditKind::DeletePages:
        case EditKind::MovePages:
        case EditKind::InsertBlankPage:
        case EditKind::DuplicatePages:
        case EditKind::ReplacePages:
        case EditKind::SetPageBoxes:
        case EditKind::InsertPagesFrom:
        case EditKind::AddBookmark:
        case EditKind::RenameBookmark:
        case EditKind::DeleteBookmark:
        case EditKind::MoveBookmark:
        case EditKind::SetBookmarkDestination:
        case EditKind::BookmarksFromStructure:
        case EditKind::NumberPages:
            return {kPermModify | kPermAssemble, false, "page changes"};
        case EditKind::AddMeasurement:
        case EditKind::SetMeasurementScale:
        case EditKind::AddComment:
        case EditKind::AddStamp:
        case EditKind::DeleteComment:
        case EditKind::EditComment:
        case EditKind::ReplyToComment:
        case EditKind::SetReviewStatus:
        case EditKind::EraseInk:
        case EditKind::ReplaceText:
        case EditKind::SetCheckmark:
        case EditKind::SetCommentLock:
        case EditKind::MoveComment:
        case EditKind::ResizeComment:
        case EditKind::RestyleComment:
        case EditKind::SetCommentFill:
        case EditKind::SetNoteIcon:
            return {kPermAnnotate, false, "comments"};
        case EditKind::FillField:
        case EditKind::ClearForm:
        case EditKind::SetFieldImage:
        case EditKind::RunJavaScript:
        case EditKind::RunFormScript:
            return {kPermAnnotate | kPermFillForms, false, "filling in form fields"};
        case EditKind::ProtectWithPassword:
        case EditKind::RemoveSecurity:
            return {kPermPrint | kPermModify | kPermCopy | kPermAnnotate | kPermFillForms |
                        kPermAccessibility | kPermAssemble | kPermPrintHigh,
                    true, "changing security"};
        default:
            return {kPermModify, false, "changes to the document"};
    }
}

}  // namespace

tl::expected<void, EngineError> check_edit_permission(const DocumentEdit& edit,
                                                      std::uint32_t permissions,
                                                      bool owner_access) {
    if (owner_access) return {};
    if (edit.kind == EditKind::Batch) {
        for (const DocumentEdit& member : edit.members) {
            if (auto checked = check_edit_permission(member, permissions, false); !checked)
                return checked;
        }
        return {};
    }
    const Rule rule = rule_for(edit.kind);
    const bool passes =
        rule.all_bits ? (permissions & rule.mask) == rule.mask : (permissions & rule.mask) != 0;
    if (passes) return {};
    return tl::unexpected(EngineError::permission_denied(rule.action));
}

EditCategory edit_category(const DocumentEdit& edit) {
    switch (edit.kind) {
        case EditKind::SetDocumentInfo:
            return EditCategory::DocumentInfo;
        case EditKind::AddComment:
            return edit.comment.kind == CommentKind::kFileAttachment ? EditCategory::General
                                                                     : EditCategory::Comments;
        case EditKind::AddMeasurement:
        case EditKind::AddStamp:
        case EditKind::DeleteComment:
        case EditKind::EditComment:
        case EditKind::ReplyToComment:
        case EditKind::SetReviewStatus:
        case EditKind::EraseInk:
        case EditKind::ReplaceText:
        case EditKind::SetCheckmark:
        case EditKind::SetCommentLock:
        case EditKind::MoveComment:
        case EditKind::ResizeComment:
        case EditKind::RestyleComment:
        case EditKind::SetCommentFill:
        case EditKind::SetNoteIcon:
            return EditCategory::Comments;
        case EditKind::FillField:
        case EditKind::ClearForm:
        case EditKind::SetFieldImage:
        case EditKind::RunJavaScript:
            return EditCategory::FormFill;
        case EditKind::EditParagraphs:
        case EditKind::EditImage:
        case EditKind::MoveObjects:
        case EditKind::EditTextRun:
        case EditKind::SetHeaderFooter:
        case EditKind::SetWatermark:
        case EditKind::SetBackground:
        case EditKind::RemovePageDecoration:
        case EditKind::AddText:
        case EditKind::AddImage:
        case EditKind::EditContent:
        case EditKind::DeleteContent:
        case EditKind::ReplaceImage:
            return EditCategory::PageContent;
        case EditKind::Batch: {
            if (edit.members.empty()) return EditCategory::General;
            const EditCategory first = edit_category(edit.members.front());
            for (const DocumentEdit& member : edit.members) {
                if (edit_category(member) != first) return EditCategory::General;
            }
            return first;
        }
        default:
            return EditCategory::General;
    }
}

}  // namespace kv::engine

#include "engine/edit_executor.h"

#include <fmt/format.h>

#include "cos/security_setup.h"
#include "engine/edit_comments.h"
#include "engine/edit_objects.h"
#include "engine/edit_organize.h"
#include "engine/operation_label.h"

namespace kv::engine {
namespace {

// Batches may nest; deeper nesting than this is refused rather than
// recursed into.
constexpr std::size_t kMaxBatchDepth = 64;

tl::expected<void, EngineError> protect_with_password(cos::Document& document,
                                                      const DocumentEdit& edit,
                                                      EditContext& context) {
    crypt::EncryptionSettings settings;
    settings.seed = operation_random_bytes(context);
    settings.user_password = edit.user_password.value_or("");
    settings.owner_password = edit.owner_password.value_or(settings.user_password);
    settings.permissions = edit.permissions;
    if (edit.encryption_method <= static_cast<std::uint8_t>(crypt::EncryptionMethod::Aes256))
        settings.method = static_cast<crypt::EncryptionMethod>(edit.encryption_method);
    settings.encrypt_metadata = edit.encrypt_metadata;
    auto done = cos::set_encryption(document, settings);
    if (!done)
        return tl::unexpected(
            EngineError::wrapped(EngineError::Kind::Security, done.error().message()));
    return {};
}

tl::expected<void, EngineError> remove_security(cos::Document& document) {
    const bool encrypted = document.security_changed() ? document.write_security() != nullptr
                                                       : document.read_security() != nullptr;
    if (!encrypted)
        return tl::unexpected(
            EngineError::wrapped(EngineError::Kind::Security, "the document isn't protected"));
    cos::remove_encryption(document);
    return {};
}

tl::expected<void, EngineError> execute(cos::Document& document, const DocumentEdit& edit,
                                        EditContext& context, std::size_t depth) {
    switch (edit.kind) {
        case EditKind::RotatePages:
            return organize_rotate_pages(document, edit);
        case EditKind::DeletePages:
            return organize_delete_pages(document, edit);
        case EditKind::MovePages:
            return organize_move_pages(document, edit);
        case EditKind::InsertBlankPage:
            return organize_insert_blank_page(document, edit);
        case EditKind::DuplicatePages:
            return organize_duplicate_pages(document, edit);
        case EditKind::ReplacePages:
            return organize_replace_pages(document, edit);
        case EditKind::InsertPagesFrom:
            return organize_insert_pages_from(document, edit, context);
        case EditKind::SetPageBoxes:
            return organize_set_page_boxes(document, edit);
        case EditKind::NumberPages:
            return organize_number_pages(document, edit);
        case EditKind::SetDocumentInfo:
            return organize_set_document_info(document, edit);
        case EditKind::SetInitialView:
            return organize_set_initial_view(document, edit);
        case EditKind::AddBookmark:
        case EditKind::RenameBookmark:
        case EditKind::DeleteBookmark:
        case EditKind::MoveBookmark:
        case EditKind::SetBookmarkDestination:
            return organize_edit_bookmark(document, edit);
        case EditKind::ProtectWithPassword:
            return protect_with_password(document, edit, context);
        case EditKind::RemoveSecurity:
            return remove_security(document);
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
        case EditKind::AddLink:
        case EditKind::SetLinkProperties:
        case EditKind::DeleteLink:
        case EditKind::RemoveAllLinks:
        case EditKind::CreateLinksFromText:
            return execute_comment_edit(document, edit, context);
        case EditKind::EditImage:
            return edit_image(document, edit);
        case EditKind::MoveObjects:
            return move_page_objects(document, edit);
        case EditKind::Flatten:
            return flatten_document(document, edit);
        case EditKind::FlattenFillAndSign:
            return flatten_fill_and_sign(document, edit);
        case EditKind::Batch:
            if (depth >= kMaxBatchDepth)
                return tl::unexpected(
                    EngineError::message("the batch of edits is nested too deeply"));
            for (const DocumentEdit& member : edit.members) {
                if (auto done = execute(document, member, context, depth + 1); !done) return done;
            }
            return {};
        default:
            break;
    }
    const char* capability = missing_capability(edit.kind);
    return tl::unexpected(EngineError::message(fmt::format("{}: {} is not available yet",
                                                           operation_undo_label(edit).text,
                                                           capability ? capability : "this edit")));
}

}  // namespace

// Only the kinds this build cannot carry out are listed; every other kind has
// its case in execute().
const char* missing_capability(EditKind kind) {
    switch (kind) {
        case EditKind::BookmarksFromStructure:
            return "bookmark editing";
        case EditKind::FillField:
        case EditKind::ClearForm:
        case EditKind::AddField:
        case EditKind::SetFieldProperties:
        case EditKind::SetFieldImage:
        case EditKind::DuplicateField:
        case EditKind::DeleteField:
        case EditKind::SetPageTabOrder:
        case EditKind::MoveFieldInTabOrder:
        case EditKind::ImportFormData:
            return "form editing";
        case EditKind::SetDocumentScript:
        case EditKind::SetFieldScript:
        case EditKind::RunJavaScript:
        case EditKind::RunFormScript:
            return "form scripting";
        case EditKind::AutoTagText:
        case EditKind::SetAltText:
        case EditKind::SetTagProperties:
        case EditKind::MoveTag:
        case EditKind::MarkFigureDecorative:
            return "accessibility tagging";
        case EditKind::ConvertToPdfA:
            return "PDF/A conversion";
        case EditKind::AddOcrTextLayer:
            return "text recognition";
        case EditKind::ApplyRedactions:
        case EditKind::RemoveRedactionMarks:
        case EditKind::RemoveHiddenInformation:
        case EditKind::SanitizeDocument:
            return "redaction";
        case EditKind::EditParagraphs:
        case EditKind::EditTextRun:
        case EditKind::LoadDocumentFont:
        case EditKind::SetHeaderFooter:
        case EditKind::SetWatermark:
        case EditKind::SetBackground:
        case EditKind::RemovePageDecoration:
        case EditKind::AddText:
        case EditKind::AddImage:
        case EditKind::EditContent:
        case EditKind::DeleteContent:
        case EditKind::ReplaceImage:
            return "page content editing";
        default:
            return nullptr;
    }
}

tl::expected<void, EngineError> execute_document_edit(cos::Document& document,
                                                      const DocumentEdit& edit,
                                                      EditContext& context) {
    return execute(document, edit, context, 0);
}

}  // namespace kv::engine

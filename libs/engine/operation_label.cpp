#include "engine/operation_label.h"

namespace kv::engine {
namespace {

constexpr std::uint8_t kOpenArrow = 4;

OperationLabel plain(const char* text) {
    return {text, std::nullopt, text};
}

template <typename List>
OperationLabel counted(const List& list, const char* one, const char* many) {
    return plain(list.size() == 1 ? one : many);
}

OperationLabel with_value(const char* template_text, std::string value) {
    OperationLabel label{{}, std::move(value), template_text};
    label.text = fill_label_placeholder(label, label.template_text);
    return label;
}

}  // namespace

std::string fill_label_placeholder(const OperationLabel& label, const std::string& template_text) {
    if (!label.value) return template_text;
    const auto open = template_text.find('{');
    const auto close = template_text.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return template_text;
    return template_text.substr(0, open) + *label.value + template_text.substr(close + 1);
}

std::string comment_add_label(const CommentKind& kind) {
    switch (kind.kind) {
        case 0:
            return "Add sticky note";
        case 1: {
            static constexpr const char* kMarkup[] = {
                "Add highlight", "Add underline", "Add strikethrough", "Add squiggly underline"};
            return kind.sub_kind < 4 ? kMarkup[kind.sub_kind] : kMarkup[0];
        }
        case 2:
            return "Add rectangle";
        case 3:
            return "Add oval";
        case 4:
            return kind.start_ending == 0 && kind.end_ending == kOpenArrow ? "Add arrow"
                                                                           : "Add line";
        case 5:
            return "Add drawing";
        case 6:
            return "Add text box";
        case 7:
            return "Add text";
        case 8: {
            static constexpr const char* kShapes[] = {"Add checkmark", "Add cross", "Add dot",
                                                      "Add line"};
            return kind.sub_kind < 4 ? kShapes[kind.sub_kind] : kShapes[0];
        }
        case 10:
        case 12:
            return "Add stamp";
        case 13:
            return "Add redaction mark";
        case 14:
            return kind.cloud ? "Add cloud" : "Add polygon";
        case 15:
            return "Add connected lines";
        case 16:
            return "Add callout";
        case 17:
            return "Add inserted text";
        case 18:
            return "Add file attachment";
        default:
            return "Add signature";
    }
}

OperationLabel operation_undo_label(const DocumentEdit& e) {
    switch (e.kind) {
        case EditKind::RotatePages:
            return counted(e.pages, "Rotate page", "Rotate pages");
        case EditKind::DeletePages:
            return counted(e.pages, "Delete page", "Delete pages");
        case EditKind::MovePages:
            return counted(e.pages, "Move page", "Move pages");
        case EditKind::InsertBlankPage:
            return plain("Insert blank page");
        case EditKind::DuplicatePages:
            return counted(e.pages, "Duplicate page", "Duplicate pages");
        case EditKind::ReplacePages:
            return counted(e.pages, "Replace page", "Replace pages");
        case EditKind::SetPageBoxes:
            return e.box == PageBoxKind::Crop ? counted(e.pages, "Crop page", "Crop pages")
                                              : plain("Set page boxes");
        case EditKind::SetDocumentInfo:
            if (e.key == "Title") return plain("Change Title");
            if (e.key == "Author") return plain("Change Author");
            if (e.key == "Subject") return plain("Change Subject");
            if (e.key == "Keywords") return plain("Change Keywords");
            return with_value("Change {key}", e.key);
        case EditKind::InsertPagesFrom:
            return with_value("Insert pages from {name}", e.name);
        case EditKind::AddBookmark:
            return plain("Add bookmark");
        case EditKind::RenameBookmark:
            return plain("Rename bookmark");
        case EditKind::DeleteBookmark:
            return plain("Delete bookmark");
        case EditKind::MoveBookmark:
            return plain("Move bookmark");
        case EditKind::SetBookmarkDestination:
            return plain("Set bookmark destination");
        case EditKind::BookmarksFromStructure:
            return plain("New bookmarks from structure");
        case EditKind::NumberPages:
            return plain("Number pages");
        case EditKind::AddMeasurement:
            switch (e.measurement) {
                case MeasurementKind::Distance:
                    return plain("Measure distance");
                case MeasurementKind::Perimeter:
                    return plain("Measure perimeter");
                case MeasurementKind::Area:
                    return plain("Measure area");
            }
            return plain("Measure distance");
        case EditKind::SetMeasurementScale:
            return plain("Set measurement scale");
        case EditKind::AddComment: {
            OperationLabel label;
            label.text = comment_add_label(e.comment);
            label.template_text = label.text;
            return label;
        }
        case EditKind::AddStamp:
            return plain("Add stamp");
        case EditKind::DeleteComment:
            return plain("Delete comment");
        case EditKind::EditComment:
            return plain("Edit comment");
        case EditKind::ReplyToComment:
            return plain("Reply");
        case EditKind::SetReviewStatus: {
            static constexpr const char* kStatus[] = {"Set status None", "Set status Accepted",
                                                      "Set status Rejected", "Set status Cancelled",
                                                      "Set status Completed"};
            const auto index = static_cast<std::size_t>(e.status);
            return plain(kStatus[index < 5 ? index : 0]);
        }
        case EditKind::EraseInk:
            return plain("Erase");
        case EditKind::ReplaceText:
            return plain("Replace text");
        case EditKind::SetCheckmark:
            return plain(e.flag ? "Mark with checkmark" : "Remove checkmark");
        case EditKind::SetCommentLock:
            return plain(e.flag ? "Lock comment" : "Unlock comment");
        case EditKind::MoveComment:
            return plain("Move comment");
        case EditKind::ResizeComment:
            return plain("Resize comment");
        case EditKind::RestyleComment:
        case EditKind::SetCommentFill:
        case EditKind::SetNoteIcon:
            return plain("Change comment properties");
        case EditKind::FillField:
            return with_value("Fill in {name}", e.name);
        case EditKind::ClearForm:
            return plain("Clear form");
        case EditKind::AddField:
            return plain("Add field");
        case EditKind::SetFieldProperties:
            return plain("Change field properties");
        case EditKind::SetFieldImage:
            return with_value("Set the image of {name}", e.name);
        case EditKind::DuplicateField:
            return plain("Duplicate field");
        case EditKind::DeleteField:
            return plain("Delete field");
        case EditKind::SetPageTabOrder:
        case EditKind::MoveFieldInTabOrder:
            return plain("Set tab order");
        case EditKind::SetInitialView:
            return plain("Change initial view");
        case EditKind::AutoTagText:
            return plain("Automatically tag text");
        case EditKind::SetAltText:
            return plain("Set alternate text");
        case EditKind::SetTagProperties:
            return plain("Change tag properties");
        case EditKind::MoveTag:
            return plain("Move object");
        case EditKind::MarkFigureDecorative:
            return plain("Mark figure as decorative");
        case EditKind::SetDocumentScript:
            return plain(e.script ? "Edit document JavaScript" : "Delete document JavaScript");
        case EditKind::SetFieldScript:
            return with_value("Edit script of {name}", e.name);
        case EditKind::ConvertToPdfA:
            return with_value("Save as {level}", e.level_3b ? "PDF/A-3b" : "PDF/A-2b");
        case EditKind::RunJavaScript:
            return plain("Run JavaScript");
        case EditKind::RunFormScript:
            return plain("Run form script");
        case EditKind::AddOcrTextLayer:
            return plain("Recognize text");
        case EditKind::EditParagraphs:
        case EditKind::EditTextRun:
            return plain("Edit text");
        case EditKind::EditImage: {
            static constexpr const char* kChange[] = {"Move image", "Rotate image", "Flip image",
                                                      "Replace image", "Delete image"};
            const auto index = static_cast<std::size_t>(e.image_change);
            return plain(kChange[index < 5 ? index : 0]);
        }
        case EditKind::MoveObjects:
            return counted(e.objects, "Move object", "Move objects");
        case EditKind::LoadDocumentFont:
            return plain("Load document font");
        case EditKind::SetHeaderFooter:
            return plain(e.flag ? "Update header & footer" : "Add header & footer");
        case EditKind::SetWatermark:
            return plain(e.flag ? "Update watermark" : "Add watermark");
        case EditKind::SetBackground:
            return plain(e.flag ? "Update background" : "Add background");
        case EditKind::RemovePageDecoration:
            switch (e.decoration) {
                case Decoration::HeaderFooter:
                    return plain("Remove header & footer");
                case Decoration::Watermark:
                    return plain("Remove watermark");
                case Decoration::Background:
                    return plain("Remove background");
            }
            return plain("Remove header & footer");
        case EditKind::AddText:
            return plain("Add text");
        case EditKind::AddImage:
            return plain("Add image");
        case EditKind::EditContent:
            return plain("Edit content");
        case EditKind::DeleteContent:
            return plain("Delete content");
        case EditKind::ReplaceImage:
            return plain("Replace image");
        case EditKind::ApplyRedactions:
            return plain("Apply redactions");
        case EditKind::RemoveRedactionMarks:
            return plain("Remove redaction marks");
        case EditKind::AddLink:
            return plain("Add link");
        case EditKind::SetLinkProperties:
            return plain("Change link properties");
        case EditKind::DeleteLink:
            return plain("Delete link");
        case EditKind::RemoveAllLinks:
            return plain("Remove all links");
        case EditKind::CreateLinksFromText:
            return counted(e.objects, "Create link", "Create links");
        case EditKind::ImportFormData:
            return with_value("Import {name}", e.name);
        case EditKind::RemoveHiddenInformation:
            return plain("Remove hidden information");
        case EditKind::SanitizeDocument:
            return plain("Sanitize document");
        case EditKind::Flatten:
            if (e.flatten_comments && !e.flatten_fields) return plain("Flatten comments");
            if (e.flatten_fields && !e.flatten_comments) return plain("Flatten form fields");
            return plain("Flatten");
        case EditKind::FlattenFillAndSign:
            return plain("Flatten Fill & Sign");
        case EditKind::ProtectWithPassword:
            return plain("Protect with password");
        case EditKind::RemoveSecurity:
            return plain("Remove security");
        case EditKind::Batch:
            return with_value("{batch}", e.label);
    }
    return plain("Edit");
}

}  // namespace kv::engine

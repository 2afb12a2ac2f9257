#pragma once
// One undoable change of a document: its kind and the values it carries. The
// kinds keep a fixed order; the label table, the permission and category
// rules and the executor all dispatch on it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "organize/page_labels.h"
#include "organize/viewer_preferences.h"

namespace kv::engine {

enum class EditKind : std::uint8_t {
    RotatePages,
    DeletePages,
    MovePages,
    InsertBlankPage,
    DuplicatePages,
    ReplacePages,
    SetPageBoxes,
    SetDocumentInfo,
    InsertPagesFrom,
    AddBookmark,
    RenameBookmark,
    DeleteBookmark,
    MoveBookmark,
    SetBookmarkDestination,
    BookmarksFromStructure,
    NumberPages,
    AddMeasurement,
    SetMeasurementScale,
    AddComment,
    AddStamp,
    DeleteComment,
    EditComment,
    ReplyToComment,
    SetReviewStatus,
    EraseInk,
    ReplaceText,
    SetCheckmark,
    SetCommentLock,
    MoveComment,
    ResizeComment,
    RestyleComment,
    SetCommentFill,
    SetNoteIcon,
    FillField,
    ClearForm,
    AddField,
    SetFieldProperties,
    SetFieldImage,
    DuplicateField,
    DeleteField,
    SetPageTabOrder,
    SetInitialView,
    AutoTagText,
    SetAltText,
    SetTagProperties,
    MoveTag,
    MarkFigureDecorative,
    SetDocumentScript,
    SetFieldScript,
    ConvertToPdfA,
    RunJavaScript,
    RunFormScript,
    AddOcrTextLayer,
    EditParagraphs,
    EditImage,
    MoveObjects,
    EditTextRun,
    LoadDocumentFont,
    MoveFieldInTabOrder,
    SetHeaderFooter,
    SetWatermark,
    SetBackground,
    RemovePageDecoration,
    AddText,
    AddImage,
    EditContent,
    DeleteContent,
    ReplaceImage,
    ApplyRedactions,
    RemoveRedactionMarks,
    AddLink,
    SetLinkProperties,
    DeleteLink,
    RemoveAllLinks,
    CreateLinksFromText,
    ImportFormData,
    RemoveHiddenInformation,
    SanitizeDocument,
    Flatten,
    FlattenFillAndSign,
    ProtectWithPassword,
    RemoveSecurity,
    Batch,
};

inline constexpr std::size_t kEditKindCount = static_cast<std::size_t>(EditKind::Batch) + 1;

// Which page box SetPageBoxes changes.
enum class PageBoxKind : std::uint8_t { Media = 0, Crop = 1, Bleed = 2, Trim = 3, Art = 4 };

enum class MeasurementKind : std::uint8_t { Distance, Perimeter, Area };
enum class ReviewStatus : std::uint8_t { None, Accepted, Rejected, Cancelled, Completed };
enum class ImageChange : std::uint8_t { Move, Rotate, Flip, Replace, Delete };
enum class Decoration : std::uint8_t { HeaderFooter, Watermark, Background };

// What a new comment is: the comment tool's kind number (0 sticky note to 18
// file attachment) with its sub-choices.
struct CommentKind {
    static constexpr std::uint8_t kFileAttachment = 18;
    std::uint8_t kind = 0;
    // Markup kind, fill-and-sign shape.
    std::uint8_t sub_kind = 0;
    // Line-ending styles at the start and the end (0 none, 4 open arrow).
    std::uint8_t start_ending = 0;
    std::uint8_t end_ending = 0;
    bool cloud = false;
};

struct AnnotationEditData;

// A flat record: each kind reads only the fields it needs.
struct DocumentEdit {
    EditKind kind = EditKind::Batch;

    // Page organisation: pages are counted from 0.
    std::vector<std::uint64_t> pages;
    // RotatePages: quarter turns clockwise in degrees (a multiple of 90).
    std::int32_t degrees = 0;
    // MovePages, InsertBlankPage, DuplicatePages: the page index before which
    // the pages go (the page count for the end).
    std::uint64_t target = 0;
    // InsertBlankPage: the page size in points.
    double width = 612;
    double height = 792;
    // SetPageBoxes.
    PageBoxKind box = PageBoxKind::Crop;
    std::array<double, 4> rect{0, 0, 0, 0};

    // SetDocumentInfo: the Info key and its new text (absent removes it).
    std::string key;
    std::optional<std::string> value;

    // Bookmark edits: the bookmark addressed by its child indexes from the top
    // level down, and for AddBookmark and MoveBookmark the parent it goes under
    // (empty: the top level) with `target` as the index there (the largest value
    // for the end). The title travels in `name`, a destination page in `pages`.
    std::vector<std::uint64_t> bookmark_path;
    std::vector<std::uint64_t> bookmark_parent;

    // NumberPages: the pages from pages[0] to pages[1] (one page when only
    // pages[0] is given) get this style, prefix and first number.
    organize::LabelStyle label_style = organize::LabelStyle::Decimal;
    std::string label_prefix;
    std::uint32_t label_first = 1;

    // SetInitialView: the whole opening view, written as it stands.
    organize::InitialViewSettings initial_view;

    // Names shown in labels: a page source, a field, an imported file.
    std::string name;
    // ReplacePages, InsertPagesFrom: the other PDF (its display name is
    // `name`) and its pages to take, from 0 (absent: all of them).
    std::shared_ptr<const std::vector<std::uint8_t>> other_bytes;
    std::optional<std::vector<std::uint64_t>> other_pages;
    // The password that opens `other_bytes` when that file is encrypted. A
    // secret: never logged, shown or written anywhere.
    std::optional<std::string> other_password;
    // Object, link or moved-object lists, counted for labels.
    std::vector<std::uint64_t> objects;
    // MoveObjects: the kind of each item of `objects` (0 an added item, 1 page
    // text, 2 an image or form placement) and the offset in points. EditImage
    // addresses `objects[0]` on `pages[0]`, moves to `rect`, turns by `degrees`
    // and flips vertically when `flag` is set; its replacing picture is
    // `other_bytes`, named `name`.
    std::vector<std::uint8_t> object_kinds;
    std::array<double, 2> offset{0, 0};
    // Edited text items with their flag each.
    std::vector<bool> item_flags;

    CommentKind comment;
    MeasurementKind measurement = MeasurementKind::Distance;
    ReviewStatus status = ReviewStatus::None;
    ImageChange image_change = ImageChange::Move;
    Decoration decoration = Decoration::HeaderFooter;
    // Update instead of add (decorations); set instead of clear (checkmark,
    // lock).
    bool flag = false;
    // ConvertToPdfA: level 3b instead of 2b.
    bool level_3b = false;
    // Flatten: what to flatten.
    bool flatten_comments = false;
    bool flatten_fields = false;
    // SetDocumentScript: the new script (absent deletes it).
    std::optional<std::string> script;
    // ProtectWithPassword.
    std::optional<std::string> user_password;
    std::optional<std::string> owner_password;
    std::int32_t permissions = -1;
    // The security handler's method (0 RC4 40-bit, 1 RC4 128-bit, 2 AES 128-bit,
    // 3 AES 256-bit) and whether the metadata is encrypted too.
    std::uint8_t encryption_method = 3;
    bool encrypt_metadata = true;

    // Batch.
    std::string label;
    std::vector<DocumentEdit> members;

    // Comment and link edits: what they change (engine/comment_edit_data.h).
    std::shared_ptr<const AnnotationEditData> annotation;
};

// Categories decide the permission check's follow-up work and how much of a
// document is refreshed after the edit.
enum class EditCategory : std::uint8_t {
    General = 0,
    DocumentInfo = 1,
    Comments = 2,
    FormFill = 3,
    PageContent = 4
};

EditCategory edit_category(const DocumentEdit& edit);

}  // namespace kv::engine

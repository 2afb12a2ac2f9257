#include <gtest/gtest.h>

#include "engine/edit_context.h"
#include "engine/edit_rules.h"
#include "engine/engine_error.h"
#include "engine/operation_label.h"

namespace kv::engine {
namespace {

DocumentEdit make(EditKind kind) {
    DocumentEdit edit;
    edit.kind = kind;
    return edit;
}

DocumentEdit batch(std::vector<DocumentEdit> members) {
    DocumentEdit edit = make(EditKind::Batch);
    edit.members = std::move(members);
    return edit;
}

TEST(OperationLabel, LabelsByKind) {
    DocumentEdit rotate_one = make(EditKind::RotatePages);
    rotate_one.pages = {0};
    EXPECT_EQ(operation_undo_label(rotate_one).text, "Rotate page");
    EXPECT_EQ(operation_undo_label(make(EditKind::RotatePages)).text, "Rotate pages");

    DocumentEdit title = make(EditKind::SetDocumentInfo);
    title.key = "Title";
    EXPECT_EQ(operation_undo_label(title),
              (OperationLabel{"Change Title", std::nullopt, "Change Title"}));
    title.key = "Creator";
    EXPECT_EQ(operation_undo_label(title),
              (OperationLabel{"Change Creator", "Creator", "Change {key}"}));

    DocumentEdit named = make(EditKind::Batch);
    named.label = "My steps";
    EXPECT_EQ(operation_undo_label(named).text, "My steps");

    DocumentEdit crop = make(EditKind::SetPageBoxes);
    crop.box = PageBoxKind::Crop;
    crop.pages = {1};
    EXPECT_EQ(operation_undo_label(crop).text, "Crop page");
    crop.box = PageBoxKind::Trim;
    EXPECT_EQ(operation_undo_label(crop).text, "Set page boxes");

    DocumentEdit pdfa = make(EditKind::ConvertToPdfA);
    pdfa.level_3b = true;
    EXPECT_EQ(operation_undo_label(pdfa).text, "Save as PDF/A-3b");
}

TEST(OperationLabel, CommentLabels) {
    struct Case {
        CommentKind kind;
        const char* label;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, false}, "Add sticky note"}, {{1, 3, 0, 0, false}, "Add squiggly underline"},
        {{4, 0, 0, 4, false}, "Add arrow"},       {{4, 0, 4, 0, false}, "Add line"},
        {{8, 2, 0, 0, false}, "Add dot"},         {{14, 0, 0, 0, true}, "Add cloud"},
        {{14, 0, 0, 0, false}, "Add polygon"},    {{18, 0, 0, 0, false}, "Add file attachment"},
        {{9, 0, 0, 0, false}, "Add signature"},   {{25, 0, 0, 0, false}, "Add signature"},
    };
    for (const Case& c : cases) EXPECT_EQ(comment_add_label(c.kind), c.label) << int(c.kind.kind);
}

TEST(OperationLabel, FillPlaceholder) {
    const OperationLabel label{"", "X.pdf", "Insert pages from {name}"};
    EXPECT_EQ(fill_label_placeholder(label, "Insert pages from {name}"), "Insert pages from X.pdf");
    EXPECT_EQ(fill_label_placeholder(label, "no placeholder"), "no placeholder");
    EXPECT_EQ(fill_label_placeholder(label, "a } b {name}"), "a } b {name}");
    EXPECT_EQ(fill_label_placeholder(label, "{a} and {b}"), "X.pdf and {b}");
    EXPECT_EQ(fill_label_placeholder(OperationLabel{"", std::nullopt, ""}, "{name}"), "{name}");
}

TEST(EditRules, PermissionsWithPrintAndAssembleOnly) {
    const std::uint32_t p = 0x404;
    EXPECT_TRUE(check_edit_permission(make(EditKind::DeletePages), p, false));
    EXPECT_TRUE(check_edit_permission(make(EditKind::AddBookmark), p, false));
    EXPECT_EQ(check_edit_permission(make(EditKind::SetDocumentInfo), p, false).error(),
              EngineError::permission_denied("changes to the document"));
    EXPECT_EQ(check_edit_permission(make(EditKind::AddComment), p, false).error().text(),
              "comments");
    EXPECT_EQ(check_edit_permission(make(EditKind::FillField), p, false).error().text(),
              "filling in form fields");
    EXPECT_TRUE(check_edit_permission(make(EditKind::SetDocumentInfo), p, true));
    EXPECT_EQ(check_edit_permission(make(EditKind::ProtectWithPassword), 0xF3C & ~0x200u, false)
                  .error()
                  .text(),
              "changing security");
    EXPECT_TRUE(check_edit_permission(make(EditKind::ProtectWithPassword), 0xF3C, false));
    // Filling is allowed, page changes are not: the batch is refused for its
    // second member.
    EXPECT_EQ(check_edit_permission(batch({make(EditKind::FillField), make(EditKind::DeletePages)}),
                                    0x100, false)
                  .error()
                  .message(),
              "the document's security settings don't allow page changes; open it with the owner "
              "password to make "
              "this change");
    EXPECT_TRUE(check_edit_permission(batch({}), 0, false));
}

TEST(EditRules, Categories) {
    DocumentEdit attachment = make(EditKind::AddComment);
    attachment.comment.kind = CommentKind::kFileAttachment;
    EXPECT_EQ(edit_category(make(EditKind::SetDocumentInfo)), EditCategory::DocumentInfo);
    EXPECT_EQ(edit_category(batch({make(EditKind::AddComment), make(EditKind::AddComment)})),
              EditCategory::Comments);
    EXPECT_EQ(edit_category(batch({make(EditKind::AddComment), make(EditKind::FillField)})),
              EditCategory::General);
    EXPECT_EQ(edit_category(batch({attachment})), EditCategory::General);
    EXPECT_EQ(edit_category(batch({})), EditCategory::General);
    EXPECT_EQ(edit_category(make(EditKind::SetWatermark)), EditCategory::PageContent);
    EXPECT_EQ(edit_category(make(EditKind::RunFormScript)), EditCategory::General);
}

TEST(EngineError, DisplayTexts) {
    EXPECT_EQ(EngineError::not_editable("").message(), "this document can't be edited: ");
    EXPECT_EQ(EngineError::permission_denied("copying text and images").message(),
              "the document's security settings don't allow copying text and images; open it with "
              "the owner "
              "password to make this change");
    EXPECT_EQ(EngineError::signed_rewrite("Rotate pages").message(),
              "Rotate pages isn't possible in a signed document: it would rewrite the file and "
              "invalidate the "
              "signatures");
    EXPECT_EQ(EngineError::wrapped(EngineError::Kind::FormData, "bad object").message(),
              "bad object");
    std::string sink = "x";
    format_engine_error(EngineError::nothing_to_undo(), sink);
    EXPECT_EQ(sink, "xnothing to undo");
}

TEST(EditContext, IdentitiesAndRandomBytes) {
    EditContext context;
    context.name_seed = 42;
    context.now_text = "D:20260105000000Z";
    const AnnotationIdentity first = new_annotation_identity(context);
    const AnnotationIdentity second = new_annotation_identity(context);
    EXPECT_EQ(context.name_counter, 4u);
    EXPECT_NE(first.name, second.name);
    for (const auto& id : {first, second}) {
        ASSERT_EQ(id.name.size(), 36u);
        EXPECT_EQ(id.name[14], '4');
        EXPECT_NE(std::string("89ab").find(id.name[19]), std::string::npos);
        EXPECT_EQ(id.modification_date, "D:20260105000000Z");
    }
    EditContext again;
    again.name_seed = 42;
    EXPECT_EQ(new_annotation_identity(again).name, first.name);

    const auto a = operation_random_bytes(context);
    const auto b = operation_random_bytes(context);
    EXPECT_EQ(context.name_counter, 12u);
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace kv::engine

#include "engine/small_routines.h"

namespace kv::engine {
namespace {

TEST(SmallRoutines, XmlDeclaredEncoding) {
    EXPECT_EQ(xml_declared_encoding("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"),
              "utf-8");
    EXPECT_FALSE(xml_declared_encoding("<?xml version=\"1.0\"?>"));
    EXPECT_FALSE(xml_declared_encoding("  <a/>"));
    EXPECT_EQ(xml_declared_encoding("<?xml encoding='Latin-1 ?>"), "latin-1");
    EXPECT_FALSE(xml_declared_encoding("<?xml encoding=?>"));
}

TEST(SmallRoutines, ChoiceExportValueAndImageTexts) {
    const std::vector<std::pair<std::string, std::string>> options{{"fr", "France"},
                                                                   {"de", "Germany"}};
    EXPECT_EQ(choice_export_value(options, "Germany"), "de");
    EXPECT_EQ(choice_export_value(options, "fr"), "fr");
    EXPECT_EQ(choice_export_value(options, "Spain"), "Spain");
    EXPECT_EQ(signature_image_error_text({SignatureImageErrorKind::ReadFailed, "no such file"}),
              "Couldn't read the signature image: no such file");
}

}  // namespace
}  // namespace kv::engine

#include <stdexcept>

#include "engine/crash_guard.h"

namespace kv::engine {
namespace {

TEST(CrashGuard, InternalFailuresBecomeTheirMessage) {
    EXPECT_EQ(run_guarded([]() -> int { throw std::runtime_error("boom"); }).error(), "boom");
    EXPECT_EQ(run_guarded([]() -> int { throw 5; }).error(), "unknown error");
    EXPECT_EQ(run_guarded([]() -> int { throw std::runtime_error(""); }).error(), "unknown error");
    EXPECT_EQ(run_guarded([] { return 3; }).value(), 3);
}

}  // namespace
}  // namespace kv::engine

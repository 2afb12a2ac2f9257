#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cos/page_tree.h"
#include "engine/document_commit.h"
#include "engine/document_operation.h"
#include "engine/edit_executor.h"
#include "engine_fixture.h"

namespace kv::engine {
namespace {

using test::open_ok;
using test::three_pages;

DocumentEdit pages_edit(EditKind kind, std::vector<std::uint64_t> pages) {
    DocumentEdit edit;
    edit.kind = kind;
    edit.pages = std::move(pages);
    return edit;
}

DocumentEdit info_edit(std::string key, std::optional<std::string> value) {
    DocumentEdit edit;
    edit.kind = EditKind::SetDocumentInfo;
    edit.key = std::move(key);
    edit.value = std::move(value);
    return edit;
}

std::optional<render::RenderResult> render_first_page(OpenDocument& doc) {
    render::RenderRequest request;
    request.page = 0;
    request.scale = 0.25f;
    render::submit_render_requests(*doc.render_pool, {request});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto result = render::next_render_result(*doc.render_pool)) return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

TEST(ApplyOperation, RotationReachesBytesInspectionAndRendering) {
    DocumentSession session;
    const DocumentId id = open_ok(session, three_pages());
    DocumentEdit rotate = pages_edit(EditKind::RotatePages, {0});
    rotate.degrees = 90;
    ASSERT_TRUE(apply_document_operation(session, id, rotate));
    OpenDocument& doc = *find_document(session, id);
    EXPECT_EQ(doc.undo.back().label.text, "Rotate page");
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.edit_counter, 1u);
    EXPECT_EQ(doc.inspection.pages.size(), 3u);
    auto reloaded = cos::Document::load(doc.bytes, std::nullopt, kSessionDecodeLimit);
    ASSERT_TRUE(reloaded);
    const auto pages = cos::walk_page_tree(*reloaded);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(cos::page_rotation(pages[0].dictionary, *reloaded), 90);
    // The pool draws the new bytes: the turned page is wider than tall.
    auto result = render_first_page(doc);
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->error) << *result->error;
    EXPECT_EQ(result->width, 198u);
    EXPECT_EQ(result->height, 153u);
}

TEST(ApplyOperation, PageCountChangesAreExpectedByTheCheck) {
    DocumentSession session;
    const DocumentId id = open_ok(session, three_pages());
    ASSERT_TRUE(apply_document_operation(session, id, pages_edit(EditKind::DeletePages, {1})));
    EXPECT_EQ(find_document(session, id)->inspection.pages.size(), 2u);
    DocumentEdit blank;
    blank.kind = EditKind::InsertBlankPage;
    blank.target = 2;
    ASSERT_TRUE(apply_document_operation(session, id, blank));
    DocumentEdit duplicate = pages_edit(EditKind::DuplicatePages, {0});
    duplicate.target = 0;
    ASSERT_TRUE(apply_document_operation(session, id, duplicate));
    EXPECT_EQ(find_document(session, id)->inspection.pages.size(), 4u);
    EXPECT_EQ(page_count_of_bytes("x", find_document(session, id)->bytes).value(), 4u);
    // Deleting every page is refused and changes nothing.
    auto all =
        apply_document_operation(session, id, pages_edit(EditKind::DeletePages, {0, 1, 2, 3}));
    ASSERT_FALSE(all);
    EXPECT_EQ(all.error().message(), "a document must keep at least one page");
    EXPECT_EQ(find_document(session, id)->undo.size(), 3u);
}

TEST(ApplyOperation, PageCountCheckReportsAMismatch) {
    const SharedBytes bytes = three_pages();
    EXPECT_FALSE(check_edited_page_count(bytes, std::nullopt, 3, render::mupdf_backend()));
    auto mismatch = check_edited_page_count(bytes, std::nullopt, 4, render::mupdf_backend());
    ASSERT_TRUE(mismatch);
    EXPECT_EQ(mismatch->message(),
              "the file is not a readable PDF: the edit changed the page count from 4 to 3");
    const auto garbage =
        std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>(10, 'x'));
    EXPECT_EQ(
        check_edited_page_count(garbage, std::nullopt, 1, render::mupdf_backend())->message(),
        "the file is not a readable PDF: no readable page tree or cross-reference data was found");
}

TEST(ApplyOperation, UndoAndRedoSwapWholeStates) {
    DocumentSession session;
    const DocumentId id = open_ok(session, three_pages());
    EXPECT_EQ(undo_document_edit(session, id).error().message(), "nothing to undo");
    ASSERT_TRUE(apply_document_operation(session, id, info_edit("Title", "New")));
    EXPECT_EQ(find_document(session, id)->inspection.title, "New");
    auto undone = undo_document_edit(session, id);
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->text, "Change Title");
    EXPECT_EQ(find_document(session, id)->inspection.title, "Three");
    auto redone = redo_document_edit(session, id);
    ASSERT_TRUE(redone);
    EXPECT_EQ(redone->text, "Change Title");
    EXPECT_EQ(find_document(session, id)->inspection.title, "New");
    EXPECT_EQ(find_document(session, id)->edit_counter, 3u);
    EXPECT_EQ(redo_document_edit(session, id).error().message(), "nothing to redo");
    // A new operation after an undo clears the redo list.
    ASSERT_TRUE(undo_document_edit(session, id));
    ASSERT_TRUE(apply_document_operation(session, id, info_edit("Author", "Me")));
    EXPECT_TRUE(find_document(session, id)->redo.empty());
}

TEST(ApplyOperation, HistoryKeepsTheLastHundredAndSurvivesAFailedRefresh) {
    DocumentSession session;
    const DocumentId id = open_ok(session, three_pages());
    for (int i = 0; i <= 100; ++i) {
        ASSERT_TRUE(apply_document_operation(session, id, info_edit("K" + std::to_string(i), "v")));
    }
    OpenDocument& doc = *find_document(session, id);
    ASSERT_EQ(doc.undo.size(), 100u);
    EXPECT_EQ(doc.undo.front().label.value, "K1");
    ASSERT_TRUE(undo_document_edit(session, id));
    ASSERT_EQ(doc.redo.size(), 1u);

    // A document that cannot be written any more makes the refresh fail.
    const std::uint64_t limit = doc.document->decode_limit();
    doc.document->set_decode_limit(1024);
    const SharedBytes bytes_before = doc.bytes;
    auto failed = apply_document_operation(session, id, info_edit("Late", "v"));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(),
              "the edited document could not be written: this document was opened read-only with a "
              "decode limit and "
              "cannot be saved");
    EXPECT_EQ(doc.undo.size(), 99u);
    EXPECT_EQ(doc.undo.front().label.value, "K1");
    EXPECT_EQ(doc.redo.size(), 1u);
    EXPECT_EQ(doc.bytes, bytes_before);
    EXPECT_EQ(doc.edit_counter, 102u);
    EXPECT_FALSE(cos::Document(*doc.document).trailer().empty());

    // With a full list, the failed operation must not cost the oldest entry.
    doc.document->set_decode_limit(limit);
    ASSERT_TRUE(redo_document_edit(session, id));
    ASSERT_EQ(doc.undo.size(), 100u);
    doc.document->set_decode_limit(1024);
    ASSERT_FALSE(apply_document_operation(session, id, info_edit("Late", "v")));
    EXPECT_EQ(doc.undo.size(), 100u);
    EXPECT_EQ(doc.undo.front().label.value, "K1");
}

TEST(ApplyOperation, EveryEditRaisesTheSnapshotCounter) {
    DocumentSession session;
    const DocumentId id = open_ok(session, three_pages());
    ASSERT_TRUE(apply_document_operation(session, id, info_edit("Title", "A")));
    EXPECT_EQ(documents_needing_snapshot(session).size(), 1u);
    ASSERT_TRUE(apply_document_operation(session, id, info_edit("Title", "B")));
    const auto later = documents_needing_snapshot(session);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].bytes, find_document(session, id)->bytes);
    ASSERT_TRUE(undo_document_edit(session, id));
    EXPECT_EQ(documents_needing_snapshot(session).size(), 1u);
}

TEST(ApplyOperation, RefusalsChangeNothing) {
    DocumentSession session;
    EXPECT_EQ(apply_document_operation(session, 7, info_edit("Title", "x")).error(),
              EngineError::no_such_document());
    const DocumentId id = open_ok(session, three_pages());
    DocumentEdit comment;
    comment.kind = EditKind::AddStamp;
    EXPECT_EQ(apply_document_operation(session, id, comment).error().message(),
              "the stamp's artwork is missing");
    EXPECT_EQ(apply_document_operation(session, id, pages_edit(EditKind::RotatePages, {5}))
                  .error()
                  .message(),
              "page 6 does not exist");
    EXPECT_TRUE(find_document(session, id)->undo.empty());
    EXPECT_FALSE(find_document(session, id)->modified);
}

TEST(Executor, BatchesRunInOrderAndStopAtTheFirstFailure) {
    auto loaded = cos::Document::load(three_pages(), std::nullopt, kSessionDecodeLimit);
    ASSERT_TRUE(loaded);
    cos::Document document = *loaded;
    EditContext context;
    DocumentEdit empty;
    empty.kind = EditKind::Batch;
    ASSERT_TRUE(execute_document_edit(document, empty, context));
    EXPECT_TRUE(document.edited_objects().empty());

    DocumentEdit batch;
    batch.kind = EditKind::Batch;
    batch.members = {info_edit("Title", "first"), pages_edit(EditKind::DeletePages, {9}),
                     info_edit("Author", "third")};
    auto result = execute_document_edit(document, batch, context);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), EngineError::Kind::Organize);
    EXPECT_EQ(document_info_text(document, "Title"), "first");
    EXPECT_FALSE(document_info_text(document, "Author"));
    for (std::size_t k = 0; k < kEditKindCount; ++k) {
        const auto kind = static_cast<EditKind>(k);
        if (missing_capability(kind) == nullptr) continue;
        DocumentEdit edit;
        edit.kind = kind;
        auto refused = execute_document_edit(document, edit, context);
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.error().message().find("is not available yet"), std::string::npos);
    }
}

TEST(ApplyOperation, SignedDocumentsAreNotRewritten) {
    DocumentSession session;
    const DocumentId signed_id = open_ok(session, test::with_signature_field(true));
    const DocumentId unsigned_id = open_ok(session, test::with_signature_field(false));
    EXPECT_EQ(save_document_full(session, signed_id).error(), EngineError::signed_save());
    EXPECT_TRUE(save_document_full(session, unsigned_id));

    DocumentEdit protect;
    protect.kind = EditKind::ProtectWithPassword;
    protect.user_password = "u";
    EXPECT_EQ(apply_document_operation(session, signed_id, protect).error().message(),
              "Protect with password isn't possible in a signed document: it would rewrite the "
              "file and invalidate "
              "the signatures");
    // An incremental edit of a signed document goes on.
    EXPECT_TRUE(apply_document_operation(session, signed_id, info_edit("Title", "ok")));
    ASSERT_TRUE(apply_document_operation(session, unsigned_id, protect));
    OpenDocument& doc = *find_document(session, unsigned_id);
    EXPECT_EQ(doc.user_password, "u");
    EXPECT_EQ(doc.owner_password, "u");
    EXPECT_EQ(doc.open_password, "u");
    EXPECT_TRUE(doc.inspection.encrypted);
    ASSERT_TRUE(undo_document_edit(session, unsigned_id));
    EXPECT_FALSE(doc.user_password);
    EXPECT_FALSE(doc.inspection.encrypted);
}

TEST(Saving, IncrementalSavesAndModificationDates) {
    DocumentSession session;
    session.clock = [] { return std::int64_t{0}; };
    const SharedBytes original = three_pages();
    const DocumentId id = open_ok(session, original);
    auto unchanged = save_document_incremental(session, id);
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(**unchanged, *original);
    ASSERT_TRUE(apply_document_operation(session, id, info_edit("Title", "Saved")));
    auto saved = save_document_incremental(session, id);
    ASSERT_TRUE(saved);
    ASSERT_GT((*saved)->size(), original->size());
    EXPECT_TRUE(std::equal(original->begin(), original->end(), (*saved)->begin()));
    auto reread = cos::Document::load(*saved, std::nullopt, kSessionDecodeLimit);
    ASSERT_TRUE(reread);
    EXPECT_EQ(document_info_text(*reread, "ModDate"), "D:19700101000000Z");
    EXPECT_EQ(document_info_text(*reread, "Title"), "Saved");
}

TEST(DocumentState, RevertReloadAndRenderSettings) {
    DocumentSession session;
    const DocumentId id = open_ok(session, three_pages());
    ASSERT_TRUE(apply_document_operation(session, id, pages_edit(EditKind::DeletePages, {0})));
    ASSERT_TRUE(revert_to_saved(session, id));
    OpenDocument* doc = find_document(session, id);
    EXPECT_TRUE(doc->undo.empty());
    EXPECT_FALSE(doc->modified);
    EXPECT_EQ(doc->edit_counter, 2u);
    EXPECT_EQ(doc->inspection.pages.size(), 3u);

    ASSERT_TRUE(reload_document_in_place(session, id, three_pages()));
    doc = find_document(session, id);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(session.documents.size(), 1u);
    EXPECT_EQ(doc->edit_counter, 3u);
    EXPECT_EQ(reload_document_in_place(session, 42, three_pages()).error().message(),
              "the document is not open");

    const std::uint64_t generation = doc->generation;
    EXPECT_TRUE(set_comments_hidden(session, id, true));
    EXPECT_FALSE(set_comments_hidden(session, id, true));
    EXPECT_EQ(doc->generation, generation + 1);
    // Two "off" settings are equal whatever else they hold; other settings
    // compare only their flag bits and colours.
    EXPECT_FALSE(set_page_colour_mode(session, id, 0xFFFF'FFFF'FFFF'FF02ULL));
    EXPECT_TRUE(set_page_colour_mode(session, id, 0x0000'0000'0000'0001ULL));
    EXPECT_FALSE(set_page_colour_mode(session, id, 0x0000'0000'0000'FEFFULL & ~0x100ULL));
    EXPECT_FALSE(set_layer_visible(session, id, doc->inspection.layers.size(), false));
    EXPECT_FALSE(set_comments_hidden(session, 42, false));
    EXPECT_FALSE(apply_layer_state_action(session, id, {{LayerAction::Off, {99, 0}}}, true));
}

TEST(DocumentState, LayerActionsRespectRadioGroups) {
    DocumentSession session;
    const DocumentId id = open_ok(session, three_pages());
    OpenDocument& doc = *find_document(session, id);
    const cos::ObjectId a{10, 0}, b{11, 0}, c{12, 0};
    doc.inspection.layers = {{"A", a, true}, {"B", b, false}, {"C", c, false}};
    doc.inspection.layer_groups = {{a, b}};
    EXPECT_TRUE(apply_layer_state_action(session, id, {{LayerAction::Toggle, b}}, true));
    EXPECT_FALSE(doc.inspection.layers[0].on);
    EXPECT_TRUE(doc.inspection.layers[1].on);
    ASSERT_EQ(doc.render_options.layer_visibility->size(), 3u);
    EXPECT_TRUE(apply_layer_state_action(session, id, {{LayerAction::Toggle, a}}, false));
    EXPECT_TRUE(doc.inspection.layers[0].on);
    EXPECT_TRUE(doc.inspection.layers[1].on);
    EXPECT_FALSE(apply_layer_state_action(session, id, {{LayerAction::On, a}}, false));
    EXPECT_TRUE(set_layer_visible(session, id, 2, true));
}

TEST(DocumentState, UnlockReachesEveryUndoState) {
    if (!test::have_qpdf()) GTEST_SKIP() << "qpdf is not installed";
    const auto locked =
        test::qpdf_encrypted(three_pages(), "user owner 256 --modify=all --extract=n");
    ASSERT_TRUE(locked);
    DocumentSession session;
    const DocumentId id = open_ok(session, locked, "user");
    OpenDocument& doc = *find_document(session, id);
    ASSERT_TRUE(doc.document->read_security() && doc.document->read_security()->restricted);
    DocumentEdit protect;
    protect.kind = EditKind::RemoveSecurity;
    EXPECT_EQ(apply_document_operation(session, id, protect).error().text(), "changing security");
    ASSERT_TRUE(apply_document_operation(session, id, info_edit("Title", "edited")));
    EXPECT_EQ(unlock_document(session, id, "wrong").error(), EngineError::wrong_password());
    ASSERT_TRUE(unlock_document(session, id, "owner"));
    EXPECT_EQ(doc.owner_password, "owner");
    ASSERT_TRUE(undo_document_edit(session, id));
    EXPECT_FALSE(doc.document->read_security()->restricted);
    EXPECT_EQ(doc.owner_password, "owner");
    ASSERT_TRUE(apply_document_operation(session, id, protect));
    EXPECT_FALSE(doc.inspection.encrypted);
    // Unlocking an unrestricted document changes nothing.
    EXPECT_TRUE(unlock_document(session, id, "anything"));
}

}  // namespace
}  // namespace kv::engine

namespace kv::engine {
namespace {

TEST(ApplyOperation, RenamedFieldsShapeTheLabelAndTheWarning) {
    cos::Document document;
    DocumentEdit insert;
    insert.kind = EditKind::InsertPagesFrom;
    insert.name = "other.pdf";
    const OperationLabel one = label_after_renames(insert, {{"a", "a_2"}}, document);
    EXPECT_EQ(one.text, "Insert pages from other.pdf \u2014 1 field renamed");
    EXPECT_EQ(one.value, "other.pdf");
    ASSERT_EQ(document.warnings().size(), 1u);
    EXPECT_EQ(document.warnings().back(),
              "inserted pages renamed 1 form field to keep their names separate (a \u2192 a_2); "
              "scripts that refer to "
              "the old names were not rewritten");

    std::vector<std::pair<std::string, std::string>> seven;
    for (int i = 1; i <= 7; ++i)
        seven.push_back({"f" + std::to_string(i), "g" + std::to_string(i)});
    EXPECT_EQ(label_after_renames(insert, seven, document).text,
              "Insert pages from other.pdf \u2014 fields renamed");
    EXPECT_NE(document.warnings().back().find("f5 \u2192 g5, and 2 more); "), std::string::npos);
    EXPECT_EQ(document.warnings().back().find("f6"), std::string::npos);

    DocumentEdit batch;
    batch.kind = EditKind::Batch;
    batch.label = "Steps";
    EXPECT_EQ(label_after_renames(batch, seven, document).text, "Steps");
    EXPECT_EQ(label_after_renames(insert, {}, document).text, "Insert pages from other.pdf");
}

}  // namespace
}  // namespace kv::engine

#include "engine/edit_objects.h"

#include <gtest/gtest.h>

#include "cos/page_tree.h"
#include "edit/page_objects.h"
#include "engine/document_operation.h"
#include "engine/edit_executor.h"
#include "engine_fixture.h"
#include "testsupport/pdf_builder.h"

namespace kv::engine {
namespace {

using test::open_ok;

// One page with a 50x50 image at (10, 10), a form at (100, 100) and a square
// comment with an appearance.
SharedBytes image_page() {
    return testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R
  /Resources << /XObject << /Im0 5 0 R /Fm0 6 0 R >> >> /Annots [7 0 R] >> endobj
4 0 obj << /Length {{length}} >> stream
q 50 0 0 50 10 10 cm /Im0 Do Q q 1 0 0 1 100 100 cm /Fm0 Do Q
endstream endobj
5 0 obj << /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Length {{length}} >> stream
A
endstream endobj
6 0 obj << /Subtype /Form /BBox [0 0 10 10] /Length {{length}} >> stream
0 0 10 10 re f
endstream endobj
7 0 obj << /Type /Annot /Subtype /Square /Rect [150 150 160 160] /AP << /N 6 0 R >> >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
        .shared();
}

edit::RectValues bounds_after(const DocumentEdit& edit, std::size_t index = 0) {
    auto loaded = cos::Document::load(image_page(), std::nullopt, cos::kMaxDecodeLimit);
    EXPECT_TRUE(loaded);
    EditContext context;
    auto done = execute_document_edit(*loaded, edit, context);
    EXPECT_TRUE(done.has_value()) << done.error().message();
    auto objects = edit::page_objects(*loaded, 0);
    EXPECT_TRUE(objects && objects->size() > index);
    return (*objects)[index].bounds;
}

DocumentEdit image_edit(ImageChange change, std::uint64_t object = 0) {
    DocumentEdit edit;
    edit.kind = EditKind::EditImage;
    edit.image_change = change;
    edit.pages = {0};
    edit.objects = {object};
    return edit;
}

void expect_near(const edit::RectValues& got, const edit::RectValues& want) {
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << k;
}

TEST(EditObjects, ImageActionsMapTheBoxAsAsked) {
    DocumentEdit move = image_edit(ImageChange::Move);
    move.rect = {120, 20, 20, 120};  // corners in any order
    expect_near(bounds_after(move), {20, 20, 120, 120});
    // The same box gives the identity.
    move.rect = {10, 10, 60, 60};
    expect_near(bounds_after(move), {10, 10, 60, 60});

    DocumentEdit turn = image_edit(ImageChange::Rotate);
    turn.degrees = 90;
    expect_near(bounds_after(turn), {10, 10, 60, 60});
    DocumentEdit flip = image_edit(ImageChange::Flip);
    flip.flag = true;
    expect_near(bounds_after(flip), {10, 10, 60, 60});

    // Half off the page: the flip keeps the visible half where it was.
    auto loaded = cos::Document::load(image_page(), std::nullopt, cos::kMaxDecodeLimit);
    ASSERT_TRUE(loaded);
    EditContext context;
    move.rect = {150, 10, 250, 60};
    ASSERT_TRUE(execute_document_edit(*loaded, move, context));
    flip.flag = false;
    ASSERT_TRUE(execute_document_edit(*loaded, flip, context));
    expect_near(edit::page_objects(*loaded, 0)->front().bounds, {100, 10, 200, 60});

    const auto r = rotation_about_centre({0, 0, 100, 50}, 90);
    EXPECT_EQ(r, (edit::MatrixValues{0, 1, -1, 0, 75, -25}));
}

TEST(EditObjects, ImageEditsRefuseWhatTheyCannotDo) {
    auto loaded = cos::Document::load(image_page(), std::nullopt, cos::kMaxDecodeLimit);
    ASSERT_TRUE(loaded);
    EditContext context;
    auto missing = execute_document_edit(*loaded, image_edit(ImageChange::Delete, 5), context);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind(), EngineError::Kind::Edit);
    EXPECT_EQ(missing.error().text(), "page 1 has no image 6");
    auto form = execute_document_edit(*loaded, image_edit(ImageChange::Replace, 1), context);
    ASSERT_FALSE(form);
    EXPECT_EQ(form.error().text(), "grouped Form artwork cannot be replaced with a bitmap");
}

TEST(EditObjects, SessionEditsAreUndoable) {
    DocumentSession session;
    const DocumentId id = open_ok(session, image_page());
    DocumentEdit flatten;
    flatten.kind = EditKind::Flatten;
    flatten.flatten_comments = true;
    ASSERT_TRUE(apply_document_operation(session, id, flatten));
    OpenDocument& doc = *find_document(session, id);
    EXPECT_EQ(doc.undo.back().label.text, "Flatten comments");
    auto pages = cos::walk_page_tree(*doc.document);
    EXPECT_FALSE(pages[0].dictionary.contains_key("Annots"));

    DocumentEdit move;
    move.kind = EditKind::MoveObjects;
    move.pages = {0};
    move.objects = {0, 1};
    move.object_kinds = {2, 2};
    move.offset = {5, 5};
    ASSERT_TRUE(apply_document_operation(session, id, move));
    EXPECT_EQ(doc.undo.back().label.text, "Move objects");
    auto objects = edit::page_objects(*doc.document, 0);
    ASSERT_TRUE(objects);
    EXPECT_EQ((*objects)[0].bounds, (edit::RectValues{15, 15, 65, 65}));

    ASSERT_TRUE(undo_document_edit(session, id));
    ASSERT_TRUE(undo_document_edit(session, id));
    pages = cos::walk_page_tree(*find_document(session, id)->document);
    EXPECT_TRUE(pages[0].dictionary.contains_key("Annots"));
}

}  // namespace
}  // namespace kv::engine

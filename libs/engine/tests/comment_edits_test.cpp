#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

#include "annot/comment_list.h"
#include "annot/comment_queries.h"
#include "annot/links/links.h"
#include "cos/limits.h"
#include "engine/comment_edit_data.h"
#include "engine/document_operation.h"
#include "engine/tests/engine_fixture.h"
#include "engine/unlinked_addresses.h"
#include "testsupport/pdf_builder.h"

namespace kv::engine {
namespace {

using test::open_ok;

SharedBytes one_page_with(std::string_view annots, std::string_view objects = "") {
    std::string layout =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 612 792] >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R";
    if (!annots.empty()) layout += " /Annots " + std::string(annots);
    layout += " >> endobj\n4 0 obj << /Type /Page /Parent 2 0 R >> endobj\n";
    layout += std::string(objects);
    layout += "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}";
    return testsupport::build_pdf(layout).shared();
}

// What a comment list shows, with each comment's style, one line per comment.
std::vector<std::string> shown(const cos::Document& document) {
    std::vector<std::string> lines;
    for (const render::CommentEntry& c : annot::list_comments(document)) {
        const auto style = annot::read_annotation_style(document, c.page, c.annotation_index);
        const annot::Rgb fill =
            style && style->interior_colour ? *style->interior_colour : annot::Rgb{-1, -1, -1};
        const render::Colour colour = c.colour.value_or(render::Colour{-1, -1, -1});
        lines.push_back(
            fmt::format("{} p{} #{} [{} {} {} {}] {} {} {} {} {} c{} {} {} f{} {} {} o{} i{}",
                        c.subtype, c.page, c.annotation_index, c.rect[0], c.rect[1], c.rect[2],
                        c.rect[3], c.contents.value_or("-"), c.author.value_or("-"),
                        c.state.value_or("-"), c.locked, c.quad_points.size(), colour[0], colour[1],
                        colour[2], fill.r, fill.g, fill.b, style ? style->opacity : -1,
                        style && style->icon ? static_cast<int>(*style->icon) : -1));
    }
    return lines;
}

std::vector<std::string> shown_links(const cos::Document& document) {
    std::vector<std::string> lines;
    for (const annot::LinkInfo& link : annot::list_links(document)) {
        std::string target;
        if (const auto* page = std::get_if<annot::LinkPage>(&link.target))
            target = fmt::format("page {}", page->index);
        else if (const auto* web = std::get_if<annot::LinkWebAddress>(&link.target))
            target = web->address;
        lines.push_back(fmt::format("p{} #{} [{} {} {} {}] {} w{}", link.page_index, link.position,
                                    link.rect.left, link.rect.bottom, link.rect.right,
                                    link.rect.top, target, link.style.width));
    }
    return lines;
}

cos::Document from_bytes(const SharedBytes& bytes) {
    auto loaded = cos::Document::load(bytes, std::nullopt, cos::kMaxDecodeLimit);
    EXPECT_TRUE(loaded.has_value());
    return loaded ? std::move(*loaded) : cos::Document();
}

// Both lists of a document: as edited, and as saved and read back.
struct Snapshot {
    std::vector<std::string> comments;
    std::vector<std::string> links;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot edited_state(DocumentSession& session, DocumentId id) {
    const OpenDocument& open = *find_document(session, id);
    return {shown(*open.document), shown_links(*open.document)};
}

Snapshot saved_state(DocumentSession& session, DocumentId id) {
    const cos::Document reloaded = from_bytes(find_document(session, id)->bytes);
    return {shown(reloaded), shown_links(reloaded)};
}

DocumentEdit make_edit(EditKind kind, const std::function<void(AnnotationEditData&)>& fill) {
    DocumentEdit edit;
    edit.kind = kind;
    auto data = std::make_shared<AnnotationEditData>();
    fill(*data);
    edit.annotation = data;
    return edit;
}

annot::NewAnnotation square_request() {
    annot::NewAnnotation request;
    request.style.colour = annot::Rgb{1, 0, 0};
    request.contents = "box";
    request.author = "Ann";
    request.kind = annot::kinds::Rectangle{{{100, 100}, {200, 150}}};
    return request;
}

// Applies each edit, checking that it reads back the same after saving, that undo gives
// the state before it and redo the state after it.
void apply_round_trips(DocumentSession& session, DocumentId id,
                       const std::vector<DocumentEdit>& edits) {
    for (const DocumentEdit& edit : edits) {
        SCOPED_TRACE(operation_undo_label(edit).text);
        const Snapshot before = edited_state(session, id);
        auto applied = apply_document_operation(session, id, edit);
        ASSERT_TRUE(applied) << applied.error().message();
        const Snapshot after = edited_state(session, id);
        EXPECT_NE(after, before);
        EXPECT_EQ(saved_state(session, id), after);
        ASSERT_TRUE(undo_document_edit(session, id));
        EXPECT_EQ(edited_state(session, id), before);
        EXPECT_EQ(saved_state(session, id), before);
        ASSERT_TRUE(redo_document_edit(session, id));
        EXPECT_EQ(edited_state(session, id), after);
        EXPECT_EQ(saved_state(session, id), after);
    }
}

TEST(CommentEdits, EachEditRoundTripsThroughSaveUndoAndRedo) {
    DocumentSession session;
    const DocumentId id = open_ok(
        session,
        one_page_with("[10 0 R]",
                      "10 0 obj << /Type /Annot /Subtype /Ink /C [0 0 1] /Rect [0 0 100 10] "
                      "/InkList [[0 5 100 5]] /Contents (ink) /NM (ink-1) >> endobj\n"));
    annot::NewAnnotation note;
    note.style.colour = annot::Rgb{1, 1, 0};
    note.contents = "note";
    note.kind = annot::kinds::StickyNote{annot::NoteIcon::Note, {300, 700}};

    DocumentEdit review = make_edit(EditKind::SetReviewStatus, [](auto& a) {
        a.comment = 1;
        a.author = "Bo";
    });
    review.status = ReviewStatus::Accepted;
    DocumentEdit lock = make_edit(EditKind::SetCommentLock, [](auto& a) { a.comment = 1; });
    lock.flag = true;
    DocumentEdit mark = make_edit(EditKind::SetCheckmark, [](auto& a) { a.comment = 2; });
    mark.flag = true;
    std::vector<DocumentEdit> edits = {
        make_edit(EditKind::AddComment, [](auto& a) { a.request = square_request(); }),
        make_edit(EditKind::MoveComment,
                  [](auto& a) {
                      a.comment = 1;
                      a.dx = 10;
                      a.dy = -20;
                  }),
        make_edit(EditKind::ResizeComment,
                  [](auto& a) {
                      a.comment = 1;
                      a.rect = {{100, 100}, {300, 300}};
                  }),
        make_edit(EditKind::EditComment,
                  [](auto& a) {
                      a.comment = 1;
                      a.text = "changed";
                  }),
        make_edit(EditKind::AddComment, [&](auto& a) { a.request = note; }),
        make_edit(EditKind::ReplyToComment,
                  [](auto& a) {
                      a.comment = 1;
                      a.text = "a reply";
                      a.author = "Cy";
                  }),
        review,
        mark,
        make_edit(EditKind::RestyleComment,
                  [](auto& a) {
                      a.comment = 1;
                      a.restyle.colour = annot::Rgb{0, 1, 0};
                      a.restyle.opacity = 0.5;
                  }),
        make_edit(EditKind::SetCommentFill,
                  [](auto& a) {
                      a.comment = 1;
                      a.fill = annot::Rgb{0, 0, 1};
                  }),
        make_edit(EditKind::SetNoteIcon,
                  [](auto& a) {
                      a.comment = 2;
                      a.icon = annot::NoteIcon::Key;
                      a.new_author = "Di";
                  }),
        make_edit(EditKind::EraseInk,
                  [](auto& a) {
                      a.comment = 0;
                      a.eraser_path = {{50, 5}};
                      a.eraser_width = 4;
                  }),
        make_edit(EditKind::ReplaceText,
                  [](auto& a) {
                      a.quads = {{100, 700, 200, 700, 100, 688, 200, 688}};
                      a.text = "new words";
                      a.author = "Ed";
                  }),
        lock,
        make_edit(EditKind::DeleteComment, [](auto& a) { a.comment = 2; }),
    };
    apply_round_trips(session, id, edits);

    // The interface's delete key addresses the comment through the flat fields.
    DocumentEdit flat_delete;
    flat_delete.kind = EditKind::DeleteComment;
    flat_delete.pages = {0};
    flat_delete.objects = {0};
    const std::size_t before_delete = edited_state(session, id).comments.size();
    ASSERT_TRUE(apply_document_operation(session, id, flat_delete));
    EXPECT_EQ(edited_state(session, id).comments.size(), before_delete - 1);
    ASSERT_TRUE(undo_document_edit(session, id));

    // The lock holds: moving or deleting the locked comment changes nothing.
    const Snapshot locked = edited_state(session, id);
    EXPECT_EQ(apply_document_operation(
                  session, id, make_edit(EditKind::DeleteComment, [](auto& a) { a.comment = 1; }))
                  .error()
                  .message(),
              "the comment is locked");
    EXPECT_EQ(edited_state(session, id), locked);
    EXPECT_EQ(find_document(session, id)->inspection.comments.size(), locked.comments.size());
}

TEST(CommentEdits, LinkEditsRoundTripAndResolveToPages) {
    DocumentSession session;
    const DocumentId id = open_ok(session, one_page_with(""));
    annot::LinkStyle style;
    style.width = 2;
    std::vector<DocumentEdit> edits = {
        make_edit(EditKind::AddLink,
                  [&](auto& a) {
                      a.link_rect = {10, 10, 110, 30};
                      a.link_target = annot::LinkTarget(annot::LinkPage{1});
                      a.link_style = style;
                  }),
        make_edit(EditKind::SetLinkProperties,
                  [](auto& a) {
                      a.new_link_rect = std::array<double, 4>{20, 20, 220, 40};
                      a.link_target = annot::LinkTarget(annot::LinkWebAddress{"https://a.org"});
                  }),
        make_edit(EditKind::CreateLinksFromText,
                  [](auto& a) {
                      a.addresses = {{0, {{0, 700, 50, 712}, {0, 680, 30, 692}}, "http://b.org"}};
                  }),
        make_edit(EditKind::DeleteLink, [](auto& a) { a.comment = 1; }),
        make_edit(EditKind::RemoveAllLinks, [](auto&) {}),
    };
    apply_round_trips(session, id, {edits[0]});
    const cos::Document& doc = *find_document(session, id)->document;
    const auto links = annot::list_links(doc);
    ASSERT_EQ(links.size(), 1u);
    const auto* page = std::get_if<annot::LinkPage>(&links[0].target);
    ASSERT_NE(page, nullptr);
    EXPECT_LT(page->index, find_document(session, id)->inspection.pages.size());
    // The engine's own link list, read back from the saved bytes, agrees.
    ASSERT_EQ(find_document(session, id)->links.size(), 1u);
    EXPECT_EQ(find_document(session, id)->links[0].annotation_index, 0u);

    apply_round_trips(session, id, {edits.begin() + 1, edits.end()});
    EXPECT_EQ(apply_document_operation(session, id, edits.back()).error().message(),
              "there are no links to remove");
    EXPECT_EQ(apply_document_operation(session, id,
                                       make_edit(EditKind::CreateLinksFromText, [](auto&) {}))
                  .error()
                  .message(),
              "no web addresses were found");
}

TEST(CommentEdits, RenderBytesGiveCommentsWithoutAppearancesOne) {
    DocumentSession session;
    const DocumentId id =
        open_ok(session, one_page_with("[10 0 R]",
                                       "10 0 obj << /Type /Annot /Subtype /Square /C [1 0 0] "
                                       "/Rect [10 10 100 100] >> endobj\n"));
    const OpenDocument& open = *find_document(session, id);
    ASSERT_NE(open.render_bytes, open.bytes);
    const cos::Document shown_doc = from_bytes(open.render_bytes);
    const cos::SharedObject square = shown_doc.get_object(10);
    EXPECT_TRUE(square->dict_of()->contains_key("AP"));
    EXPECT_FALSE(open.document->get_object(10)->dict_of()->contains_key("AP"));

    DocumentSession plain_session;
    const DocumentId plain = open_ok(plain_session, test::three_pages());
    EXPECT_EQ(find_document(plain_session, plain)->render_bytes,
              find_document(plain_session, plain)->bytes);
}

TEST(CommentEdits, UnlinkedAddressesBecomeLinksOnce) {
    const std::string content =
        "BT /F1 12 Tf 72 700 Td (Visit www.example.com today) Tj 0 -20 Td (or write to "
        "me@example.org.) Tj ET";
    const std::string layout =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
        ">> >> >> endobj\n"
        "4 0 obj << /Length " +
        std::to_string(content.size()) + " >> stream\n" + content +
        "\nendstream endobj\n"
        "5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
        "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}";
    DocumentSession session;
    const DocumentId id = open_ok(session, testsupport::build_pdf(layout).shared());
    const auto candidates = find_unlinked_web_addresses(session, id);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].target, "http://www.example.com");
    EXPECT_EQ(candidates[1].target, "mailto:me@example.org");
    ASSERT_EQ(candidates[0].rects.size(), 1u);
    const auto& box = candidates[0].rects[0];
    EXPECT_GT(box[0], 72);
    EXPECT_LT(box[1], 705);
    EXPECT_GT(box[3], 705);
    ASSERT_TRUE(apply_document_operation(session, id,
                                         make_edit(EditKind::CreateLinksFromText, [&](auto& a) {
                                             a.addresses = address_links(candidates);
                                         })));
    EXPECT_EQ(find_document(session, id)->links.size(), 2u);
    EXPECT_TRUE(find_unlinked_web_addresses(session, id).empty());
    EXPECT_TRUE(find_unlinked_web_addresses(session, 99).empty());
}

}  // namespace
}  // namespace kv::engine

// Every kind of new comment as other readers see it: created in a document and saved, the
// file passes qpdf's check, mutool interprets the page without complaint and draws the
// comment inside its rectangle only (as our own renderer does), and mutool lists the
// comment's entries in the order they were written.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "annot/appearance/tests/peer_page.h"
#include "annot/comment_dict.h"
#include "annot/new_comment.h"
#include "annot/page_ids.h"
#include "annot/tests/doc_fixtures.h"
#include "render/page_job.h"

namespace kv::annot {
namespace {

using testing::keys_of;

struct PeerCase {
    std::string what;
    NewAnnotation request;
    // What pdftotext reads off the page, when the comment shows text.
    std::vector<std::string> words = {};
};

NewAnnotation make(NewAnnotationKind kind, Rgb colour = {0.8, 0.1, 0.1}, double width = 2) {
    NewAnnotation r;
    r.style.colour = colour;
    r.style.width = width;
    r.kind = std::move(kind);
    return r;
}

NewAnnotation filled(NewAnnotation r, Rgb fill) {
    r.style.fill = fill;
    return r;
}

NewAnnotation see_through(NewAnnotation r, double opacity) {
    r.style.opacity = opacity;
    return r;
}

NewAnnotation with_text(NewAnnotation r, std::string text) {
    r.contents = std::move(text);
    return r;
}

Corners corners(double x1, double y1, double x2, double y2) {
    return {{x1, y1}, {x2, y2}};
}

// The keys of the page's comment at `index` as mutool prints them, in order (the saved file
// may number its objects differently).
std::vector<std::string> mutool_keys(const std::string& pdf, std::uint64_t index) {
    const std::string path = "pages/1/Annots/" + std::to_string(index + 1);  // counted from one
    const std::string shown = testsupport::command_output(
        "mutool show " + testsupport::shell_quote(pdf) + " " + path + " 2>/dev/null");
    std::vector<std::string> keys;
    std::istringstream in(shown);
    for (std::string line; std::getline(in, line);) {
        // Top-level entries are indented by two blanks; nested ones by more.
        if (line.size() > 3 && line.compare(0, 3, "  /") == 0) {
            const std::size_t end = line.find_first_of(" \t", 3);
            keys.push_back(line.substr(3, end == std::string::npos ? std::string::npos : end - 3));
        }
    }
    return keys;
}

// Our own renderer's drawing of the first page at one pixel per point, as RGB.
std::optional<testing::Raster> own_draw(const std::vector<std::uint8_t>& bytes) {
    render::RenderDocument document =
        render::open_render_document(std::make_shared<const std::vector<std::uint8_t>>(bytes), {});
    render::RenderRequest request;
    request.page = 0;
    request.scale = 1.0f;
    const render::RenderResult result = render::render_page(document, request);
    if (result.error || result.width == 0) return std::nullopt;
    testing::Raster raster{static_cast<int>(result.width), static_cast<int>(result.height), {}};
    raster.rgb.reserve(result.pixels.size() * 3);
    for (const std::uint32_t pixel : result.pixels) {
        const auto* bytes_of = reinterpret_cast<const std::uint8_t*>(&pixel);
        raster.rgb.insert(raster.rgb.end(), {bytes_of[0], bytes_of[1], bytes_of[2]});
    }
    return raster;
}

class NewCommentPeerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing::peer_tools_available()) GTEST_SKIP() << "qpdf, mutool or pdftotext missing";
    }

    // `prepare` stores what the request refers to (a picture) before the comment is made.
    void check(const PeerCase& c,
               const std::function<void(cos::Document&, NewAnnotation&)>& prepare = nullptr) {
        SCOPED_TRACE(c.what);
        testing::ScratchDir dir("annot-new-comment-peer");
        testing::PeerPage page;
        NewAnnotation request = c.request;
        if (prepare) prepare(page.document(), request);
        const auto before = page.save();
        const auto index =
            create_annotation(page.document(), request, {"id", std::string("D:20261218010203Z")});
        ASSERT_TRUE(index) << index.error().message();
        const auto page_id = *collect_page_ids(page.document())->begin();
        const auto id = *page_annotations(page.document(), page_id)[*index].as_reference();
        const cos::Dictionary comment = testing::dict_of(page.document(), id);

        const std::string before_pdf = dir.file("before.pdf");
        const std::string after_pdf = dir.file("after.pdf");
        testing::write_bytes(before_pdf, before);
        const auto after = page.save();
        testing::write_bytes(after_pdf, after);

        const auto checked = testing::qpdf_check(after_pdf);
        EXPECT_EQ(checked.exit_status, 0) << checked.output;
        EXPECT_EQ(testing::stderr_of(
                      "mutool trace " + testsupport::shell_quote(after_pdf) + " 1 >/dev/null",
                      dir.file("trace.err")),
                  "");
        EXPECT_EQ(mutool_keys(after_pdf, *index), keys_of(comment));

        const auto rect = *read_number_array(comment, "Rect");
        const auto plain = testing::mutool_draw(before_pdf, dir.file("before.ppm"));
        const auto drawn = testing::mutool_draw(after_pdf, dir.file("after.ppm"));
        ASSERT_TRUE(plain && drawn);
        const auto diff =
            testing::compare_in_rect(*plain, *drawn, rect[0], rect[1], rect[2], rect[3]);
        EXPECT_GT(diff.inside, 0u);
        EXPECT_EQ(diff.outside, 0u);

        const auto own = own_draw(after);
        ASSERT_TRUE(own);
        ASSERT_EQ(own->width, drawn->width);
        ASSERT_EQ(own->height, drawn->height);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < own->rgb.size(); ++i) {
            if (std::abs(int(own->rgb[i]) - int(drawn->rgb[i])) > 2) ++differing;
        }
        EXPECT_EQ(differing, 0u);

        if (!c.words.empty()) {
            EXPECT_EQ(testing::pdftotext_words(after_pdf), c.words);
        }
    }
};

TEST_F(NewCommentPeerTest, DrawingKinds) {
    const Quad run{40, 220, 200, 220, 40, 200, 200, 200};
    const PeerCase cases[] = {
        {"sticky note", make(kinds::StickyNote{NoteIcon::Comment, {50, 250}})},
        {"highlight", make(kinds::TextMarkup{MarkupKind::Highlight, {run}}, {1, 0.9, 0})},
        {"underline", make(kinds::TextMarkup{MarkupKind::Underline, {run}})},
        {"strike-out", make(kinds::TextMarkup{MarkupKind::StrikeOut, {run}})},
        {"squiggly", make(kinds::TextMarkup{MarkupKind::Squiggly, {run}})},
        {"rectangle", filled(make(kinds::Rectangle{corners(40, 40, 200, 120)}), {0.9, 0.9, 1})},
        {"oval", see_through(make(kinds::Oval{corners(60, 60, 260, 180)}), 0.5)},
        {"arrow", make(kinds::Line{LineEnding::None, LineEnding::OpenArrow, {50, 50}, {300, 200}})},
        {"pencil",
         make(kinds::Pencil{{{{50, 50}, {80, 120}, {120, 60}, {160, 140}}, {{200, 200}}}})},
        {"drawn signature",
         make(kinds::DrawnSignature{{{{50, 80}, {90, 110}, {130, 70}}}}, {0, 0, 0.6})},
        {"redaction",
         make(kinds::Redaction{12, {}, 0, OverlayFont::Helv, false, {run}, "REDACTED"})},
        {"polygon",
         filled(make(kinds::Polygon{false, {{50, 50}, {250, 60}, {150, 220}}}), {1, 1, 0.6})},
        {"cloud", make(kinds::Polygon{true, {{80, 80}, {260, 80}, {260, 200}, {80, 200}}})},
        {"connected lines",
         make(kinds::PolyLine{
             LineEnding::Circle, LineEnding::ClosedArrow, {{50, 50}, {150, 150}, {300, 80}}})},
        {"caret", make(kinds::Caret{corners(100, 100, 112, 124)})},
        {"file attachment", make(kinds::FileAttachment{
                                AttachmentIcon::Paperclip, {300, 250}, "notes.txt", {'h', 'i'}})},
        {"check mark", make(kinds::FillSignMark{FillSignMarkKind::Check, corners(50, 50, 80, 80)})},
        {"typed signature", make(kinds::TypedSignature{corners(100, 100, 260, 160),
                                                       {{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                                        {{0.3, 0.3}, {0.7, 0.3}, {0.5, 0.7}}}})},
    };
    for (const PeerCase& c : cases) check(c);
}

TEST_F(NewCommentPeerTest, LinesWithEveryEnding) {
    for (std::size_t i = 1; i < kLineEndingCount; ++i) {
        const auto ending = static_cast<LineEnding>(i);
        check({std::string(line_ending_name(ending)),
               filled(make(kinds::Line{ending, ending, {80, 100}, {300, 180}}), {0.2, 0.7, 0.2})});
    }
}

TEST_F(NewCommentPeerTest, TextKinds) {
    const PeerCase cases[] = {
        {"text box",
         with_text(filled(make(kinds::TextBox{14, corners(40, 180, 260, 240)}), {1, 1, 0.8}),
                   "A text box")},
        {"typewriter",
         with_text(make(kinds::Typewriter{12, corners(40, 40, 260, 70)}, {0, 0, 0}, 0), "Typed"),
         {"Typed"}},
        {"callout",
         with_text(make(kinds::Callout{
                       LineEnding::OpenArrow, {150, 150}, {350, 220}, {100, 180}, {40, 60}, 12}),
                   "Look here")},
        {"stamp",
         make(kinds::Stamp{0, corners(60, 60, 260, 120), std::string("By the editor")}),
         {"APPROVED", "By", "the", "editor"}},
        {"text box in Arabic and Japanese",
         with_text(make(kinds::TextBox{14, corners(40, 40, 300, 120)}),
                   "\u0645\u0631\u062D\u0628\u0627\n\u65E5\u672C\u8A9E"),
         {"\u0645\u0631\u062D\u0628\u0627", "\u65E5\u672C\u8A9E"}},
    };
    for (const PeerCase& c : cases) check(c);
}

TEST_F(NewCommentPeerTest, PictureStamp) {
    const auto store_picture = [](cos::Document& document, NewAnnotation& request) {
        // A 2 x 1 image: red, then blue.
        cos::Dictionary image;
        image.set("Type", cos::Object::name("XObject"));
        image.set("Subtype", cos::Object::name("Image"));
        image.set("Width", cos::Object::integer(2));
        image.set("Height", cos::Object::integer(1));
        image.set("ColorSpace", cos::Object::name("DeviceRGB"));
        image.set("BitsPerComponent", cos::Object::integer(8));
        const auto id = document.add_object(
            cos::Object::stream(cos::Stream::make(image, {255, 0, 0, 0, 0, 255})));
        std::get<kinds::PictureStamp>(request.kind).picture = id;
    };
    check({"picture stamp",
           make(kinds::PictureStamp{true, corners(100, 180, 200, 230), {}, 2, 1, "Logo"})},
          store_picture);
}

}  // namespace
}  // namespace kv::annot

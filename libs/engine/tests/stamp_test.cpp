#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "annot/comment_list.h"
#include "cos/limits.h"
#include "create/image_file.h"
#include "create/tests/image_fixtures.h"
#include "edit/page_objects.h"
#include "engine/comment_edit_data.h"
#include "engine/document_operation.h"
#include "engine/edit_executor.h"
#include "engine/jpeg_upright.h"
#include "engine/stamp_artwork.h"
#include "engine/tests/engine_fixture.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"

namespace kv::engine {
namespace {

using create::test::ByteVector;

SharedBytes page_turned(int rotate) {
    return testsupport::build_pdf(
               "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
               "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >> endobj\n"
               "3 0 obj << /Type /Page /Parent 2 0 R /Rotate " +
               std::to_string(rotate) +
               " >> endobj\n{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}")
        .shared();
}

cos::Document load(const SharedBytes& bytes) {
    auto loaded = cos::Document::load(bytes, std::nullopt, cos::kMaxDecodeLimit);
    EXPECT_TRUE(loaded);
    return loaded ? std::move(*loaded) : cos::Document();
}

DocumentEdit stamp_edit(ByteVector source, annot::Corners rect, std::string label = "Logo") {
    DocumentEdit edit;
    edit.kind = EditKind::AddStamp;
    auto data = std::make_shared<AnnotationEditData>();
    data->artwork =
        ArtworkSource{"logo.png", std::make_shared<const ByteVector>(std::move(source)), 0};
    data->rect = rect;
    data->stamp_label = std::move(label);
    data->stamp_text = "Ann";
    edit.annotation = data;
    return edit;
}

std::array<double, 4> only_stamp_rect(const cos::Document& document) {
    const auto comments = annot::list_comments(document);
    EXPECT_EQ(comments.size(), 1u);
    if (comments.empty()) return {};
    const auto& r = comments[0].rect;
    return {r[0], r[1], r[2], r[3]};
}

// The image XObjects of a document that carry a soft mask.
std::vector<const cos::Stream*> masked_images(const cos::Document& document,
                                              std::vector<cos::SharedObject>& keep) {
    std::vector<const cos::Stream*> out;
    for (std::uint32_t n : document.object_numbers()) {
        cos::SharedObject object = document.get_object(n);
        const cos::Stream* s = object ? object->as_stream() : nullptr;
        if (s != nullptr &&
            s->dict.get_name("Subtype") == std::optional<std::string_view>("Image") &&
            s->dict.get("SMask") != nullptr) {
            keep.push_back(object);
            out.push_back(s);
        }
    }
    return out;
}

TEST(AddStamp, RectangleFollowsPointScaleAndPageRotation) {
    const ByteVector wide = create::test::rgba_png(400, 100, 255);
    const ByteVector small = create::test::rgba_png(50, 20, 255);
    const struct {
        const char* what;
        int rotate;
        const ByteVector& picture;
        annot::Corners target;
        std::array<double, 4> rect;
    } cases[] = {
        {"point, upright page", 0, wide, {{300, 400}, {300, 400}}, {200, 375, 400, 425}},
        {"point, page turned 90", 90, wide, {{300, 400}, {300, 400}}, {275, 300, 325, 500}},
        {"point, small picture", 0, small, {{300, 400}, {300, 400}}, {275, 390, 325, 410}},
        {"rectangle, page turned 90", 90, wide, {{100, 140}, {180, 100}}, {100, 100, 180, 140}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cos::Document document = load(page_turned(c.rotate));
        EditContext context;
        auto done = execute_document_edit(document, stamp_edit(c.picture, c.target), context);
        ASSERT_TRUE(done) << done.error().message();
        const auto rect = only_stamp_rect(document);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(rect[i], c.rect[i], 1e-6) << i;
    }
}

TEST(StampArtwork, PdfIsRecognisedOnlyNearTheStart) {
    const auto pdf_after = [](std::size_t junk) {
        ByteVector bytes(junk, 'x');
        bytes.insert(bytes.end(), {'%', 'P', 'D', 'F', '-', '1'});
        return bytes;
    };
    EXPECT_TRUE(looks_like_pdf(pdf_after(0)));
    EXPECT_TRUE(looks_like_pdf(pdf_after(1019)));
    EXPECT_FALSE(looks_like_pdf(pdf_after(1020)));
    EXPECT_FALSE(looks_like_pdf(ByteVector{'%', 'P', 'D', 'F'}));

    const SharedBytes three = test::three_pages();
    const auto with_junk = [&](std::size_t junk) {
        ByteVector bytes(junk, ' ');
        bytes.insert(bytes.end(), three->begin(), three->end());
        return std::make_shared<const ByteVector>(std::move(bytes));
    };
    cos::Document document = load(page_turned(0));
    auto near = make_stamp_artwork(document, {"art.pdf", with_junk(12), 1});
    ASSERT_TRUE(near) << near.error().message();
    EXPECT_FALSE(near->from_picture);
    EXPECT_DOUBLE_EQ(near->width, 612);

    auto far = make_stamp_artwork(document, {"art.pdf", with_junk(1100), 0});
    ASSERT_FALSE(far);
    EXPECT_EQ(far.error().kind(), EngineError::Kind::ImageImport);
    EXPECT_EQ(far.error().message(), "art.pdf: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image");

    const std::string broken = "%PDF-1.7 nothing else";
    auto unusable = make_stamp_artwork(
        document, {"art.pdf", std::make_shared<const ByteVector>(broken.begin(), broken.end()), 0});
    ASSERT_FALSE(unusable);
    EXPECT_EQ(unusable.error().kind(), EngineError::Kind::CouldNotUse);
    EXPECT_TRUE(unusable.error().message().starts_with("couldn't use art.pdf: "))
        << unusable.error().message();
}

// Pixels of page 1 rendered by mutool at 72 dpi, as RGB rows top to bottom.
struct Rendered {
    std::uint32_t width = 0;
    std::vector<std::uint8_t> rgb;
    std::array<int, 3> at(std::uint32_t x, std::uint32_t y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

Rendered render(const std::vector<std::uint8_t>& pdf) {
    const auto dir = testsupport::fresh_temp_dir("kv_stamp_render");
    {
        std::ofstream out(dir / "in.pdf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(pdf.data()),
                  static_cast<std::streamsize>(pdf.size()));
    }
    const auto png_path = dir / "page.png";
    testsupport::run_command(
        "mutool draw -q -r 72 -c rgb -o " + testsupport::shell_quote(png_path.string()) + " " +
        testsupport::shell_quote((dir / "in.pdf").string()) + " 1 2>/dev/null");
    Rendered result;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, png_path.c_str()) != 0) {
        image.format = PNG_FORMAT_RGB;
        result.width = image.width;
        result.rgb.resize(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr);
    }
    std::filesystem::remove_all(dir);
    return result;
}

bool reddish(std::array<int, 3> p) {
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
}
bool bluish(std::array<int, 3> p) {
    return p[2] > 200 && p[0] < 60 && p[1] < 60;
}

TEST(AddStamp, JpegTurnedByItsOrientationIsPlacedUpright) {
    // Stored 40 wide and 20 high, left half red; orientation 6 turns it a quarter clockwise,
    // so it shows 20 wide and 40 high with red on top.
    create::test::JpegSpec spec = create::test::half_red_half_blue(40, 20);
    spec.exif_orientation = 6;
    DocumentSession session;
    const DocumentId id = test::open_ok(session, page_turned(0));
    auto applied = apply_document_operation(
        session, id, stamp_edit(create::test::make_jpeg(spec), {{100, 100}, {200, 300}}));
    ASSERT_TRUE(applied) << applied.error().message();
    const SharedBytes saved = find_document(session, id)->bytes;

    const cos::Document reloaded = load(saved);
    bool found = false;
    for (std::uint32_t n : reloaded.object_numbers()) {
        const cos::SharedObject object = reloaded.get_object(n);
        const cos::Stream* s = object ? object->as_stream() : nullptr;
        if (s == nullptr || s->dict.get_name("Subtype") != std::optional<std::string_view>("Image"))
            continue;
        found = true;
        EXPECT_EQ(s->dict.get("Width")->as_integer(), 20);
        EXPECT_EQ(s->dict.get("Height")->as_integer(), 40);
        EXPECT_EQ(s->dict.get_name("Filter"), "DCTDecode");
    }
    EXPECT_TRUE(found);

    if (std::system("mutool -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "mutool is missing";
    const Rendered page = render(*saved);
    ASSERT_EQ(page.width, 612u);
    // PDF y 280 (upper part of the stamp) is row 792 - 280 = 512; y 120 is row 672.
    EXPECT_TRUE(reddish(page.at(150, 512)));
    EXPECT_TRUE(bluish(page.at(150, 672)));
}

TEST(JpegUpright, QuarterTurnsExchangeTheDensity) {
    create::test::JpegSpec spec = create::test::half_red_half_blue(16, 8);
    spec.density_unit = 1;
    spec.x_density = 300;
    spec.y_density = 150;
    const ByteVector plain = create::test::make_jpeg(spec);
    EXPECT_FALSE(upright_jpeg(plain));  // no orientation: kept as it is
    spec.exif_orientation = 1;
    EXPECT_FALSE(upright_jpeg(create::test::make_jpeg(spec)));

    const struct {
        int orientation;
        std::uint32_t width, height;
        double x_dpi, y_dpi;
    } cases[] = {
        {3, 16, 8, 300, 150}, {6, 8, 16, 150, 300}, {8, 8, 16, 150, 300}, {2, 16, 8, 300, 150}};
    for (const auto& c : cases) {
        spec.exif_orientation = c.orientation;
        const auto turned = upright_jpeg(create::test::make_jpeg(spec));
        ASSERT_TRUE(turned) << c.orientation;
        auto read = create::read_image_file("t", *turned);
        ASSERT_TRUE(read);
        EXPECT_EQ((*read)[0].width, c.width) << c.orientation;
        EXPECT_EQ((*read)[0].height, c.height) << c.orientation;
        EXPECT_DOUBLE_EQ((*read)[0].x_dpi, c.x_dpi) << c.orientation;
        EXPECT_DOUBLE_EQ((*read)[0].y_dpi, c.y_dpi) << c.orientation;
        EXPECT_EQ(jpeg_exif_orientation(*turned), std::nullopt);
    }
    // Damaged data falls back to the bytes as given.
    ByteVector damaged = create::test::make_jpeg(spec);
    damaged.erase(damaged.begin() + 200, damaged.end());
    EXPECT_FALSE(upright_jpeg(damaged));
}

TEST(AddStamp, TranslucentPngGetsASoftMaskAndSavesCleanly) {
    DocumentSession session;
    const DocumentId id = test::open_ok(session, page_turned(90));
    const SharedBytes before = find_document(session, id)->bytes;
    auto applied = apply_document_operation(
        session, id, stamp_edit(create::test::rgba_png(30, 10, 0), {{300, 400}, {300, 400}}));
    ASSERT_TRUE(applied) << applied.error().message();
    const SharedBytes after = find_document(session, id)->bytes;
    {
        const cos::Document reloaded = load(after);
        std::vector<cos::SharedObject> keep;
        EXPECT_EQ(masked_images(reloaded, keep).size(), 1u);
        EXPECT_EQ(annot::list_comments(reloaded).size(), 1u);
    }
    if (test::have_qpdf()) {
        const auto dir = testsupport::fresh_temp_dir("kv_stamp_qpdf");
        {
            std::ofstream out(dir / "s.pdf", std::ios::binary);
            out.write(reinterpret_cast<const char*>(after->data()),
                      static_cast<std::streamsize>(after->size()));
        }
        const auto check = testsupport::run_command(
            "qpdf --check " + testsupport::shell_quote((dir / "s.pdf").string()) + " 2>&1");
        EXPECT_EQ(check.exit_status, 0) << check.output;
        EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
        std::filesystem::remove_all(dir);
    }

    ASSERT_TRUE(undo_document_edit(session, id));
    EXPECT_EQ(*find_document(session, id)->bytes, *before);
    EXPECT_TRUE(annot::list_comments(*find_document(session, id)->document).empty());
    ASSERT_TRUE(redo_document_edit(session, id));
    EXPECT_EQ(annot::list_comments(load(find_document(session, id)->bytes)).size(), 1u);
    EXPECT_EQ(annot::list_comments(*find_document(session, id)->document).size(), 1u);
}

TEST(EditImage, ReplacingAnImageEmbedsTheNewPicture) {
    const SharedBytes page = testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R
  /Resources << /XObject << /Im0 5 0 R >> >> >> endobj
4 0 obj << /Length {{length}} >> stream
q 50 0 0 50 10 10 cm /Im0 Do Q
endstream endobj
5 0 obj << /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Length {{length}} >> stream
A
endstream endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
                                 .shared();
    DocumentEdit replace;
    replace.kind = EditKind::EditImage;
    replace.image_change = ImageChange::Replace;
    replace.pages = {0};
    replace.objects = {0};
    replace.name = "photo.png";
    replace.other_bytes = std::make_shared<const ByteVector>(create::test::rgba_png(4, 2, 255));
    cos::Document document = load(page);
    EditContext context;
    auto done = execute_document_edit(document, replace, context);
    ASSERT_TRUE(done) << done.error().message();
    const auto objects = edit::page_objects(document, 0);
    ASSERT_TRUE(objects);
    ASSERT_EQ(objects->size(), 1u);
    EXPECT_EQ((*objects)[0].width, 4u);
    EXPECT_EQ((*objects)[0].height, 2u);

    replace.other_bytes = std::make_shared<const ByteVector>(ByteVector{'n', 'o', 'p', 'e'});
    auto refused = execute_document_edit(document, replace, context);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "photo.png: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image");
}

}  // namespace
}  // namespace kv::engine

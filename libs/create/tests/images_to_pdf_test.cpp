#include "create/images_to_pdf.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "cos/save_options.h"
#include "create/tests/image_fixtures.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"

namespace kv::create {
namespace {

using test::ByteVector;

void put16(ByteVector& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
void put32(ByteVector& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// A JPEG of headers only (JFIF density in dots per inch, one RGB frame): embedded undecoded,
// so its size needs no pixels.
ByteVector jpeg_header(std::uint16_t width, std::uint16_t height, std::uint16_t dpi) {
    ByteVector out = {0xFF, 0xD8, 0xFF, 0xE0};
    put16(out, 16);
    out.insert(out.end(), {'J', 'F', 'I', 'F', 0, 1, 2, 1});
    put16(out, dpi);
    put16(out, dpi);
    out.insert(out.end(), {0, 0, 0xFF, 0xC0});
    put16(out, 8);
    out.push_back(8);
    put16(out, height);
    put16(out, width);
    out.push_back(3);
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// A JPEG 2000 file of headers only, without a resolution box.
ByteVector jp2_header(std::uint32_t width, std::uint32_t height) {
    ByteVector ihdr;
    put32(ihdr, height);
    put32(ihdr, width);
    ihdr.insert(ihdr.end(), {0, 3, 7, 7, 0, 0});
    ByteVector out = {0, 0, 0, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
    put32(out, static_cast<std::uint32_t>(ihdr.size() + 16));
    out.insert(out.end(), {'j', 'p', '2', 'h'});
    put32(out, static_cast<std::uint32_t>(ihdr.size() + 8));
    out.insert(out.end(), {'i', 'h', 'd', 'r'});
    out.insert(out.end(), ihdr.begin(), ihdr.end());
    return out;
}

ByteVector grey_png(std::uint32_t width, std::uint32_t height) {
    test::PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colour_type = PNG_COLOR_TYPE_GRAY;
    spec.samples.assign(static_cast<std::size_t>(width) * height, 128);
    return test::make_png(spec);
}

// A grey TIFF of one-row pages, each `widths[i]` pixels wide, at 72 dpi.
ByteVector grey_tiff(const std::vector<std::uint32_t>& widths) {
    const auto dir = testsupport::fresh_temp_dir("images-to-pdf-tiff");
    const std::string path = (dir / "pages.tif").string();
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    for (std::uint32_t width : widths) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
        ByteVector row(width, 90);
        TIFFWriteScanline(tiff, row.data(), 0, 0);
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    ByteVector out = *testsupport::read_file_bytes(path);
    std::filesystem::remove_all(dir);
    return out;
}

const cos::Dictionary& dict_of(const cos::Document& d, const cos::Object& ref) {
    static thread_local std::vector<cos::SharedObject> keep;
    keep.push_back(d.get_object(ref.as_reference()->number));
    return *keep.back()->as_dictionary();
}

std::vector<std::string> keys(const cos::Dictionary& d) {
    std::vector<std::string> out;
    for (const auto& [key, value] : d) out.push_back(key);
    return out;
}

// The root page node's kids.
std::vector<cos::ObjectId> kids(const cos::Document& d) {
    const auto& catalog = dict_of(d, *d.trailer().get("Root"));
    const auto& pages = dict_of(d, *catalog.get("Pages"));
    std::vector<cos::ObjectId> out;
    for (const auto& kid : *pages.get("Kids")->as_array()) out.push_back(*kid.as_reference());
    EXPECT_EQ(pages.get("Count")->as_integer(), static_cast<std::int64_t>(out.size()));
    return out;
}

std::string content_of(const cos::Document& d, cos::ObjectId page) {
    const auto& dict = *d.get_object(page.number)->as_dictionary();
    const auto stream = d.get_object(dict.get("Contents")->as_reference()->number);
    const auto data = stream->as_stream()->decoded_data_default();
    return data ? std::string(data->begin(), data->end()) : std::string();
}

std::pair<double, double> size_of(const cos::Document& d, cos::ObjectId page) {
    const auto& box = *d.get_object(page.number)->as_dictionary()->get("MediaBox")->as_array();
    return {*box[2].as_real(), *box[3].as_real()};
}

std::string info_text(const cos::Document& d, std::string_view key) {
    const auto& info = dict_of(d, *d.trailer().get("Info"));
    return std::string(info.get(key)->as_string()->bytes.begin(),
                       info.get(key)->as_string()->bytes.end());
}

std::vector<ImageInput> one_jpeg() {
    return {{"a.jpg", jpeg_header(30, 20, 72)}};
}

TEST(ImagesToPdf, ResolutionIsCheckedBeforeTheList) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string bad = "image DPI must be finite and between 1 and 1200";
    struct Case {
        std::optional<double> dpi;
        bool empty;
        std::string error;  // empty: accepted
    } cases[] = {
        {1.0, false, ""},          {1200.0, false, ""},
        {0.5, false, bad},         {1200.5, false, bad},
        {inf, false, bad},         {nan, false, bad},
        {-inf, true, bad},         {nan, true, bad},
        {0.5, true, bad},          {std::nullopt, true, "no images"},
        {72.0, true, "no images"},
    };
    for (const auto& c : cases) {
        const auto inputs = c.empty ? std::vector<ImageInput>{} : one_jpeg();
        auto made = images_to_pdf(inputs, c.dpi);
        SCOPED_TRACE(c.dpi ? std::to_string(*c.dpi) : "none");
        if (c.error.empty()) {
            ASSERT_TRUE(made) << made.error().message();
            EXPECT_EQ(kids(*made).size(), 1u);
        } else {
            ASSERT_FALSE(made);
            EXPECT_EQ(made.error().message(), c.error);
        }
    }
}

TEST(ImagesToPdf, PageSizeFollowsResolutionAndCap) {
    struct Case {
        const char* what;
        ByteVector bytes;
        std::optional<double> dpi;
        double w, h;
        std::string content;
    } cases[] = {
        {"300 dpi JPEG", jpeg_header(3000, 2000, 300), std::nullopt, 720, 480,
         "q 720.000 0 0 480.000 0 0 cm /Im0 Do Q\n"},
        {"asked 150 dpi", jpeg_header(3000, 2000, 300), 150.0, 1440, 960,
         "q 1440.000 0 0 960.000 0 0 cm /Im0 Do Q\n"},
        {"PNG without pHYs", grey_png(7, 3), std::nullopt, 7, 3,
         "q 7.000 0 0 3.000 0 0 cm /Im0 Do Q\n"},
        {"very wide", jp2_header(100000, 500), std::nullopt, 14400, 72,
         "q 14400.000 0 0 72.000 0 0 cm /Im0 Do Q\n"},
        {"small stays", jpeg_header(10, 10, 72), std::nullopt, 10, 10,
         "q 10.000 0 0 10.000 0 0 cm /Im0 Do Q\n"},
        {"thirds", jpeg_header(100, 100, 72), 216.0, 100.0 / 3, 100.0 / 3,
         "q 33.333 0 0 33.333 0 0 cm /Im0 Do Q\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ImageInput> inputs{{"pic.jpg", c.bytes}};
        auto made = images_to_pdf(inputs, c.dpi);
        ASSERT_TRUE(made) << made.error().message();
        const auto pages = kids(*made);
        ASSERT_EQ(pages.size(), 1u);
        const auto [w, h] = size_of(*made, pages[0]);
        EXPECT_NEAR(w, c.w, 1e-9);
        EXPECT_NEAR(h, c.h, 1e-9);
        EXPECT_EQ(content_of(*made, pages[0]), c.content);
        const auto& page = *made->get_object(pages[0].number)->as_dictionary();
        EXPECT_EQ(keys(page), (std::vector<std::string>{"Type", "Parent", "MediaBox", "Resources",
                                                        "Contents"}));
        const auto& box = *page.get("MediaBox")->as_array();
        EXPECT_EQ(box[0].as_integer(), 0);
        EXPECT_EQ(box[1].as_integer(), 0);
        const auto stream = made->get_object(page.get("Contents")->as_reference()->number);
        EXPECT_EQ(keys(stream->as_stream()->dict), std::vector<std::string>{"Filter"});
    }
}

TEST(ImagesToPdf, EveryTiffPageAndLaterFilesInOrder) {
    std::vector<ImageInput> inputs{{"scan.tif", grey_tiff({11, 12, 13})},
                                   {"photo.jpg", jpeg_header(14, 5, 72)}};
    auto made = images_to_pdf(inputs, std::nullopt);
    ASSERT_TRUE(made) << made.error().message();
    const auto pages = kids(*made);
    ASSERT_EQ(pages.size(), 4u);
    std::vector<std::uint32_t> images;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_DOUBLE_EQ(size_of(*made, pages[i]).first, 11.0 + static_cast<double>(i));
        const auto& page = *made->get_object(pages[i].number)->as_dictionary();
        const auto* resources = page.get("Resources")->as_dictionary();
        EXPECT_EQ(keys(*resources), std::vector<std::string>{"XObject"});
        const auto* xobjects = resources->get("XObject")->as_dictionary();
        EXPECT_EQ(keys(*xobjects), std::vector<std::string>{"Im0"});
        images.push_back(xobjects->get("Im0")->as_reference()->number);
    }
    std::sort(images.begin(), images.end());
    EXPECT_EQ(std::unique(images.begin(), images.end()), images.end());
    EXPECT_EQ(info_text(*made, "Title"), "scan");
}

TEST(ImagesToPdf, AnUnreadableInputStopsEverything) {
    std::vector<ImageInput> inputs{{"a.jpg", jpeg_header(4, 4, 72)},
                                   {"notes.txt", {'h', 'e', 'l', 'l', 'o'}},
                                   {"c.jpg", {0xFF}}};
    auto made = images_to_pdf(inputs, std::nullopt);
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().message(),
              "notes.txt: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image");
}

TEST(ImagesToPdf, TitleComesFromTheFirstName) {
    struct Case {
        std::string name;
        std::string stored;
    } cases[] = {
        {"scan.2024.png", "scan.2024"},
        {"README", "README"},
        {".png", ""},
        {"\xC3\xA9t\xC3\xA9.jpg", std::string("\xFE\xFF\x00\xE9\x00t\x00\xE9", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ImageInput> inputs{{c.name, jpeg_header(4, 4, 72)},
                                       {"second.jpg", jpeg_header(4, 4, 72)}};
        auto made = images_to_pdf(inputs, std::nullopt);
        ASSERT_TRUE(made);
        EXPECT_EQ(info_text(*made, "Title"), c.stored);
        EXPECT_EQ(info_text(*made, "Producer"), "Kelvora PDF");
        EXPECT_EQ(keys(dict_of(*made, *made->trailer().get("Info"))),
                  (std::vector<std::string>{"Title", "Producer"}));
    }
}

TEST(AppendPage, NeedsAPageTreeAndWritesContentOnlyWhenGiven) {
    cos::Document no_root;
    const auto before = no_root.next_object_number();
    auto failed = append_page(no_root, 10, 10, {}, std::nullopt);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "the new document has no page tree");
    EXPECT_EQ(no_root.next_object_number(), before);

    cos::Document no_pages;
    cos::Dictionary catalog;
    catalog.set("Type", cos::Object::name("Catalog"));
    no_pages.set_trailer_entry("Root", cos::Object::reference(no_pages.add_object(catalog)));
    const auto count = no_pages.next_object_number();
    EXPECT_FALSE(append_page(no_pages, 10, 10, {}, std::nullopt));
    EXPECT_EQ(no_pages.next_object_number(), count);

    cos::Document blank = cos::Document::create();
    auto page = append_page(blank, 612, 792, {}, std::nullopt);
    ASSERT_TRUE(page);
    EXPECT_EQ(keys(*blank.get_object(page->number)->as_dictionary()),
              (std::vector<std::string>{"Type", "Parent", "MediaBox", "Resources"}));
    EXPECT_EQ(page->number + 1, blank.next_object_number());
    EXPECT_EQ(kids(blank), std::vector<cos::ObjectId>{*page});
}

TEST(ImagesToPdf, SavedDocumentPassesQpdfAndShowsPageSizes) {
    test::JpegSpec photo;
    photo.width = 288;
    photo.height = 144;
    photo.pixels.assign(288u * 144u * 3u, 120);
    photo.density_unit = 1;
    photo.x_density = 144;
    photo.y_density = 144;
    std::vector<ImageInput> inputs{{"photo.jpg", test::make_jpeg(photo)},
                                   {"chart.png", test::rgba_png(50, 30, 0)}};
    auto made = images_to_pdf(inputs, std::nullopt);
    ASSERT_TRUE(made) << made.error().message();
    auto bytes = made->save(cos::SaveOptions{});
    ASSERT_TRUE(bytes);
    const auto dir = testsupport::fresh_temp_dir("images-to-pdf");
    const auto path = dir / "made.pdf";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes->data(), 1, bytes->size(), f);
        std::fclose(f);
    }
    const std::string quoted = testsupport::shell_quote(path.string());
    const auto check = testsupport::run_command("qpdf --check " + quoted + " 2>&1");
    EXPECT_EQ(check.exit_status, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
        << check.output;
    const std::string info = testsupport::command_output("pdfinfo -f 1 -l 2 " + quoted);
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    1 size:  144 x 72 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  50 x 30 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           photo\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Producer:        Kelvora PDF\n"), std::string::npos) << info;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kv::create

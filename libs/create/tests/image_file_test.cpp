#include "create/image_file.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "create/decoded_images.h"
#include "create/image_headers.h"
#include "create/tests/image_fixtures.h"

namespace kv::create {
namespace {

using test::ByteVector;

std::vector<std::string> keys(const cos::Dictionary& d) {
    std::vector<std::string> out;
    for (const auto& [key, value] : d) out.push_back(key);
    return out;
}

// A JPEG from SOI and the given segments (marker, payload), then EOI.
ByteVector jpeg_of(const std::vector<std::pair<std::uint8_t, ByteVector>>& segments) {
    ByteVector out = {0xFF, 0xD8};
    for (const auto& [marker, payload] : segments) {
        out.push_back(0xFF);
        out.push_back(marker);
        const std::size_t length = payload.size() + 2;
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), payload.begin(), payload.end());
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

ByteVector frame(std::uint16_t width, std::uint16_t height, std::uint8_t components) {
    return {8,
            static_cast<std::uint8_t>(height >> 8),
            static_cast<std::uint8_t>(height),
            static_cast<std::uint8_t>(width >> 8),
            static_cast<std::uint8_t>(width),
            components};
}

ByteVector jfif(std::uint8_t unit, std::uint16_t x, std::uint16_t y) {
    return {'J',
            'F',
            'I',
            'F',
            0,
            1,
            2,
            unit,
            static_cast<std::uint8_t>(x >> 8),
            static_cast<std::uint8_t>(x),
            static_cast<std::uint8_t>(y >> 8),
            static_cast<std::uint8_t>(y),
            0,
            0};
}

std::string failure(const ByteVector& bytes) {
    auto read = read_image_file("pic", bytes);
    return read ? "ok" : read.error().message();
}

TEST(ImageFile, RecognitionAndHeaderFailures) {
    const std::string unsupported = "pic: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image";
    ByteVector two_frames_sos_first = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9};
    ByteVector j2k = {0xFF, 0x4F, 0xFF, 0x51, 0, 0x29, 0, 0,  0, 0, 0, 10,
                      0,    0,    0,    10,   0, 0,    0, 10, 0, 0, 0, 0};
    const struct {
        const char* what;
        ByteVector bytes;
        std::string message;
    } cases[] = {
        {"one byte", {0xFF}, unsupported},
        {"short JPEG", {0xFF, 0xD8, 0xFF}, "pic: not a JPEG file"},
        {"GIF8 alone", {'G', 'I', 'F', '8'}, unsupported},
        {"ends after FF", {0xFF, 0xD8, 0x00, 0xFF}, "pic: truncated JPEG marker"},
        {"one length byte", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}, "pic: truncated JPEG segment length"},
        {"length 1", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01}, "pic: invalid JPEG segment length"},
        {"length 0", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00}, "pic: invalid JPEG segment length"},
        {"segment past end",
         {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x00},
         "pic: truncated JPEG segment"},
        {"scan before frame", two_frames_sos_first, "pic: no image size"},
        {"height 0", jpeg_of({{0xC0, frame(16, 0, 3)}}), "pic: no image size"},
        {"short frame", jpeg_of({{0xC0, {8, 0, 1}}}), "pic: bad frame header"},
        {"two components", jpeg_of({{0xC0, frame(16, 16, 2)}}),
         "pic: 2 colour components are not supported"},
        {"codestream XOsiz = Xsiz", j2k, "pic: a damaged JPEG 2000 codestream"},
    };
    for (const auto& c : cases) EXPECT_EQ(failure(c.bytes), c.message) << c.what;

    // "BM" goes to the BMP decoder however short: its own text comes back.
    const std::string bmp = failure({'B', 'M'});
    EXPECT_TRUE(bmp.starts_with("pic: ")) << bmp;
    EXPECT_NE(bmp, unsupported);
}

TEST(ImageFile, JpegHeaderGivesSizeSpaceAndResolution) {
    auto two = read_image_file("a", jpeg_of({{0xC0, frame(40, 30, 3)}, {0xC2, frame(7, 7, 1)}}));
    ASSERT_TRUE(two);
    EXPECT_EQ((*two)[0].width, 40u);
    EXPECT_EQ((*two)[0].height, 30u);
    EXPECT_EQ(keys((*two)[0].dictionary),
              (std::vector<std::string>{"ColorSpace", "BitsPerComponent", "Filter"}));

    auto adobe = read_image_file(
        "a", jpeg_of({{0xEE, {'A', 'd', 'o', 'b', 'e', 0}}, {0xC0, frame(4, 4, 4)}}));
    ASSERT_TRUE(adobe);
    EXPECT_EQ(keys((*adobe)[0].dictionary).front(), "Decode");
    EXPECT_EQ((*adobe)[0].dictionary.get_name("ColorSpace"), "DeviceCMYK");
    auto plain_cmyk = read_image_file("a", jpeg_of({{0xC0, frame(4, 4, 4)}}));
    ASSERT_TRUE(plain_cmyk);
    EXPECT_EQ((*plain_cmyk)[0].dictionary.get("Decode"), nullptr);

    const struct {
        ByteVector segment;
        double x, y;
    } densities[] = {{jfif(1, 300, 150), 300, 150},
                     {jfif(2, 118, 118), 299.72, 299.72},
                     {jfif(0, 300, 300), 72, 72},
                     {jfif(1, 0, 300), 72, 72}};
    for (const auto& d : densities) {
        auto read = read_image_file("a", jpeg_of({{0xE0, d.segment}, {0xC0, frame(4, 4, 1)}}));
        ASSERT_TRUE(read);
        EXPECT_NEAR((*read)[0].x_dpi, d.x, 1e-9);
        EXPECT_NEAR((*read)[0].y_dpi, d.y, 1e-9);
    }
}

TEST(ImageFile, IccChunksAssembleOnlyWhenComplete) {
    const ByteVector a = {1, 1};
    const ByteVector b = {2};
    EXPECT_EQ(assemble_icc_profile({{2, 2, b}, {1, 2, a}}), (ByteVector{1, 1, 2}));
    EXPECT_EQ(assemble_icc_profile({{1, 2, a}, {3, 2, b}}), std::nullopt);
    EXPECT_EQ(assemble_icc_profile({{1, 2, a}}), std::nullopt);
    EXPECT_EQ(assemble_icc_profile({}), std::nullopt);
}

ByteVector jp2_with(std::uint32_t width, std::uint32_t height, ByteVector res) {
    auto box = [](const char* type, const ByteVector& payload) {
        ByteVector out;
        const std::uint32_t length = static_cast<std::uint32_t>(payload.size() + 8);
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(length >> s));
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), payload.begin(), payload.end());
        return out;
    };
    ByteVector ihdr;
    for (std::uint32_t v : {height, width})
        for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> s));
    ihdr.insert(ihdr.end(), {0, 3, 7, 7, 0, 0});
    ByteVector header = box("ihdr", ihdr);
    if (!res.empty()) {
        const ByteVector r = box("res ", box("resd", res));
        header.insert(header.end(), r.begin(), r.end());
    }
    ByteVector out = {0, 0, 0, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
    const ByteVector h = box("jp2h", header);
    out.insert(out.end(), h.begin(), h.end());
    return out;
}

TEST(ImageFile, Jpeg2000SizesAndResolution) {
    EXPECT_EQ(failure(jp2_with(100001, 5, {})), "pic: unusual JPEG 2000 image size");
    auto widest = read_image_file("pic", jp2_with(100000, 5, {}));
    ASSERT_TRUE(widest);
    EXPECT_EQ(keys((*widest)[0].dictionary), (std::vector<std::string>{"Filter"}));
    // 3937 pixels per metre down (100 dpi), 1 per metre across (below 1 dpi): 72 by 72.
    auto low = read_image_file("pic", jp2_with(10, 5, {0x0F, 0x61, 0, 1, 0, 1, 0, 1, 0, 0}));
    ASSERT_TRUE(low);
    EXPECT_EQ((*low)[0].x_dpi, 72);
    EXPECT_EQ((*low)[0].y_dpi, 72);
    auto both = read_image_file("pic", jp2_with(10, 5, {0x0F, 0x61, 0, 1, 0x0F, 0x61, 0, 1, 0, 0}));
    ASSERT_TRUE(both);
    EXPECT_NEAR((*both)[0].x_dpi, 99.9998, 1e-3);
}

ByteVector fake_profile(const char* space) {
    ByteVector p(132, 0);
    std::memcpy(p.data() + 16, space, 4);
    std::memcpy(p.data() + 36, "acsp", 4);
    return p;
}

TEST(ImageFile, WritingSharesProfilesAndChecksThem) {
    cos::Document document;
    IccProfileCache cache;
    auto image_with = [&](const char* space, ByteVector profile) {
        PreparedImage image = image_from_rgba(ByteVector{10, 20, 30, 255}, 1, 1, 72, 72);
        image.icc_profile = std::move(profile);
        (void)space;
        return add_image_xobject(document, std::move(image), cache);
    };
    const cos::ObjectId first = image_with("RGB ", fake_profile("RGB "));
    const cos::ObjectId second = image_with("RGB ", fake_profile("RGB "));
    ASSERT_EQ(cache.entries.size(), 1u);
    auto space_of = [&](cos::ObjectId id) {
        return document.get_object(id.number)->as_stream()->dict.get("ColorSpace")->clone();
    };
    EXPECT_EQ(space_of(first), space_of(second));
    EXPECT_NE(space_of(first).as_array(), nullptr);

    ByteVector no_acsp = fake_profile("RGB ");
    no_acsp[36] = 'x';
    EXPECT_EQ(document.get_object(image_with("RGB ", no_acsp).number)
                  ->as_stream()
                  ->dict.get_name("ColorSpace"),
              "DeviceRGB");
    EXPECT_EQ(document.get_object(image_with("RGB ", fake_profile("GRAY")).number)
                  ->as_stream()
                  ->dict.get_name("ColorSpace"),
              "DeviceRGB");
    EXPECT_EQ(cache.entries.size(), 1u);

    const cos::ObjectId jpeg = add_image_xobject(
        document, std::move((*read_image_file("j", jpeg_of({{0xC0, frame(4, 4, 3)}})))[0]), cache);
    EXPECT_EQ(keys(document.get_object(jpeg.number)->as_stream()->dict),
              (std::vector<std::string>{"ColorSpace", "BitsPerComponent", "Filter", "Type",
                                        "Subtype", "Width", "Height"}));
}

PreparedImage png_image(const test::PngSpec& spec) {
    auto read = read_image_file("p.png", test::make_png(spec));
    EXPECT_TRUE(read) << read.error().message();
    return read ? std::move((*read)[0]) : PreparedImage{};
}

TEST(DecodedImages, PngTransparencyDepthAndResolution) {
    auto opaque = read_image_file("p", test::rgba_png(3, 2, 255));
    ASSERT_TRUE(opaque);
    EXPECT_FALSE((*opaque)[0].soft_mask);
    EXPECT_EQ((*opaque)[0].data.size(), 18u);
    auto almost = read_image_file("p", test::rgba_png(3, 2, 254));
    ASSERT_TRUE(almost);
    ASSERT_TRUE((*almost)[0].soft_mask);
    EXPECT_EQ((*almost)[0].soft_mask->data, (ByteVector{254, 255, 255, 255, 255, 255}));
    EXPECT_EQ(keys((*almost)[0].soft_mask->dictionary),
              (std::vector<std::string>{"Type", "Subtype", "Width", "Height", "ColorSpace",
                                        "BitsPerComponent"}));

    test::PngSpec wide;
    wide.width = 2;
    wide.colour_type = PNG_COLOR_TYPE_GRAY;
    wide.bit_depth = 16;
    wide.samples = {0x34, 0x12, 0xCD, 0xAB};  // 0x1234, 0xABCD little-endian
    const PreparedImage sixteen = png_image(wide);
    EXPECT_EQ(sixteen.data, (ByteVector{0x12, 0xAB}));
    EXPECT_EQ(sixteen.dictionary.get_name("ColorSpace"), "DeviceGray");

    test::PngSpec palette;
    palette.width = 2;
    palette.colour_type = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{255, 0, 0}, {0, 0, 255}};
    palette.transparency = {0, 255};
    palette.samples = {0, 1};
    const PreparedImage indexed = png_image(palette);
    EXPECT_EQ(indexed.dictionary.get_name("ColorSpace"), "DeviceRGB");
    ASSERT_TRUE(indexed.soft_mask);
    EXPECT_EQ(indexed.soft_mask->data, (ByteVector{0, 255}));

    test::PngSpec dense = wide;
    dense.phys = std::make_pair(2835u, PNG_RESOLUTION_METER);
    EXPECT_NEAR(png_image(dense).x_dpi, 72.009, 1e-9);
    dense.phys = std::make_pair(2835u, PNG_RESOLUTION_UNKNOWN);
    EXPECT_EQ(png_image(dense).x_dpi, 72);

    ByteVector broken = test::rgba_png(3, 2, 255);
    broken.erase(broken.end() - 30, broken.end());
    EXPECT_FALSE(read_image_file("p", broken));
}

struct TiffPage {
    std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    std::uint16_t samples = 1;
    std::uint16_t bits = 8;
    std::uint16_t extra = 0;
    ByteVector data;  // one row
    std::optional<float> x_resolution;
    std::uint16_t unit = RESUNIT_INCH;
};

ByteVector make_tiff(const std::vector<TiffPage>& pages) {
    const std::string path = "create_test_fixture.tif";
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    for (const TiffPage& page : pages) {
        const std::uint32_t width =
            page.bits == 1
                ? 8
                : static_cast<std::uint32_t>(page.data.size() / page.samples / (page.bits / 8));
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, page.bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, page.samples);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, page.photometric);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
        if (page.extra) {
            std::uint16_t kind = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
        }
        if (page.photometric == PHOTOMETRIC_PALETTE) {
            std::vector<std::uint16_t> map(256, 0);
            TIFFSetField(tiff, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
        }
        if (page.x_resolution) {
            TIFFSetField(tiff, TIFFTAG_XRESOLUTION, *page.x_resolution);
            TIFFSetField(tiff, TIFFTAG_YRESOLUTION, *page.x_resolution);
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, page.unit);
        }
        ByteVector row = page.data;
        TIFFWriteScanline(tiff, row.data(), 0, 0);
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ByteVector out;
    int c = 0;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
    std::filesystem::remove(path);
    return out;
}

TEST(DecodedImages, TiffPagesDepthsAndResolution) {
    const TiffPage grey{PHOTOMETRIC_MINISBLACK, 1, 8, 0, {1, 2, 3}, {}, RESUNIT_INCH};
    auto three = read_image_file("t", make_tiff({grey, grey, grey}));
    ASSERT_TRUE(three) << three.error().message();
    EXPECT_EQ(three->size(), 3u);
    EXPECT_EQ((*three)[2].data, (ByteVector{1, 2, 3}));

    const TiffPage palette{PHOTOMETRIC_PALETTE, 1, 8, 0, {0, 1}, {}, RESUNIT_INCH};
    EXPECT_EQ(failure(make_tiff({grey, palette})),
              "pic: Palette(8) TIFF images aren't supported yet");

    TiffPage centimetres = grey;
    centimetres.x_resolution = 118;
    centimetres.unit = RESUNIT_CENTIMETER;
    auto cm = read_image_file("t", make_tiff({centimetres}));
    ASSERT_TRUE(cm);
    EXPECT_NEAR((*cm)[0].x_dpi, 299.72, 1e-4);
    TiffPage zero = grey;
    zero.x_resolution = 0;
    auto zero_read = read_image_file("t", make_tiff({zero}));
    ASSERT_TRUE(zero_read);
    EXPECT_EQ((*zero_read)[0].x_dpi, 72);

    const TiffPage bilevel{PHOTOMETRIC_MINISBLACK, 1, 1, 0, {0xA5}, {}, RESUNIT_INCH};
    auto one_bit = read_image_file("t", make_tiff({bilevel}));
    ASSERT_TRUE(one_bit);
    EXPECT_EQ((*one_bit)[0].dictionary.get("BitsPerComponent")->as_integer(), 1);
    EXPECT_EQ((*one_bit)[0].data, (ByteVector{0xA5}));

    const TiffPage rgb16{PHOTOMETRIC_RGB, 3, 16, 0, {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A}, {},
                         RESUNIT_INCH};
    auto wide = read_image_file("t", make_tiff({rgb16}));
    ASSERT_TRUE(wide);
    EXPECT_EQ((*wide)[0].data, (ByteVector{0x12, 0x56, 0x9A}));

    const TiffPage grey_alpha{PHOTOMETRIC_MINISBLACK, 2, 8, 1, {7, 255, 9, 255}, {}, RESUNIT_INCH};
    auto opaque = read_image_file("t", make_tiff({grey_alpha}));
    ASSERT_TRUE(opaque);
    EXPECT_EQ((*opaque)[0].dictionary.get_name("ColorSpace"), "DeviceGray");
    EXPECT_EQ((*opaque)[0].data, (ByteVector{7, 9}));
    EXPECT_FALSE((*opaque)[0].soft_mask);
}

// A 20 x 3 RGB picture written in tiles of 16 x 16, or in separate colour planes.
ByteVector rgb_tiff(bool tiled, ByteVector& expected) {
    const std::uint32_t width = 20, height = 3;
    expected.clear();
    for (std::uint32_t i = 0; i < width * height * 3; ++i)
        expected.push_back(static_cast<std::uint8_t>(i * 7));
    const std::string path = "create_test_layout.tif";
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    if (tiled) {
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
        for (std::uint32_t tx = 0; tx < width; tx += 16) {
            ByteVector tile(16 * 16 * 3, 0);
            for (std::uint32_t y = 0; y < height; ++y)
                for (std::uint32_t x = tx; x < std::min(width, tx + 16); ++x)
                    for (int c = 0; c < 3; ++c)
                        tile[(y * 16 + (x - tx)) * 3 + c] = expected[(y * width + x) * 3 + c];
            TIFFWriteTile(tiff, tile.data(), tx, 0, 0, 0);
        }
    } else {
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
        for (std::uint16_t c = 0; c < 3; ++c) {
            for (std::uint32_t y = 0; y < height; ++y) {
                ByteVector row(width);
                for (std::uint32_t x = 0; x < width; ++x)
                    row[x] = expected[(y * width + x) * 3 + c];
                TIFFWriteScanline(tiff, row.data(), y, c);
            }
        }
    }
    TIFFClose(tiff);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ByteVector out;
    int ch = 0;
    while ((ch = std::fgetc(f)) != EOF) out.push_back(static_cast<std::uint8_t>(ch));
    std::fclose(f);
    std::filesystem::remove(path);
    return out;
}

TEST(DecodedImages, TiledAndPlanarTiffsGiveInterleavedRows) {
    for (bool tiled : {true, false}) {
        ByteVector expected;
        auto read = read_image_file("t", rgb_tiff(tiled, expected));
        ASSERT_TRUE(read) << read.error().message();
        EXPECT_EQ((*read)[0].data, expected) << (tiled ? "tiled" : "planes");
    }
}

int gif_write(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<ByteVector*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

ByteVector grey_gif() {
    ByteVector out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gif_write, &error);
    GifColorType colours[2] = {{10, 10, 10}, {200, 200, 200}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    EGifPutScreenDesc(gif, 2, 1, 1, 0, map);
    EGifPutImageDesc(gif, 0, 0, 2, 1, false, nullptr);
    GifPixelType line[2] = {0, 1};
    EGifPutLine(gif, line, 2);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

TEST(DecodedImages, GreyGifAndBmpBecomeOneComponent) {
    // A 2 x 1 24-bit BMP, bottom-up rows padded to 4 bytes.
    ByteVector bmp = {'B', 'M', 62, 0, 0, 0, 0,    0,    0,  0,  54,   0,    0,  0, 40, 0,
                      0,   0,   2,  0, 0, 0, 1,    0,    0,  0,  1,    0,    24, 0, 0,  0,
                      0,   0,   8,  0, 0, 0, 0x13, 0x0B, 0,  0,  0x13, 0x0B, 0,  0, 0,  0,
                      0,   0,   0,  0, 0, 0, 50,   50,   50, 90, 90,   90,   0,  0};
    for (const ByteVector& file : {bmp, grey_gif()}) {
        auto read = read_image_file("g", file);
        ASSERT_TRUE(read) << read.error().message();
        EXPECT_EQ((*read)[0].dictionary.get_name("ColorSpace"), "DeviceGray");
        EXPECT_EQ((*read)[0].data.size(), 2u);
        EXPECT_FALSE((*read)[0].soft_mask);
    }
}

TEST(ImageFile, PlacementSizeFollowsResolution) {
    cos::Document document;
    auto placed = image_xobject_from_file(
        document, "p", jpeg_of({{0xE0, jfif(1, 144, 144)}, {0xC0, frame(288, 144, 3)}}));
    ASSERT_TRUE(placed);
    EXPECT_DOUBLE_EQ(placed->width, 144);
    EXPECT_DOUBLE_EQ(placed->height, 72);
}

}  // namespace
}  // namespace kv::create

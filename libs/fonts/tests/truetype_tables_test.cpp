#include "fonts/truetype_tables.h"

#include <gtest/gtest.h>

#include "font_fixtures.h"
#include "fonts/sfnt.h"

namespace fonts {
namespace {

using testing::error_of;

using Bytes = std::vector<std::uint8_t>;

struct Record {
    const char* tag;
    std::uint32_t offset;
    std::uint32_t length;
};

// A file with the given directory records, padded with zeros to `size` bytes.
Bytes directory_file(const std::vector<Record>& records, std::size_t size,
                     std::uint16_t count_override = 0) {
    Bytes b;
    put_u32(b, 0x00010000);
    put_u16(b, count_override ? count_override : static_cast<std::uint32_t>(records.size()));
    put_u16(b, 0), put_u16(b, 0), put_u16(b, 0);
    for (const auto& r : records) {
        b.insert(b.end(), r.tag, r.tag + 4);
        put_u32(b, 0), put_u32(b, r.offset), put_u32(b, r.length);
    }
    b.resize(size, 0);
    return b;
}

TEST(TrueTypeDirectory, RefusedContainersAndBudgets) {
    struct Case {
        const char* what;
        Bytes file;
        const char* error;
    } cases[] = {
        {"OTTO", {'O', 'T', 'T', 'O', 0, 1, 0, 0, 0, 0, 0, 0}, "unsupported font container"},
        {"too short", {0, 1, 0}, "unsupported font container"},
        {"header only", {0, 1, 0, 0, 0}, "truncated font"},
        {"no tables", directory_file({}, 64), "font table budget"},
        {"257 tables", directory_file({}, 64, 257), "font table budget"},
        {"tag cut off", directory_file({{"abcd", 40, 0}}, 14), "truncated font directory"},
        {"length cut off", directory_file({{"abcd", 40, 0}}, 20), "truncated font"},
        {"past the end", directory_file({{"abcd", 28, 40}}, 60), "font table range"},
        {"sharing a byte", directory_file({{"aaaa", 44, 8}, {"bbbb", 51, 8}}, 80),
         "overlapping font tables"},
        {"inside directory", directory_file({{"aaaa", 20, 0}}, 40), "invalid font directory"},
        {"repeated tag", directory_file({{"aaaa", 44, 4}, {"aaaa", 48, 4}}, 60),
         "invalid font directory"},
    };
    for (const auto& c : cases) {
        auto r = read_table_directory(c.file);
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(error_of(r), c.error) << c.what;
    }
}

TEST(TrueTypeDirectory, AcceptedLayouts) {
    auto touching = read_table_directory(directory_file({{"bbbb", 44, 4}, {"aaaa", 48, 4}}, 60));
    ASSERT_TRUE(touching);
    EXPECT_EQ(touching->begin()->first, table_tag("aaaa"));
    auto empty_pair = read_table_directory(directory_file({{"aaaa", 50, 0}, {"bbbb", 50, 0}}, 60));
    ASSERT_TRUE(empty_pair);
    EXPECT_TRUE(empty_pair->at(table_tag("bbbb")).empty());

    auto max_tables = Bytes();
    {
        std::vector<Record> records;
        static char tags[256][5];
        for (int i = 0; i < 256; ++i) {
            tags[i][0] = 't', tags[i][1] = char('0' + i / 100),
            tags[i][2] = char('0' + i / 10 % 10);
            tags[i][3] = char('0' + i % 10), tags[i][4] = 0;
            records.push_back({tags[i], 12 + 16 * 256u, 0});
        }
        max_tables = directory_file(records, 12 + 16 * 256 + 4);
    }
    EXPECT_TRUE(read_table_directory(max_tables));

    Bytes biggest = directory_file({{"aaaa", 28, 16}}, kMaxTrueTypeBytes);
    EXPECT_TRUE(read_table_directory(biggest));
    biggest.push_back(0);
    EXPECT_EQ(error_of(read_table_directory(biggest)), "unsupported font container");
}

TEST(TrueTypeDirectory, ShortLocaOffsetsAreDoubled) {
    FontTables t;
    t[table_tag("maxp")] = {0, 0, 0, 0, 0, 3};
    Bytes head(54, 0);
    t[table_tag("head")] = head;
    t[table_tag("loca")] = {0, 0, 0, 0x10, 0, 0x18, 0, 0x18};
    t[table_tag("glyf")] = Bytes(64, 7);
    auto g1 = glyph_data(t, 1);
    ASSERT_TRUE(g1);
    EXPECT_EQ(g1->size(), 16u);
    EXPECT_TRUE(glyph_data(t, 2)->empty());
    EXPECT_EQ(error_of(glyph_data(t, 3)), "glyph outside font");
    t[table_tag("head")][51] = 2;
    EXPECT_EQ(error_of(glyph_data(t, 1)), "invalid loca format");
    t[table_tag("head")][51] = 0;
    t[table_tag("glyf")].resize(40);
    EXPECT_EQ(error_of(glyph_data(t, 1)), "invalid glyph range");
    t.erase(table_tag("loca"));
    EXPECT_EQ(error_of(glyph_data(t, 1)), "missing TrueType table");
}

TEST(TrueTypeWriter, DirectoryFieldsAndChecksums) {
    struct Case {
        int tables;
        std::uint16_t search_range, selector, range_shift;
    } cases[] = {{1, 16, 0, 0}, {10, 128, 3, 32}, {16, 256, 4, 0}};
    for (const auto& c : cases) {
        FontTables t;
        t[table_tag("head")] = Bytes(54, 0x11);
        for (int i = 1; i < c.tables; ++i)
            t[table_tag(std::string("x00") + char('a' + i))] = Bytes(i, std::uint8_t(i));
        auto file = write_font_file(t);
        ASSERT_TRUE(file);
        const Bytes& f = *file;
        EXPECT_EQ((f[6] << 8) | f[7], c.search_range);
        EXPECT_EQ((f[8] << 8) | f[9], c.selector);
        EXPECT_EQ((f[10] << 8) | f[11], c.range_shift);
        EXPECT_EQ(table_checksum(f), 0xB1B0AFBAu);
        EXPECT_EQ(f.size() % 4, 0u);
        auto back = read_table_directory(f);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->size(), t.size());
        // The head record's checksum is that of head with a zero adjustment.
        const std::size_t rec = fonts::testing::table_entry(f, "head");
        const std::uint32_t stored =
            (f[rec + 4] << 24) | (f[rec + 5] << 16) | (f[rec + 6] << 8) | f[rec + 7];
        EXPECT_EQ(stored, table_checksum(t.at(table_tag("head"))));
    }
    FontTables no_head;
    no_head[table_tag("glyf")] = {};
    EXPECT_EQ(error_of(write_font_file(no_head)), "head range");
}

TEST(TrueTypeValidation, RealAndAlteredFonts) {
    const Bytes font = fonts::testing::read_font("LiberationSans-Regular.ttf");
    if (font.empty()) GTEST_SKIP() << "font data not installed";
    auto ok = validate_truetype(font);
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_GT(*ok, 1000);

    const std::size_t os2 = fonts::testing::table_offset(font, "OS/2");
    struct Case {
        std::uint16_t fs_type;
        bool accepted;
    } cases[] = {{0x0000, true},  {0x0008, true},  {0x000C, true},  {0x0004, false},
                 {0x0002, false}, {0x0100, false}, {0x0200, false}, {0x0108, false}};
    for (const auto& c : cases) {
        Bytes f = font;
        fonts::testing::set_u16(f, os2 + 8, c.fs_type);
        auto r = validate_truetype(f);
        EXPECT_EQ(bool(r), c.accepted) << c.fs_type;
        if (!c.accepted) {
            EXPECT_EQ(error_of(r), "font embedding restrictions");
        }
    }
    Bytes variable = font;
    fonts::testing::rename_table(variable, "post", "gvar");
    EXPECT_EQ(error_of(validate_truetype(variable)), "variable or non-glyf font");
    Bytes no_glyf = font;
    fonts::testing::rename_table(no_glyf, "glyf", "glyF");
    EXPECT_EQ(error_of(validate_truetype(no_glyf)), "missing TrueType table");
}

}  // namespace
}  // namespace fonts

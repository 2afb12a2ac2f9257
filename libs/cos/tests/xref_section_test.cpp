#include <gtest/gtest.h>

#include <string>

#include "cos/document.h"
#include "cos/document_internal.h"

namespace kv::cos {
namespace {

struct Read {
    tl::expected<XrefSectionResult, CosError> result;
    XrefIndex entries;
    std::vector<std::uint32_t> displaced;
};

Read read_text(const std::string& text, std::uint64_t offset = 0) {
    Read r{tl::unexpected(CosError::not_pdf()), {}, {}};
    auto bytes = std::make_shared<const Bytes>(text.begin(), text.end());
    r.result = read_xref_section(bytes, kMaxDecodeLimit, offset, r.entries, r.displaced);
    return r;
}

// A cross-reference stream with raw (unfiltered) rows.
std::string xref_stream(const std::string& dict_entries, const Bytes& rows) {
    std::string text = "7 0 obj << /Type /XRef " + dict_entries + " /Length " +
                       std::to_string(rows.size()) + " >> stream\n";
    text.append(rows.begin(), rows.end());
    return text + "\nendstream endobj";
}

TEST(XrefTable, ReadsEntriesAndTrailerWhateverTheSpacing) {
    const std::string layouts[] = {
        "xref\n0 3\n0000000000 65535 f\r\n0000000017 00000 n\r\n0000000081 00000 n\r\ntrailer << "
        "/Size 3 >>",
        "xref 0 3 0000000000 65535 f 0000000017 00000 n 0000000081 00000 n trailer << /Size 3 >>",
        "xref\n0 3\n0000000000\n65535\nf\n17\n0 % note\nn 81 0 n\ntrailer\n<< /Size 3 >>",
    };
    for (const std::string& text : layouts) {
        Read r = read_text(text);
        ASSERT_TRUE(r.result) << text << ": " << r.result.error().message();
        EXPECT_FALSE(r.result->is_stream);
        EXPECT_EQ(r.result->trailer.get_integer("Size"), 3);
        const XrefIndex expected{{0, XrefEntry::free(65535)},
                                 {1, XrefEntry::in_file(17, 0)},
                                 {2, XrefEntry::in_file(81, 0)}};
        EXPECT_EQ(r.entries, expected) << text;
        EXPECT_TRUE(r.displaced.empty());
    }
}

TEST(XrefTable, DisplacesZeroOffsetsAndConflictingRepeats) {
    Read r = read_text(
        "xref\n0 1\n0000000000 00000 n\r\n5 1\n0000000000 00000 n\r\n"
        "2 1\n0000000081 00000 n\r\n2 1\n0000000099 00000 n\r\n2 1\n0000000081 00000 n\r\n"
        "trailer << >>");
    ASSERT_TRUE(r.result);
    EXPECT_EQ(r.entries, (XrefIndex{{2, XrefEntry::in_file(81, 0)}}));
    EXPECT_EQ(r.displaced, (std::vector<std::uint32_t>{5, 2}));
}

TEST(XrefTable, Failures) {
    const struct {
        const char* text;
        const char* message;
    } kCases[] = {
        {"xref\n4294967295 2\n", "invalid xref object range"},
        {"xref\n0 1\n0000000000 65535 x\r\ntrailer << >>", "bad xref entry"},
        {"xref\n0 1\n0000000000 65535 nn\r\ntrailer << >>", "bad xref entry"},
        {"xref\n0 1\nabc 0 n\r\ntrailer << >>", "bad xref entry"},
        {"xref\n0 /A\n", "bad xref subsection header"},
        {"xref\n0 0\ntrailer 5", "trailer is not a dictionary"},
        {"1 0 obj << /Size 1 >> endobj", "expected xref table or stream"},
    };
    for (const auto& c : kCases) {
        Read r = read_text(c.text);
        ASSERT_FALSE(r.result) << c.text;
        EXPECT_EQ(r.result.error().kind(), CosError::Kind::Syntax) << c.text;
        EXPECT_EQ(r.result.error().detail(), c.message) << c.text;
    }
    Read accepted = read_text("xref\n4294967295 1\n0000000000 00000 f\r\ntrailer << >>");
    EXPECT_TRUE(accepted.result);
}

TEST(XrefStream, ReadsRowsByWidthAndIndex) {
    // Rows of /W [1 2 1]: type, offset, generation.
    const Bytes rows = {0, 0, 0, 0xFF, 1, 0, 17, 0, 2, 0, 12, 3, 7, 0, 1, 0};
    Read r = read_text(xref_stream("/W [1 2 1] /Size 4", rows));
    ASSERT_TRUE(r.result) << r.result.error().message();
    EXPECT_TRUE(r.result->is_stream);
    const XrefIndex expected{{0, XrefEntry::free(255)},
                             {1, XrefEntry::in_file(17, 0)},
                             {2, XrefEntry::compressed(12, 3)}};
    EXPECT_EQ(r.entries, expected);
    EXPECT_EQ(r.displaced, (std::vector<std::uint32_t>{3}));  // type 7

    Read indexed = read_text(xref_stream("/W [1 2 1] /Index [5 2 10 1 7]", rows));
    ASSERT_TRUE(indexed.result);
    EXPECT_EQ(indexed.entries, (XrefIndex{{5, XrefEntry::free(255)},
                                          {6, XrefEntry::in_file(17, 0)},
                                          {10, XrefEntry::compressed(12, 3)}}));

    // A missing type field means type 1; ten bytes of width-4 rows are two rows.
    Read implicit = read_text(xref_stream("/W [0 2 2] /Size 9", {0, 20, 0, 1, 0, 30, 0, 0, 9, 9}));
    ASSERT_TRUE(implicit.result);
    EXPECT_EQ(implicit.entries,
              (XrefIndex{{0, XrefEntry::in_file(20, 1)}, {1, XrefEntry::in_file(30, 0)}}));

    // A width of 20 reads as 8.
    Bytes wide(11, 0);
    wide[0] = 1;
    wide[8] = 40;
    Read clamped = read_text(xref_stream("/W [1 20 2] /Size 1", wide));
    ASSERT_TRUE(clamped.result);
    EXPECT_EQ(clamped.entries, (XrefIndex{{0, XrefEntry::in_file(40, 0)}}));
}

TEST(XrefStream, RowsInAnyOrderAndTheLoadBudget) {
    // /Index ranges in descending order with a repeated number: the entries
    // come out sorted, the first row of a number wins and a differing repeat
    // is displaced where it was read.
    const Bytes rows = {1, 0, 50, 0, 1, 0, 40, 0, 1, 0, 41, 0, 1, 0, 60, 0};
    Read r = read_text(xref_stream("/W [1 2 1] /Index [9 1 3 2 9 1]", rows));
    ASSERT_TRUE(r.result) << r.result.error().message();
    EXPECT_EQ(r.entries, (XrefIndex{{3, XrefEntry::in_file(40, 0)},
                                    {4, XrefEntry::in_file(41, 0)},
                                    {9, XrefEntry::in_file(50, 0)}}));
    EXPECT_EQ(r.displaced, (std::vector<std::uint32_t>{9}));

    // Every row read is taken from the budget; a section needing more rows
    // than are left is unreadable and takes nothing.
    const std::string text = xref_stream("/W [1 2 1] /Size 4", rows);
    const auto shared = std::make_shared<const Bytes>(text.begin(), text.end());
    std::uint64_t budget = 6;
    XrefIndex entries;
    std::vector<std::uint32_t> displaced;
    ASSERT_TRUE(read_xref_section(shared, kMaxDecodeLimit, 0, entries, displaced, &budget));
    EXPECT_EQ(budget, 2u);
    entries = {};
    auto refused = read_xref_section(shared, kMaxDecodeLimit, 0, entries, displaced, &budget);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "syntax error at byte 0: cross-reference rows exceed the budget of this load");
    EXPECT_EQ(budget, 2u);
    const std::string table =
        "xref\n0 3\n0000000000 65535 f \n0000000017 00000 n \n"
        "0000000081 00000 n \ntrailer << >>";
    const auto table_bytes = std::make_shared<const Bytes>(table.begin(), table.end());
    EXPECT_FALSE(read_xref_section(table_bytes, kMaxDecodeLimit, 0, entries, displaced, &budget));
}

TEST(XrefStream, Failures) {
    const struct {
        std::string text;
        const char* message;
    } kCases[] = {
        {xref_stream("/W [1 2] /Size 1", {1, 0, 9}), "xref stream /W invalid"},
        {xref_stream("/W [0 0 0] /Size 1", {1}), "xref stream row width 0"},
        {xref_stream("/W [1 2 1] /Index [-1 2]", {1, 0, 9, 0}), "invalid xref object range"},
        {"7 0 obj << /W [1 2 1] /Length 1 >> stream\nx\nendstream",
         "stream at startxref is not /Type /XRef"},
    };
    for (const auto& c : kCases) {
        Read r = read_text(c.text);
        ASSERT_FALSE(r.result) << c.text;
        EXPECT_EQ(r.result.error().detail(), c.message) << c.text;
        EXPECT_EQ(r.result.error().offset(), 0u);
    }
}

TEST(DocumentQueries, ObjectNumbersMergeIndexAndEdits) {
    Document doc;
    cos::detail::Internals::xref_index(doc) =
        std::make_shared<const XrefIndex>(XrefIndex{{0, XrefEntry::free(65535)},
                                                    {1, XrefEntry::in_file(10, 0)},
                                                    {2, XrefEntry::in_file(20, 0)},
                                                    {3, XrefEntry::compressed(5, 0)}});
    cos::detail::Internals::edited_objects(doc).emplace(2, EditedEntry{EditedEntry::Deleted{1}});
    doc.set_object(9, 0, Object::integer(1));
    EXPECT_EQ(doc.object_numbers(), (std::vector<std::uint32_t>{1, 3, 9}));
    EXPECT_EQ(doc.next_object_number(), 10u);
    EXPECT_EQ(doc.generation_of(2), 1);
    EXPECT_EQ(doc.generation_of(3), 0);
}

TEST(DocumentQueries, RevisionEndsFollowEachEof) {
    const std::string text = "%PDF-1.7\nxref\n%%EOF\r\nmore\nxref\n%%EOF\r\n";
    Document doc("1.7", std::make_shared<const Bytes>(text.begin(), text.end()), kMaxDecodeLimit);
    const std::uint64_t first_end = text.find("%%EOF") + 7;
    cos::detail::Internals::xref_sections(doc) = std::make_shared<const std::vector<XrefSection>>(
        std::vector<XrefSection>{{9, false}, {text.rfind("xref"), false}, {0, false}});
    // The third section finds the first %%EOF again and adds nothing new.
    EXPECT_EQ(doc.revision_ends(), (std::vector<std::uint64_t>{first_end, text.size()}));
}

}  // namespace
}  // namespace kv::cos

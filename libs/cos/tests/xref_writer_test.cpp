#include "cos/xref_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text(const kv::cos::Bytes& b) {
    return std::string(b.begin(), b.end());
}

std::map<std::uint32_t, kv::cos::XrefTableEntry> entries_3_4_5_9() {
    return {{3, {100, 0, true}}, {4, {200, 0, true}}, {5, {0, 1, false}}, {9, {300, 2, true}}};
}

TEST(XrefTable, SubsectionsWithAndWithoutFreeHead) {
    kv::cos::Bytes out;
    kv::cos::write_xref_table(entries_3_4_5_9(), kv::cos::XrefFreeHead::Omit, out);
    EXPECT_EQ(text(out),
              "xref\n3 3\n"
              "0000000100 00000 n \n"
              "0000000200 00000 n \n"
              "0000000000 00001 f \n"
              "9 1\n"
              "0000000300 00002 n \n");

    out.clear();
    kv::cos::write_xref_table(entries_3_4_5_9(), kv::cos::XrefFreeHead::Include, out);
    EXPECT_EQ(text(out).substr(0, 33), "xref\n0 1\n0000000000 65535 f \n3 3\n");
}

TEST(XrefTable, EmptyTables) {
    kv::cos::Bytes out;
    kv::cos::write_xref_table({}, kv::cos::XrefFreeHead::Omit, out);
    EXPECT_EQ(text(out), "xref\n0 0\n");
    out.clear();
    kv::cos::write_xref_table({}, kv::cos::XrefFreeHead::Include, out);
    EXPECT_EQ(text(out), "xref\n0 1\n0000000000 65535 f \n");
}

TEST(XrefTable, StartxrefLines) {
    kv::cos::Bytes out;
    kv::cos::write_startxref(1234, out);
    EXPECT_EQ(text(out), "\nstartxref\n1234\n%%EOF\n");
}

TEST(FileId, DeterministicAndSampled) {
    const std::vector<std::uint8_t> a(10000, 'a');
    std::vector<std::uint8_t> b = a;
    EXPECT_EQ(kv::cos::file_id_bytes(7, a), kv::cos::file_id_bytes(7, b));
    EXPECT_NE(kv::cos::file_id_bytes(7, a), kv::cos::file_id_bytes(8, a));
    b.back() = 'b';  // the tail is always hashed
    EXPECT_NE(kv::cos::file_id_bytes(7, a), kv::cos::file_id_bytes(7, b));
    // Empty bytes hash only the seed: first half is seed ^ basis.
    const auto empty = kv::cos::file_id_bytes(0, {});
    const std::uint64_t basis = 0xcbf29ce484222325ULL;
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(empty[k], static_cast<std::uint8_t>(basis >> (56 - 8 * k)));
}

}  // namespace

namespace {

using kv::cos::Dictionary;
using kv::cos::Object;
using kv::cos::XrefEntry;

// The dictionary text and the decoded rows of a written cross-reference stream.
struct XrefStreamParts {
    std::string dict;
    std::vector<std::uint8_t> rows;
    std::string tail;
};

XrefStreamParts split_xref_stream(const kv::cos::Bytes& out, std::int64_t columns) {
    const std::string s(out.begin(), out.end());
    const auto dict_start = s.find("<<");
    const auto body_start = s.find("\nstream\n") + 8;
    const auto body_end = s.find("\nendstream");
    kv::filters::FilterSpec spec;
    spec.kind = kv::filters::FilterKind::Flate;
    spec.predictor = 12;
    spec.columns = columns;
    const std::vector<kv::filters::FilterSpec> chain{spec};
    const auto body = std::span(out).subspan(body_start, body_end - body_start);
    auto rows =
        kv::filters::decode(chain, body, kv::filters::kNoLimit, kv::filters::DecodeMode::Strict);
    EXPECT_TRUE(rows.has_value());
    return {s.substr(dict_start, body_start - 8 - dict_start),
            rows.value_or(std::vector<std::uint8_t>{}), s.substr(body_end)};
}

TEST(XrefStream, FirstSectionWithFreeHead) {
    Dictionary trailer;
    trailer.set("Root", Object::reference(1, 0));
    std::map<std::uint32_t, XrefEntry> entries{{1, XrefEntry::in_file(15, 0)},
                                               {2, XrefEntry::in_file(60, 0)},
                                               {3, XrefEntry::compressed(2, 0)}};
    kv::cos::Bytes out(100, ' ');  // bytes already in the buffer count towards the offset
    kv::cos::write_xref_stream(0, trailer, entries, 4, out);
    out.erase(out.begin(), out.begin() + 100);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 12), "4 0 obj\n<</R");
    const auto parts = split_xref_stream(out, 4);
    EXPECT_EQ(parts.dict,
              "<</Root 1 0 R/Type /XRef/Size 5/W [1 1 2]/Index [0 5]/Filter /FlateDecode"
              "/DecodeParms <</Predictor 12/Columns 4>>/Length " +
                  parts.dict.substr(parts.dict.rfind(' ') + 1));
    const std::vector<std::uint8_t> expected{0, 0, 0xFF, 0xFF, 1, 15, 0, 0,   1, 60,
                                             0, 0, 2,    2,    0, 0,  1, 100, 0, 0};
    EXPECT_EQ(parts.rows, expected);
    EXPECT_EQ(parts.tail, "\nendstream\nendobj\nstartxref\n100\n%%EOF\n");
    EXPECT_EQ(trailer.get_integer("Size"), 5);
}

TEST(XrefStream, IncrementalSectionWidensFields) {
    Dictionary trailer;
    trailer.set("Prev", Object::integer(70000));
    std::map<std::uint32_t, XrefEntry> entries{{7, XrefEntry::in_file(70000, 300)},
                                               {9, XrefEntry::free(1)}};
    kv::cos::Bytes out;
    kv::cos::write_xref_stream(70100, trailer, entries, 12, out);
    const auto parts = split_xref_stream(out, 6);
    EXPECT_NE(parts.dict.find("/Prev 70000/Type /XRef/Size 13/W [1 3 2]/Index [7 1 9 1 12 1]"),
              std::string::npos)
        << parts.dict;
    const std::vector<std::uint8_t> expected{1, 0x01, 0x11, 0x70, 0x01, 0x2C,  //
                                             0, 0,    0,    0,    0,    1,     //
                                             1, 0x01, 0x11, 0xD4, 0,    0};
    EXPECT_EQ(parts.rows, expected);
}

TEST(FileId, EnsureKeepsPairsAndReplacesMalformed) {
    Dictionary keep;
    keep.set("ID", Object::array({Object::integer(1), Object::name("x")}));
    const Dictionary before = keep;
    kv::cos::ensure_file_id(keep, 1, {});
    EXPECT_EQ(keep, before);

    Dictionary malformed;
    malformed.set("ID", Object::array({Object::integer(1)}));
    malformed.set("Root", Object::reference(1, 0));
    kv::cos::ensure_file_id(malformed, 1, {});
    ASSERT_EQ(malformed.entries().front().first, "ID");
    const auto& pair = *malformed.get("ID")->as_array();
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0], pair[1]);
    EXPECT_TRUE(pair[0].as_string()->hex);
    EXPECT_EQ(pair[0].as_string()->bytes.size(), 16u);
}

}  // namespace

#include "fonts/cmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fonts {
namespace {

std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Each token as text: raw text, hex as <..>, and markers for the other kinds.
std::vector<std::string> tokens(std::string_view input) {
    CMapReader r{bytes(input), 0};
    std::vector<std::string> out;
    for (;;) {
        CMapToken t = next_cmap_token(r);
        switch (t.kind) {
            case CMapToken::Kind::End:
                return out;
            case CMapToken::Kind::Error:
                out.push_back("!error");
                break;
            case CMapToken::Kind::ArrayBegin:
                out.push_back("![");
                break;
            case CMapToken::Kind::ArrayEnd:
                out.push_back("!]");
                break;
            case CMapToken::Kind::Raw:
                out.emplace_back(t.raw);
                break;
            case CMapToken::Kind::Hex: {
                std::string h = "<";
                for (auto b : t.hex)
                    h += "0123456789ABCDEF"[b >> 4], h += "0123456789ABCDEF"[b & 15];
                out.push_back(h + ">");
            }
        }
    }
}

TEST(CMapTokens, SplitsTheSyntax) {
    using V = std::vector<std::string>;
    const std::pair<const char*, V> cases[] = {
        {"<0041>", {"<0041>"}},
        {"<0 0 4 1>", {"<0041>"}},
        {"<004>", {"!error"}},
        {"<>", {"!error"}},
        {"<00G1>", {"!error"}},
        {"<< /A 1 >>", {"<<", "/A", "1", ">>"}},
        {"/Name/Other", {"/Name", "/Other"}},
        {"(a(b)c)", {"(a(b)c)"}},
        {"(a\\)bc) x", {"(a\\)bc)", "x"}},
        {"(abcd", {"(abcd"}},
        {"% comment\n1 begincodespacerange", {"1", "begincodespacerange"}},
        {"  % only\n", {}},
        {"", {}},
        {"[<01>] ) { } >", {"![", "<01>", "!]", ")", "{", "}", ">"}},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(tokens(in), want) << in;
}

TEST(CMapTokens, ParsesCids) {
    auto raw = [](std::string_view s) { return CMapToken{CMapToken::Kind::Raw, s, {}}; };
    EXPECT_EQ(parse_cid(raw("+12")), 12u);
    EXPECT_EQ(parse_cid(raw("4294967295")), 4294967295u);
    EXPECT_FALSE(parse_cid(raw("4294967296")));
    EXPECT_FALSE(parse_cid(raw("-1")));
    EXPECT_FALSE(parse_cid(raw("")));
    EXPECT_FALSE(parse_cid(CMapToken{CMapToken::Kind::Hex, {}, {1}}));
}

ToUnicodeMap read(std::string_view text) {
    ToUnicodeMap map;
    map.read_cmap(bytes(text));
    return map;
}

std::string at(const ToUnicodeMap& m, std::uint32_t code) {
    return m.lookup_text(code).value_or("<none>");
}

TEST(ToUnicode, ReadsSinglesAndRanges) {
    auto m = read(
        "beginbfchar <01> <0041> <010203040506> <0042> <0005> <D83DDE00> <06> <D83D> <07> <41> "
        "endbfchar\n"
        "beginbfrange <0010> <0012> <0041> <0020> <0021> <00FF> <0030> <0031> <0041FFFF> "
        "endbfrange\n"
        "beginbfrange <0040> <003F> <0041> <0050> <00010050> <0041> <0060> <0001005F> <0041> "
        "endbfrange");
    EXPECT_EQ(at(m, 1), "A");
    EXPECT_EQ(at(m, 0x03040506), "B");
    EXPECT_EQ(at(m, 5), "\xF0\x9F\x98\x80");
    EXPECT_EQ(at(m, 6), "\xEF\xBF\xBD");
    EXPECT_EQ(at(m, 7), "\xE4\x84\x80");  // U+4100
    EXPECT_EQ(at(m, 0x10) + at(m, 0x11) + at(m, 0x12), "ABC");
    EXPECT_EQ(at(m, 0x13), "<none>");
    EXPECT_EQ(at(m, 0x21), "\xC4\x80");  // U+0100
    EXPECT_EQ(at(m, 0x31), std::string("A\0", 2));
    EXPECT_EQ(at(m, 0x40), "<none>");
    EXPECT_EQ(at(m, 0x50), "<none>");  // spans 65,537 codes: skipped
    EXPECT_EQ(at(m, 0x1005F), "@");    // 0x41 + 0xFFFF wraps within the last unit
    EXPECT_EQ(at(m, 0x60), "A");       // spans exactly 65,536 codes: read
    EXPECT_FALSE(m.segments.empty());
}

TEST(ToUnicode, ArrayFormUsesUpCodes) {
    auto m =
        read("beginbfrange <01> <03> [<0041> (lit) <0043> <0044>] <05> <05> <0045> endbfrange");
    EXPECT_EQ(at(m, 1), "A");
    EXPECT_EQ(at(m, 2), "<none>");
    EXPECT_EQ(at(m, 3), "C");
    EXPECT_EQ(at(m, 4), "<none>");
    EXPECT_EQ(at(m, 5), "E");
}

TEST(ToUnicode, LaterDefinitionWins) {
    auto m = read(
        "beginbfrange <0001> <0009> <0061> endbfrange beginbfchar <0005> <0058> endbfchar\n"
        "beginbfrange <0007> <0007> <0059> endbfrange\n"
        "beginbfrange <0100> <0110> <0061> <0105> <0120> <0041> endbfrange\n"
        "beginbfchar <00010000> <005A> endbfchar beginbfrange <00010000> <00010002> <0030> "
        "endbfrange");
    EXPECT_EQ(at(m, 5), "X");
    EXPECT_EQ(at(m, 6), "f");
    EXPECT_EQ(at(m, 7), "Y");
    EXPECT_EQ(at(m, 0x104), "e");
    EXPECT_EQ(at(m, 0x105), "A");
    EXPECT_EQ(at(m, 0x120), "\\");
    EXPECT_EQ(at(m, 0x10000), "0");
    EXPECT_EQ(at(m, 0x10002), "2");
    EXPECT_EQ(at(m, 0x10003), "<none>");
}

TEST(ToUnicode, SkipsMalformedGroupsAndStopsAtTheEnd) {
    auto m = read(
        "beginbfchar (x) <0041> <02> (lit) <03> <0043> <04> endbfchar <05> <0045>\n"
        "1 begincodespacerange <00> <FF> endcodespacerange beginbfchar <06> <0046>");
    EXPECT_EQ(at(m, 2), "<none>");
    EXPECT_EQ(at(m, 3), "C");
    EXPECT_EQ(at(m, 4), "<none>");
    EXPECT_EQ(at(m, 5), "<none>");
    EXPECT_EQ(at(m, 6), "F");
    EXPECT_TRUE(read("1 begincodespacerange <00> <FF> endcodespacerange").singles.empty());
}

TEST(ToUnicode, BudgetEndsTheStream) {
    std::string text = "beginbfchar\n";
    for (std::uint32_t i = 0; i < kToUnicodeBudget + 1; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "<%06X> <0041>\n", i);
        text += line;
    }
    text += "endbfchar beginbfchar <FFFFFFF0> <0042> endbfchar";
    auto m = read(text);
    EXPECT_EQ(m.singles.size(), kToUnicodeBudget);
    EXPECT_EQ(at(m, 0), "A");
    EXPECT_EQ(at(m, static_cast<std::uint32_t>(kToUnicodeBudget)), "<none>");
    EXPECT_EQ(at(m, 0xFFFFFFF0), "<none>");
}

TEST(EncodingCMap, ReadsCodespaceAndCids) {
    Codespace space{Codespace::Kind::Identity, {}};
    std::vector<CidRange> cids = {{9, 9, 9}};
    read_encoding_cmap(
        bytes("2 begincodespacerange <8140> <9FFC> <00> <FF> <00> <0100> endcodespacerange\n"
              "begincidrange <0000> <FFFF> 0 <01> <02> -1 <03> <04> <05> endcidrange\n"
              "begincidchar <8140> 633 endcidchar"),
        space, cids);
    ASSERT_EQ(space.kind, Codespace::Kind::Ranges);
    ASSERT_EQ(space.ranges.size(), 2u);
    EXPECT_EQ(space.ranges[0].length, 1u);
    EXPECT_EQ(space.ranges[1].length, 2u);
    ASSERT_EQ(cids.size(), 2u);
    EXPECT_EQ(cids[0].high, 0xFFFFu);
    EXPECT_EQ(cids[1].low, 0x8140u);
    EXPECT_EQ(cids[1].first_cid, 633u);

    Codespace identity{Codespace::Kind::Identity, {}};
    read_encoding_cmap(bytes("begincidchar <01> 5 endcidchar"), identity, cids);
    EXPECT_EQ(identity.kind, Codespace::Kind::Identity);
    EXPECT_EQ(cids.size(), 1u);
}

TEST(EncodingCMap, KnowsPredefinedMultiByteCodeSpaces) {
    auto rksj = predefined_codespace("90ms-RKSJ-H");
    ASSERT_TRUE(rksj);
    EXPECT_EQ(rksj->front().length, 1u);
    EXPECT_EQ(rksj->back().length, 2u);
    EXPECT_TRUE(predefined_codespace("UniGB-UTF16-H"));
    EXPECT_TRUE(predefined_codespace("KSC-EUC-H"));
    EXPECT_FALSE(predefined_codespace("Identity-H"));
}

}  // namespace
}  // namespace fonts

#include "cos/parser.h"

#include <gtest/gtest.h>

#include <string>

namespace kv::cos {
namespace {

std::span<const std::uint8_t> bytes_of(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

tl::expected<Object, CosError> parse(std::string_view text) {
    Lexer lx(bytes_of(text));
    return parse_object(lx, 0);
}

Object str(std::string_view s, bool hex = false) {
    return Object::string(PdfString(Bytes(s.begin(), s.end()), hex));
}

TEST(Parser, ParsesValues) {
    struct Case {
        std::string input;
        Object expected;
    } cases[] = {
        {"(a(b)c)", str("a(b)c")},
        {"(a\\)b)", str("a)b")},
        {"(ab\\\r\ncd)", str("abcd")},
        {"(ab\\\ncd)", str("abcd")},
        {"(a\rb)", str("a\nb")},
        {"(a\r\nb)", str("a\nb")},
        {"(\\101\\7\\400)", str(std::string("A\x07\0", 3))},
        {"(\\q\\n\\\\)", str("q\n\\")},
        {"<48 65 6C6C 6F>", str("Hello", true)},
        {"<ABC>", str("\xAB\xC0", true)},
        {"<>", str("", true)},
        {"/A#42", Object::name("AB")},
        {"/A#4", Object::name("A#4")},
        {"/A#zz", Object::name("A#zz")},
        {"/ ", Object::name("")},
        {"+5", Object::integer(5)},
        {"++5", Object::integer(5)},
        {"-0", Object::integer(0)},
        {"1e5", Object::real(100000.0)},
        {"9223372036854775808", Object::real(9223372036854775808.0)},
        {"99999999999999999999", Object::real(1e20)},
        {"+.5", Object::real(0.5)},
        {"--1.5", Object::real(-1.5)},
        {"1.2.3", Object::real(1.2)},
        {"5.-3", Object::real(5.0)},
        {".", Object::real(0.0)},
        {"-.", Object::real(0.0)},
        {"1.5e999", Object::real(std::numeric_limits<double>::infinity())},
        {"true", Object::boolean(true)},
        {"null", Object::null()},
        {"12 0 R", Object::reference(12, 0)},
        {"+7 0 R", Object::reference(7, 0)},
        {"7 99999 R", Object::reference(7, 65535)},
        {"7 99999999999 R", Object::reference(7, 0)},
        {"4294967296 0 R", Object::integer(4294967296)},
        {"[1 0 R 2]", Object::array({Object::reference(1, 0), Object::integer(2)})},
        {"[1 0 2]", Object::array({Object::integer(1), Object::integer(0), Object::integer(2)})},
        {"[1 0 %c\n R]", Object::array({Object::reference(1, 0)})},
    };
    for (const auto& c : cases) {
        auto got = parse(c.input);
        ASSERT_TRUE(got.has_value()) << c.input << ": " << got.error().message();
        EXPECT_EQ(*got, c.expected) << c.input;
    }
}

TEST(Parser, Dictionaries) {
    auto d = parse("<< /A 1 /A 2 >>");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->as_dictionary()->size(), 1u);
    EXPECT_EQ(d->as_dictionary()->get_integer("A"), 2);

    d = parse("<< /A >>");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->as_dictionary()->get("A")->is_null());

    d = parse("<< 5 /B 6 (junk) > /C /D >>");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->as_dictionary()->size(), 2u);
    EXPECT_EQ(d->as_dictionary()->get_integer("B"), 6);
    EXPECT_TRUE(d->as_dictionary()->get("C")->is_name("D"));

    d = parse("<</Z 1/Y[2]/X<</W 3>>>>");
    ASSERT_TRUE(d);
    std::vector<std::string> keys;
    for (const auto& [k, v] : *d->as_dictionary()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"Z", "Y", "X"}));
}

TEST(Parser, LargeDictionaryKeepsFirstPositionOfRepeatedKey) {
    std::string text = "<<";
    for (int i = 0; i < 200000; ++i) text += " /K" + std::to_string(i) + " " + std::to_string(i);
    text += " /K3 (again) /K100 (late) >>";
    auto d = parse(text);
    ASSERT_TRUE(d);
    const Dictionary& dict = *d->as_dictionary();
    ASSERT_EQ(dict.size(), 200000u);
    EXPECT_EQ(dict.entries()[3].first, "K3");
    EXPECT_EQ(*dict.get("K3"), Object::string(PdfString::literal("again")));
    EXPECT_EQ(dict.entries()[100].first, "K100");
    EXPECT_EQ(*dict.get("K100"), Object::string(PdfString::literal("late")));
    EXPECT_EQ(dict.entries()[199999].first, "K199999");
}

TEST(Parser, Errors) {
    struct Case {
        std::string input;
        std::string message;
        std::uint64_t offset;
    } cases[] = {
        {"(abc", "unterminated string", 4},
        {"(abc\\", "unterminated string", 5},
        {"<4G>", "invalid hex digit", 3},
        {"<41%>", "invalid hex digit", 4},
        {"<41", "unterminated hex string", 3},
        {"  12abc", "bad number 12abc", 2},
        {"-", "bad number -", 0},
        {"1\xFF", "bad number", 2},
        {"[-1 0 R]", "unexpected keyword R", 6},
        {"[1 0 Rx]", "unexpected keyword Rx", 5},
        {"<< /A ) >>", "unexpected byte 0x29", 6},
        {"[1 ) 2]", "unexpected byte 0x29", 3},
        {"<< /A 1", "unterminated dictionary", 7},
        {"[1 2", "unterminated array", 4},
        {"   ", "unexpected end of data", 3},
        {"endobj", "unexpected keyword endobj", 0},
        {"TRUE", "unexpected keyword TRUE", 0},
        {"ab\xFF", "unexpected keyword ab\xEF\xBF\xBD", 0},
    };
    for (const auto& c : cases) {
        auto got = parse(c.input);
        ASSERT_FALSE(got.has_value()) << c.input;
        EXPECT_EQ(got.error().kind(), CosError::Kind::Syntax);
        EXPECT_EQ(got.error().detail(), c.message) << c.input;
        EXPECT_EQ(got.error().offset(), c.offset) << c.input;
    }
}

TEST(Parser, NestingBound) {
    // 129 nested arrays: the innermost sits at depth 128 and parses.
    std::string ok = std::string(129, '[') + std::string(129, ']');
    auto got = parse(ok);
    ASSERT_TRUE(got);

    // 130: the innermost bracket is stepped over, every enclosing array closes one bracket
    // early and the last bracket is left unread.
    std::string deep = std::string(130, '[') + std::string(130, ']');
    Lexer lx(bytes_of(deep));
    got = parse_object(lx, 0);
    ASSERT_TRUE(got) << got.error().message();
    EXPECT_EQ(lx.position(), deep.size() - 1);

    Lexer at_limit(bytes_of("1"));
    got = parse_object(at_limit, 129);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().detail(), "nesting too deep");
    EXPECT_EQ(at_limit.position(), 0u);

    // Hostile: a megabyte of openers neither recurses without bound nor fails to finish.
    std::string hostile(1 << 20, '[');
    got = parse(hostile);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().detail(), "unterminated array");
    std::string dicts;
    for (int i = 0; i < 100000; ++i) dicts += "<</A";
    got = parse(dicts);
    EXPECT_FALSE(got);
}

TEST(Lexer, KeywordsAndComments) {
    std::string text = "  % comment\r\n obj endobjx [";
    Lexer lx(bytes_of(text));
    EXPECT_FALSE(lx.match_keyword("ob"));
    EXPECT_EQ(lx.position(), 14u);
    EXPECT_TRUE(lx.match_keyword("obj"));
    EXPECT_FALSE(lx.match_keyword("endobj"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(lx.regular_token().data()), 7), "endobjx");
    EXPECT_FALSE(lx.match_keyword("x"));
    Lexer end(bytes_of("R"));
    EXPECT_TRUE(end.match_keyword("R"));
    EXPECT_TRUE(end.at_end());
}

// ---- indirect objects ----

struct Parsed {
    std::shared_ptr<const Bytes> file;
    tl::expected<IndirectObject, CosError> result;
};

Parsed parse_indirect(std::string_view text, std::uint64_t start = 0,
                      LengthResolver resolver = no_length) {
    auto file = std::make_shared<const Bytes>(text.begin(), text.end());
    auto result = parse_indirect_object(file, start, resolver);
    return {file, std::move(result)};
}

std::string body_of(const Object& o) {
    auto d = o.as_stream()->bytes.data();
    return std::string(d.begin(), d.end());
}

TEST(IndirectObject, StreamBodies) {
    struct Case {
        std::string what;
        std::string text;
        LengthResolver resolver;
    } cases[] = {
        {"exact length", "7 0 obj << /Length 5 >> stream\r\nhello\nendstream endobj", no_length},
        {"length too long", "7 0 obj << /Length 99 >> stream\r\nhello\nendstream endobj",
         no_length},
        {"length too short", "7 0 obj << /Length 2 >> stream\r\nhello\nendstream endobj",
         no_length},
        {"negative length", "7 0 obj << /Length -1 >> stream\nhello\r\nendstream endobj",
         no_length},
        {"unresolved reference", "7 0 obj << /Length 8 0 R >> stream\rhello\nendstream", no_length},
        {"resolved reference", "7 0 obj << /Length 8 0 R >> stream\nhello\nendstream",
         [](ObjectId id) -> std::optional<std::int64_t> {
             return id == ObjectId{8, 0} ? std::optional<std::int64_t>(5) : std::nullopt;
         }},
        {"no length", "7 0 obj <<>> stream\nhelloendstream", no_length},
    };
    for (const auto& c : cases) {
        auto p = parse_indirect(c.text, 0, c.resolver);
        ASSERT_TRUE(p.result) << c.what << ": " << p.result.error().message();
        EXPECT_EQ(p.result->id(), (ObjectId{7, 0}));
        const Object& obj = p.result->object;
        ASSERT_TRUE(obj.is_stream()) << c.what;
        EXPECT_EQ(body_of(obj), "hello") << c.what;
        EXPECT_EQ(obj.as_stream()->dict.get_integer("Length"), 5) << c.what;
        // The body views the file buffer: nothing was copied.
        EXPECT_EQ(obj.as_stream()->bytes.buffer, p.file) << c.what;
    }
}

TEST(IndirectObject, BodyIsCopiedWithoutSharedBuffer) {
    const std::string text = "1 0 obj <</Length 3>>stream\nabc\nendstream";
    auto r = parse_indirect_object(bytes_of(text), nullptr, 0, no_length);
    ASSERT_TRUE(r);
    EXPECT_EQ(body_of(r->object), "abc");
    EXPECT_EQ(r->object.as_stream()->bytes.buffer->size(), 3u);
}

TEST(IndirectObject, Frames) {
    auto p = parse_indirect("junk 12 3 obj\n<< /Type /Page >>\nendobj", 4);
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.result->id(), (ObjectId{12, 3}));
    EXPECT_EQ(p.result->object.as_dictionary()->get_name("Type"), "Page");

    p = parse_indirect("7 0 obj ) endobj");
    ASSERT_TRUE(p.result);
    EXPECT_TRUE(p.result->object.is_null());

    p = parse_indirect("99999999999 99999 obj 1");
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.result->id(), (ObjectId{0xFFFFFFFF, 0xFFFF}));

    p = parse_indirect("7 0 obj 42");  // endobj is not required
    ASSERT_TRUE(p.result);
    EXPECT_EQ(p.result->object, Object::integer(42));
}

TEST(IndirectObject, Errors) {
    struct Case {
        std::string text;
        std::uint64_t start;
        std::string message;
        std::uint64_t offset;
    } cases[] = {
        {"7 0 obj endobj", 0, "unexpected keyword endobj", 8},
        {"  x 0 obj 1", 1, "expected object header", 1},
        {"7 -1 obj 1", 0, "expected object header", 0},
        {"7 0 ob 1", 0, "expected 'obj'", 4},
        {"7 0 obj", 0, "unexpected end of data", 7},
        {"7 0 obj <</Length 5>> stream\nhello", 0, "stream without endstream", 29},
        {"7 0 obj <<>> stream\nabc", 0, "stream without endstream", 20},
        {"1 0 obj 2", 50, "expected object header", 50},
    };
    for (const auto& c : cases) {
        auto p = parse_indirect(c.text, c.start);
        ASSERT_FALSE(p.result) << c.text;
        EXPECT_EQ(p.result.error().detail(), c.message) << c.text;
        EXPECT_EQ(p.result.error().offset(), c.offset) << c.text;
    }
}

TEST(IndirectObject, EndstreamSearchesInAnyOrderOverOneBuffer) {
    // Streams without a usable /Length are found by searching; the searches over one file
    // buffer share what earlier ones learnt, which must never change the answer.
    const std::string text =
        "1 0 obj <<>> stream\naaa\nendstream endobj\n"
        "2 0 obj <<>> stream\nbbbbendstream endobj\n"
        "3 0 obj <<>> stream\nccc\r\nendstream endobj\n"
        "4 0 obj <<>> stream\nno end here";
    auto file = std::make_shared<const Bytes>(text.begin(), text.end());
    const std::vector<std::pair<std::size_t, std::string>> objects = {
        {text.find("1 0 obj"), "aaa"},
        {text.find("2 0 obj"), "bbbb"},
        {text.find("3 0 obj"), "ccc"}};
    const std::size_t last = text.find("4 0 obj");
    for (const auto& order : {std::vector<int>{0, 1, 2, 3}, std::vector<int>{3, 2, 1, 0},
                              std::vector<int>{1, 3, 0, 2}, std::vector<int>{2, 0, 3, 1}}) {
        for (int i : order) {
            if (i == 3) {
                auto r = parse_indirect_object(file, last, no_length);
                ASSERT_FALSE(r);
                EXPECT_EQ(r.error().detail(), "stream without endstream");
                continue;
            }
            auto r = parse_indirect_object(file, objects[i].first, no_length);
            ASSERT_TRUE(r) << i;
            EXPECT_EQ(body_of(r->object), objects[i].second) << "object " << i;
        }
    }
    // A different buffer with the same bytes gets its own answers.
    const std::string other = "1 0 obj <<>> stream\nxyz\nendstream";
    auto second = std::make_shared<const Bytes>(other.begin(), other.end());
    auto r = parse_indirect_object(second, 0, no_length);
    ASSERT_TRUE(r);
    EXPECT_EQ(body_of(r->object), "xyz");
}

TEST(IndirectObject, BodyBeyondSharedBufferIsRefused) {
    const std::string text = "1 0 obj <<>>stream\nabc\nendstream";
    auto shorter = std::make_shared<const Bytes>(text.begin(), text.begin() + 20);
    auto r = parse_indirect_object(bytes_of(text), shorter, 0, no_length);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().detail(), "stream data past the end of the file");
}

}  // namespace
}  // namespace kv::cos

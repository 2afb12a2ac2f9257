#include "content/content.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using kv::content::Content;
using kv::content::Operation;
using kv::content::Span;
using kv::cos::Object;

Content parse(std::string_view text) {
    return kv::content::parse_content(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string text(const kv::cos::Bytes& b) {
    return std::string(b.begin(), b.end());
}

TEST(ParseContent, OperationsOperandsAndSpans) {
    const Content c = parse("q 1 0 0 1 0 0 cm Q");
    ASSERT_EQ(c.operations.size(), 3u);
    EXPECT_EQ(c.operations[0].operator_name, "q");
    EXPECT_EQ(c.operations[0].span, (Span{0, 1}));
    EXPECT_EQ(c.operations[1].operator_name, "cm");
    EXPECT_EQ(c.operations[1].operands.size(), 6u);
    EXPECT_EQ(c.operations[1].span, (Span{2, 16}));
    EXPECT_EQ(c.operations[2].operator_name, "Q");
    EXPECT_EQ(c.skipped, 0u);

    const Content k = parse("true 5 xyz foo % comment\n/F1 12 Tf [(a) -20 (b)] TJ");
    ASSERT_EQ(k.operations.size(), 4u);
    EXPECT_EQ(k.operations[0].operands,
              (std::vector<Object>{Object::boolean(true), Object::integer(5)}));
    EXPECT_TRUE(k.operations[1].operands.empty());
    EXPECT_EQ(k.operations[2].operands[0], Object::name("F1"));
    EXPECT_TRUE(k.operations[3].operands[0].is_array());
}

TEST(ParseContent, SkippedCounts) {
    struct Case {
        std::string_view input;
        std::size_t operations;
        std::uint64_t skipped;
    };
    const Case cases[] = {
        {"1 2 ) 3 m", 1, 1},
        {"(unterminated 1 2 m", 0, 19},
        {"1 2", 0, 2},
        {"} ] > 0 0 m", 1, 3},
        // '<' cannot start an object here: one byte skipped; "zz" is read as an
        // operator; the stray '>' is skipped.
        {"<zz> q", 2, 2},
        // A key whose value is missing before the end fails the image.
        {"BI /W 1 /H", 0, 10},
    };
    for (const auto& c : cases) {
        const Content got = parse(c.input);
        EXPECT_EQ(got.operations.size(), c.operations) << c.input;
        EXPECT_EQ(got.skipped, c.skipped) << c.input;
    }
    const Content m = parse("1 2 ) 3 m");
    EXPECT_EQ(m.operations[0].operands,
              (std::vector<Object>{Object::integer(1), Object::integer(2), Object::integer(3)}));
}

TEST(ParseContent, ManyOpenContainersStayLinear) {
    // Each open bracket fails only at the end of the data; retrying one byte
    // later for every one of them would take minutes.
    const std::string brackets(200000, '[');
    const Content a = parse(brackets);
    EXPECT_TRUE(a.operations.empty());
    EXPECT_EQ(a.skipped, brackets.size());

    std::string dicts;
    for (int i = 0; i < 100000; ++i) dicts += "<<1 ";
    const Content b = parse(dicts);
    EXPECT_TRUE(b.operations.empty());
    EXPECT_GE(b.skipped, 1u);

    // A single open bracket still costs only its own byte.
    const Content c = parse("[ 1 2 m");
    ASSERT_EQ(c.operations.size(), 1u);
    EXPECT_EQ(c.skipped, 1u);
}

TEST(ParseContent, InlineImages) {
    const Content a = parse("BI /W 3 /H 1 /BPC 8 /CS /G ID aEI EI Q");
    ASSERT_EQ(a.operations.size(), 2u);
    const Operation& image = a.operations[0];
    ASSERT_TRUE(image.inline_image.has_value());
    EXPECT_EQ(image.operator_name, "BI");
    EXPECT_EQ(text(image.inline_image->data), "aEI");
    EXPECT_EQ(image.inline_image->dictionary.entries().size(), 4u);
    EXPECT_EQ(image.inline_image->dictionary.get_name("CS"), "G");
    EXPECT_EQ(image.span, (Span{0, 36}));
    EXPECT_EQ(a.operations[1].operator_name, "Q");

    const Content empty = parse("BI /W 1 /H 1 ID EI Q");
    ASSERT_EQ(empty.operations.size(), 2u);
    EXPECT_TRUE(empty.operations[0].inline_image->data.empty());

    // White space, EI, then a regular character does not end the data.
    const Content inside = parse("BI /W 1 ID x EIx y EI Q");
    ASSERT_EQ(inside.operations.size(), 2u);
    EXPECT_EQ(text(inside.operations[0].inline_image->data), "x EIx y");

    // Ends inside the data: the data runs to the end.
    const Content truncated = parse("BI /W 1 ID abc");
    ASSERT_EQ(truncated.operations.size(), 1u);
    EXPECT_EQ(text(truncated.operations[0].inline_image->data), "abc");

    // Ends before ID: the dictionary so far, empty data.
    const Content no_id = parse("BI /W 1 ");
    ASSERT_EQ(no_id.operations.size(), 1u);
    EXPECT_EQ(no_id.operations[0].inline_image->dictionary.get_integer("W"), 1);

    // A key that is not a name fails the image, counted up to past EI.
    const Content bad = parse("BI /W 2 3 ID xx EI Q");
    ASSERT_EQ(bad.operations.size(), 1u);
    EXPECT_EQ(bad.operations[0].operator_name, "Q");
    EXPECT_EQ(bad.skipped, 18u);

    // Operands before BI are dropped without being counted; the span starts at them.
    const Content before = parse("5 BI /W 1 ID z EI");
    ASSERT_EQ(before.operations.size(), 1u);
    EXPECT_EQ(before.skipped, 0u);
    EXPECT_EQ(before.operations[0].span, (Span{0, 17}));
}

TEST(WriteContent, OperationsAndInlineImages) {
    const std::vector<Operation> ops{
        Operation::make("cm", {Object::integer(1), Object::integer(0), Object::integer(0),
                               Object::integer(1), Object::integer(72), Object::integer(720)}),
        Operation::make("q", {}),
    };
    EXPECT_EQ(text(kv::content::write_operations(ops)), "1 0 0 1 72 720 cm\nq\n");

    Operation image = Operation::make("BI", {});
    image.inline_image.emplace();
    image.inline_image->dictionary.set("W", Object::integer(2));
    image.inline_image->dictionary.set("H", Object::integer(1));
    image.inline_image->data = {'a', 'b'};
    kv::cos::Bytes out;
    image.write(out);
    EXPECT_EQ(text(out), "BI /W 2 /H 1 ID ab\nEI\n");

    // What is written parses back to the same operations.
    const std::string round = text(kv::content::write_operations(ops)) + text(out);
    const Content back = parse(round);
    ASSERT_EQ(back.operations.size(), 3u);
    EXPECT_EQ(back.operations[0].operands, ops[0].operands);
    EXPECT_EQ(back.operations[2].inline_image->data, image.inline_image->data);
}

TEST(OperandsToMatrix, SixNumbersOnly) {
    using kv::content::operands_to_matrix;
    const std::vector<Object> six{Object::integer(1), Object::real(0.5),  Object::integer(0),
                                  Object::integer(1), Object::integer(3), Object::integer(4)};
    EXPECT_EQ(operands_to_matrix(six), (kv::content::MatrixValues{1, 0.5, 0, 1, 3, 4}));
    EXPECT_EQ(operands_to_matrix(std::span(six).first(5)), std::nullopt);
    std::vector<Object> with_name = six;
    with_name[2] = Object::name("x");
    EXPECT_EQ(operands_to_matrix(with_name), std::nullopt);
}

}  // namespace

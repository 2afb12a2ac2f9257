#include "cos/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using kv::cos::Array;
using kv::cos::Bytes;
using kv::cos::Dictionary;
using kv::cos::Object;
using kv::cos::PdfString;

std::string written(const Object& o) {
    Bytes out;
    kv::cos::write_object(o, out);
    return std::string(out.begin(), out.end());
}

Bytes bytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

TEST(Writer, Scalars) {
    const std::pair<Object, std::string> cases[] = {
        {Object::null(), "null"},
        {Object::boolean(true), "true"},
        {Object::boolean(false), "false"},
        {Object::integer(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Object::real(2.0), "2"},
        {Object::real(2.5), "2.5"},
        {Object::real(-0.0), "0"},
        {Object::real(-7.0), "-7"},
        {Object::real(0.1), "0.1"},
        {Object::real(-2.5), "-2.5"},
        {Object::real(1.0 / 3.0), "0.3333333333333333"},
        {Object::real(1e-7), "0.0000001"},
        {Object::real(1.5e-5), "0.000015"},
        {Object::real(1e15), "1000000000000000"},
        {Object::real(1e20), "100000000000000000000"},
        {Object::real(std::nan("")), "0"},
        {Object::real(std::numeric_limits<double>::infinity()), "0"},
        {Object::real(-std::numeric_limits<double>::infinity()), "0"},
        {Object::reference(12, 3), "12 3 R"},
    };
    for (const auto& [object, expected] : cases) EXPECT_EQ(written(object), expected);
    const std::string big = written(Object::real(1e300));
    EXPECT_EQ(big.size(), 301u);
    EXPECT_EQ(big.find_first_not_of("0123456789"), std::string::npos);
}

TEST(Writer, Strings) {
    const std::pair<PdfString, std::string> cases[] = {
        {PdfString::literal("Hello (world)"), "(Hello \\(world\\))"},
        {PdfString(bytes(std::string("abc\0", 4))), "(abc\\000)"},
        {PdfString(Bytes{'a', 0xFF, 'b', 0xFF, 'c', 0xFF, 'd', 'e'}), "<61FF62FF63FF6465>"},
        {PdfString(Bytes{'a', 0xFF, 'b', 'c'}), "(a\\377bc)"},
        {PdfString::literal("a\tb\nc\rd\\"), "(a\\tb\\nc\\rd\\\\)"},
        {PdfString::literal("a\x0b"
                            "bcd"),
         "(a\\013bcd)"},
        {PdfString::literal("\x08\x0c"
                            "abcdefgh"),
         "(\\b\\fabcdefgh)"},
        {PdfString(bytes("AB"), true), "<4142>"},
        {PdfString(), "()"},
        {PdfString(Bytes{}, true), "<>"},
        {PdfString(Bytes{0x01}), "<01>"},
    };
    for (const auto& [s, expected] : cases) EXPECT_EQ(written(Object::string(s)), expected);
}

TEST(Writer, Names) {
    const std::pair<std::string, std::string> cases[] = {
        {"Type", "/Type"},     {"A B", "/A#20B"}, {"\x80", "/#80"}, {"a(b", "/a#28b"},
        {"#/%", "/#23#2F#25"}, {"", "/"},         {"\xE9", "/#E9"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(written(Object::name(name)), expected);
}

TEST(Writer, ContainersAreCompactAndOrdered) {
    Dictionary d;
    d.set("Type", Object::name("XObject"));
    d.set("Length", Object::integer(10));
    EXPECT_EQ(written(Object::dictionary(d)), "<</Type /XObject/Length 10>>");
    EXPECT_EQ(written(Object::dictionary({})), "<<>>");
    EXPECT_EQ(written(Object::array({})), "[]");
    EXPECT_EQ(written(Object::array(
                  {Object::integer(1), Object::array({Object::null()}), Object::reference(3, 0)})),
              "[1 [null] 3 0 R]");
}

TEST(Writer, StreamsCarryTheirRealLength) {
    Dictionary with_length;
    with_length.set("Length", Object::reference(9, 0));
    with_length.set("Filter", Object::name("X"));
    EXPECT_EQ(written(Object::stream(kv::cos::Stream::make(with_length, bytes("abc")))),
              "<</Length 3/Filter /X>>\nstream\nabc\nendstream");

    Dictionary without;
    without.set("Type", Object::name("Y"));
    EXPECT_EQ(written(Object::stream(kv::cos::Stream::make(without, bytes("hello")))),
              "<</Type /Y/Length 5>>\nstream\nhello\nendstream");

    // A range past its buffer's end writes no data and Length 0.
    kv::cos::Stream broken(without,
                           kv::cos::SharedBytes(std::make_shared<const Bytes>(bytes("ab")), 0, 9));
    EXPECT_EQ(written(Object::stream(broken)), "<</Type /Y/Length 0>>\nstream\n\nendstream");
}

TEST(Writer, IndirectObject) {
    Bytes out;
    kv::cos::write_indirect_object(7, 2, Object::array({Object::integer(1), Object::integer(2)}),
                                   out);
    EXPECT_EQ(std::string(out.begin(), out.end()), "7 2 obj\n[1 2]\nendobj\n");
}

}  // namespace

#include "cli/options.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cli/base64.h"
#include "cli/commands.h"
#include "cli/usage.h"

namespace cli {
namespace {

std::vector<std::string> words(std::initializer_list<const char*> list) {
    return {list.begin(), list.end()};
}

TEST(CheckOptions, RootRulesComeBeforeUnknownOptions) {
    constexpr OptionRow run[] = {{"--root", true}, {"--script", true}, {"--out", true}};
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {words({"--root"}), "run: --root needs a directory value"},
        {words({"--root", ""}), "run: --root needs a directory value"},
        {words({"--root", "--script", "s.json"}), "run: --root needs a directory value"},
        {words({"--root", "-"}), std::nullopt},
        {words({"--root", "a", "--root", "b"}), "run: --root may only be supplied once"},
        {words({"--root", "a", "--script", "s.json", "--root", "b"}),
         "run: --root may only be supplied once"},
        {words({"--bogus", "--root"}), "run: --root needs a directory value"},
        {words({"--bogus"}), "run: unknown option --bogus"},
        {words({"--"}), "run: unknown option --"},
        {words({"--root=x"}), "run: unknown option --root=x"},
        {words({"--out", "--weird", "-o", "x"}), std::nullopt},  // a value is never examined
        {words({"--out"}), std::nullopt},                        // a trailing value option passes
    };
    for (const auto& c : cases)
        EXPECT_EQ(check_options("run", c.args, run), c.message) << ::testing::PrintToString(c.args);

    constexpr OptionRow render[] = {{"--page", true}, {"--out", true}};
    EXPECT_EQ(check_options("render", words({"--root", "x"}), render),
              "render: unknown option --root");
}

TEST(CheckOptions, PositionalsAndValues) {
    EXPECT_EQ(positional_args(words({"a", "--k", "v", "b"})), words({"a", "b"}));
    EXPECT_EQ(positional_args(words({"a", "--flag", "b"})), words({"a"}));
    EXPECT_EQ(positional_args(words({"-x", "b"})), words({"-x", "b"}));
    EXPECT_EQ(option_value(words({"x", "--out"}), "--out"), std::nullopt);
    EXPECT_EQ(option_value(words({"--out", "a", "--out", "b"}), "--out"), "a");
    EXPECT_EQ(option_value(words({"--out", "--page"}), "--out"), "--page");
}

TEST(CheckOptions, NumberSyntax) {
    EXPECT_EQ(parse_unsigned("+3"), 3u);
    EXPECT_EQ(parse_unsigned("00"), 0u);
    EXPECT_EQ(parse_unsigned("18446744073709551615"), 18446744073709551615ull);
    for (const char* bad : {"-1", "1.0", " 1", "+", "", "18446744073709551616", "1 "}) {
        EXPECT_EQ(parse_unsigned(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(parse_float32("96"), 96.0f);
    EXPECT_EQ(parse_float32("96."), 96.0f);
    EXPECT_EQ(parse_float32(".5"), 0.5f);
    EXPECT_EQ(parse_float32("1e2"), 100.0f);
    EXPECT_EQ(parse_float32("-96"), -96.0f);
    EXPECT_TRUE(std::isinf(*parse_float32("Infinity")));
    EXPECT_TRUE(std::isnan(*parse_float32("NaN")));
    for (const char* bad : {"", ".", "e5", "1e", "0x10", " 96", "96dpi", "+-1", "infinit"}) {
        EXPECT_EQ(parse_float32(bad), std::nullopt) << bad;
    }
}

TEST(ProgramTexts, NameAndUsage) {
    EXPECT_EQ(program_name("/usr/bin/mirvel-cli"), "mirvel-cli");
    EXPECT_EQ(program_name("C:tool.v2.exe"), "C:tool.v2");
    EXPECT_EQ(program_name("/x/.hidden"), ".hidden");
    EXPECT_EQ(program_name(".."), "..");
    EXPECT_EQ(program_name(""), "orvane-cli");
    EXPECT_EQ(program_name("/x/"), "orvane-cli");
    const std::string usage = usage_text("pdfx");
    EXPECT_EQ(std::count(usage.begin(), usage.end(), '\n'), 30);
    EXPECT_EQ(usage.rfind("pdfx info   <file.pdf>", 0), 0u);
    EXPECT_EQ(usage.find("orvane-cli"), std::string::npos);
    EXPECT_NE(usage.back(), '\n');
    EXPECT_EQ(version_text(), "0.8.0 r10");
}

TEST(Base64, StrictDecoding) {
    EXPECT_EQ(decode_base64("aGk="), std::vector<std::uint8_t>({'h', 'i'}));
    EXPECT_EQ(decode_base64("aGV5"), std::vector<std::uint8_t>({'h', 'e', 'y'}));
    EXPECT_EQ(decode_base64(""), std::vector<std::uint8_t>());
    for (const char* bad : {"aGk", "aGl=", "aG=k", "a Gk=", "aGk=aGk=", "====", "aGk*"}) {
        EXPECT_FALSE(decode_base64(bad)) << bad;
    }
}

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_EQ(to_valid_utf8("a\xFF"
                            "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(to_valid_utf8("\xC3\xA9"), "\xC3\xA9");
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));  // a surrogate
}

}  // namespace
}  // namespace cli

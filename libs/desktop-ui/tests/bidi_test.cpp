#include "desktop-ui/bidi.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

// Arabic words, written in logical order.
const std::string kA = "سلام";
const std::string kB = "عالم";
const std::string kC = "كتاب";
const std::string kD = "قلم";
const std::string kE = "باب";

TEST(Bidi, TextWithoutRtlIsUnchanged) {
    const std::string text = "Open (recent) files: {n} [x] <y>";
    EXPECT_EQ(display_rtl(text), text);
    EXPECT_EQ(display_rtl_paragraphs(text), text);
    EXPECT_EQ(reorder_if_rtl(text), text);
    EXPECT_FALSE(holds_rtl(text));
    EXPECT_TRUE(holds_rtl("x" + kA));
}

TEST(Bidi, DisplayOrderCases) {
    struct Case {
        std::string name;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"short label keeps its colon on the right", kA + ": ", kA + ": "},
        {"long sentence takes its colon along",
         kA + " " + kB + " " + kC + " " + kD + " " + kE + ":",
         ":" + kE + " " + kD + " " + kC + " " + kB + " " + kA},
        {"placeholder stays whole between the words", kA + " {name} " + kB, kB + " {name} " + kA},
        {"shortcut token stays whole", kA + " ⌘S " + kB, kB + " ⌘S " + kA},
        {"brackets are mirrored", kA + " (" + kB + ")", "(" + kB + ") " + kA},
        {"leading spaces stay at the left", "  " + kA + " " + kB, "  " + kB + " " + kA},
        {"direction controls are removed", kA + "\u200F \u2067" + kB + "\u2069", kB + " " + kA},
        {"every line gets a right-to-left base", kA + " " + kB + "\nHello world.",
         kB + " " + kA + "\n.Hello world"},
        {"the number of lines is kept", kA + "\n", kA + "\n"},
        {"digits keep their reading order", kA + " 123 " + kB, kB + " 123 " + kA},
    };
    for (const auto& c : cases) EXPECT_EQ(display_rtl(c.input), c.expected) << c.name;
}

TEST(Bidi, ExistingPrivateUseCharactersDisableProtection) {
    // A placeholder holding both directions shows whether it was protected.
    EXPECT_NE(display_rtl(kA + " {a ب}").find("{a ب}"), std::string::npos);
    const std::string out = display_rtl(kA + " \uE000 {a ب}");
    EXPECT_EQ(out.find("{a ب}"), std::string::npos) << out;
    EXPECT_NE(out.find("{ب a}"), std::string::npos) << out;
}

TEST(Bidi, AtMost64SpansAreProtected) {
    std::string text = kA;
    for (int i = 0; i <= 64; ++i) text += " {p" + std::to_string(i) + " ب}";
    const std::string out = display_rtl(text);
    for (int i = 0; i < 64; ++i) {
        EXPECT_NE(out.find("{p" + std::to_string(i) + " ب}"), std::string::npos) << i;
    }
    EXPECT_EQ(out.find("{p64 ب}"), std::string::npos) << out;
    EXPECT_NE(out.find("{ب p64}"), std::string::npos) << out;
}

TEST(Bidi, ParagraphsTakeTheirOwnDirection) {
    EXPECT_EQ(display_rtl_paragraphs(" " + kA + " " + kB + " \r\nHello (world).\r\n"),
              kB + " " + kA + "\nHello (world).");
}

TEST(Bidi, ReorderForLeftToRightContext) {
    EXPECT_EQ(reorder_if_rtl("file " + kA + " " + kB + ".pdf"), "file " + kB + " " + kA + ".pdf");
}

TEST(Bidi, WordRanges) {
    const std::string text = "ab  c\u00A0d";
    EXPECT_EQ(word_ranges(text, 0, text.size()),
              (std::vector<std::pair<size_t, size_t>>{{0, 2}, {4, 5}, {7, 8}}));
    EXPECT_TRUE(word_ranges(kA, 1, kA.size()).empty());  // starts inside a character
    EXPECT_TRUE(word_ranges(text, 3, 2).empty());
    EXPECT_TRUE(word_ranges(text, 0, text.size() + 1).empty());
}

TEST(Bidi, InvalidUtf8DoesNotBreakReordering) {
    const std::string out = display_rtl(kA + " \xff\xfe " + kB);
    EXPECT_NE(out.find(kA), std::string::npos);
    EXPECT_NE(out.find(kB), std::string::npos);
}

}  // namespace
}  // namespace desktop_ui

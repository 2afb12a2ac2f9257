#include "engine/shortcut_text.h"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

TEST(ShortcutText, WordsAndSymbols) {
    struct Case {
        Shortcut shortcut;
        const char* words;
        const char* symbols;
    };
    const Case cases[] = {
        {{"S", true, true, false}, "Ctrl+Shift+S", "\u21E7\u2318S"},
        {{"P", true, false, true}, "Ctrl+P", "\u2303\u2318P"},
        {{"F", false, false, true}, "Ctrl+F", "\u2303F"},
        {{"Tab", false, true, true}, "Ctrl+Shift+Tab", "\u2303\u21E7Tab"},
        {{"F11", false, false, false}, "F11", "F11"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortcut_text(c.shortcut, false), c.words) << c.words;
        EXPECT_EQ(shortcut_text(c.shortcut, true), c.symbols) << c.words;
    }
}

}  // namespace
}  // namespace kv::engine

// Every character an interface language's catalogue can show is in the font
// atlas built for that language, before any text is drawn: texts the toolkit
// draws directly are never checked for lacking characters, so they would show
// the missing-glyph box.

#include <gtest/gtest.h>
#include <imgui.h>
#include <unicode/utf8.h>

#include <set>
#include <sstream>

#include "desktop-ui/locale.h"
#include "ui-imgui/look/font_plan.h"
#include "ui-imgui/look/fonts_atlas.h"
#include "ui-imgui/look/tests/fake_textures.h"

namespace ui_imgui::look {
namespace {

// The characters of the translation column of a catalogue text.
std::set<char32_t> translated_characters(std::string_view catalogue) {
    std::set<char32_t> out;
    std::istringstream lines{std::string(catalogue)};
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line.front() == '#') continue;
        const size_t tab = line.rfind('\t');
        if (tab == std::string::npos) continue;
        const auto* s = reinterpret_cast<const uint8_t*>(line.data());
        const auto n = static_cast<int32_t>(line.size());
        for (auto i = static_cast<int32_t>(tab + 1); i < n;) {
            UChar32 c = 0;
            U8_NEXT(s, i, n, c);
            if (c >= 0x20) out.insert(static_cast<char32_t>(c));
        }
    }
    return out;
}

TEST(CatalogueGlyphs, TheAtlasOfEachLanguageHoldsItsCatalogue) {
    const auto& sources = interface_font_sources();
    if (!sources.own.count("Inter") || !sources.own.at("Inter"))
        GTEST_SKIP() << "interface fonts missing: run scripts/setup.sh";
    for (const char* code : {"ar", "ja", "te", "ru", "zh-hans", "zh-hant", "el", "kk", "uk"}) {
        const auto* locale = desktop_ui::locale_by_code(code);
        ASSERT_NE(locale, nullptr) << code;
        const auto characters = translated_characters(locale->catalogue_text());
        if (characters.empty()) continue;  // not translated yet

        ImGuiContext* ctx = ImGui::CreateContext();
        testing::FakeTextures textures;
        InterfaceFonts fonts(sources);
        fonts.update(code, 1.0f);
        ASSERT_TRUE(fonts.rebuild(*ImGui::GetIO().Fonts, &textures)) << code;
        for (const std::string_view family : {kProportional, kMedium, kSemibold}) {
            ImFont* font = fonts.family(family);
            ASSERT_NE(font, nullptr) << code << " " << family;
            std::string lacking;
            for (const char32_t c : characters) {
                // The toolkit draws 16-bit characters only; none of ours is beyond.
                EXPECT_LE(c, 0xFFFFu) << code;
                if (c > 0xFFFF || font->FindGlyphNoFallback(static_cast<ImWchar>(c))) continue;
                char hex[16];
                std::snprintf(hex, sizeof hex, " U+%04X", static_cast<unsigned>(c));
                lacking += hex;
            }
            EXPECT_TRUE(lacking.empty()) << code << " " << family << " lacks" << lacking;
        }
        ImGui::DestroyContext(ctx);
    }
}

}  // namespace
}  // namespace ui_imgui::look

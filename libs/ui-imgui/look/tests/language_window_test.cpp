// The main window in right-to-left, CJK, Indic and Cyrillic interface
// languages under a virtual display: the chrome shows the catalogue's texts,
// a screenshot is taken, and every character of the texts on screen is in the
// font atlas built for that language (none falls back to the missing-glyph
// box).

#include <gtest/gtest.h>
#include <imgui.h>
#include <unicode/utf8.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>

#include "desktop-ui/bidi.h"
#include "desktop-ui/catalog.h"
#include "desktop-ui/locale.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/window_program.h"
#include "ui-imgui/look/font_plan.h"
#include "ui-imgui/look/fonts_atlas.h"
#include "ui-imgui/look/tests/fake_textures.h"

namespace ui_imgui::look {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every label text of the window's widget tree.
void collect_labels(const json& node, std::vector<std::string>& out) {
    if (node.is_object()) {
        if (node.contains("label") && node["label"].is_string())
            out.push_back(node["label"].get<std::string>());
        for (const auto& [key, value] : node.items()) collect_labels(value, out);
    } else if (node.is_array()) {
        for (const auto& value : node) collect_labels(value, out);
    }
}

std::set<char32_t> characters_of(const std::vector<std::string>& texts) {
    std::set<char32_t> out;
    for (const auto& text : texts) {
        const auto* s = reinterpret_cast<const uint8_t*>(text.data());
        const auto n = static_cast<int32_t>(text.size());
        for (int32_t i = 0; i < n;) {
            UChar32 c = 0;
            U8_NEXT(s, i, n, c);
            if (c >= 0x20 && c <= 0xFFFF) out.insert(static_cast<char32_t>(c));
        }
    }
    return out;
}

bool programs_available() {
    return kv::testsupport::window_program_missing().empty();
}

TEST(LanguageWindow, MainWindowShowsEachScriptWithoutMissingGlyphs) {
    if (!programs_available()) GTEST_SKIP() << kv::testsupport::window_program_missing();
    const auto& sources = interface_font_sources();
    for (const char* code : {"ar", "ja", "te", "ru"}) {
        const auto* locale = desktop_ui::locale_by_code(code);
        ASSERT_NE(locale, nullptr);
        const auto parsed =
            desktop_ui::parse_catalog(locale->catalogue_text(), locale->plural_form_count());
        const auto tools = desktop_ui::catalog_lookup(parsed.catalog, "All tools");
        if (!tools) continue;  // not translated yet

        const fs::path dir = kv::testsupport::fresh_temp_dir(std::string("kv-language-") + code);
        fs::create_directories(dir / "config/KelvoraPDF");
        std::ofstream(dir / "config/KelvoraPDF/storage.json")
            << json{{"orvane", json{{"language", code}}.dump()}}.dump();
        kv::testsupport::WindowProgram program(dir, {});
        ASSERT_TRUE(program.started()) << code << ": " << program.log();

        // The tools panel's heading is the catalogue's text (in display
        // order for a right-to-left language).
        const std::string heading =
            locale->right_to_left ? desktop_ui::display_rtl(*tools) : std::string(*tools);
        std::vector<std::string> labels;
        const bool shown = kv::testsupport::wait_for(
            [&] {
                labels.clear();
                collect_labels(program.ui("ui.inspect"), labels);
                return std::find(labels.begin(), labels.end(), heading) != labels.end();
            },
            std::chrono::seconds(30));
        EXPECT_TRUE(shown) << code << ": no widget labelled " << heading;

        std::this_thread::sleep_for(std::chrono::seconds(3));
        const fs::path shot = dir / (std::string(code) + ".png");
        const auto taken =
            program.call("ui.screenshot --out " + kv::testsupport::shell_quote(shot.string()));
        EXPECT_EQ(taken.exit_status, 0) << taken.output;
        EXPECT_TRUE(fs::exists(shot) && fs::file_size(shot) > 1000) << shot;

        // The atlas the program builds for this language holds every
        // character on screen before any text is drawn.
        ImGuiContext* ctx = ImGui::CreateContext();
        testing::FakeTextures textures;
        InterfaceFonts fonts(sources);
        fonts.update(code, 1.0f);
        ASSERT_TRUE(fonts.rebuild(*ImGui::GetIO().Fonts, &textures));
        std::string lacking;
        for (const char32_t c : characters_of(labels)) {
            if (fonts.family(kProportional)->FindGlyphNoFallback(static_cast<ImWchar>(c))) continue;
            char hex[16];
            std::snprintf(hex, sizeof hex, " U+%04X", static_cast<unsigned>(c));
            lacking += hex;
        }
        EXPECT_TRUE(lacking.empty())
            << code << ": the window shows characters without a glyph:" << lacking;
        ImGui::DestroyContext(ctx);

        program.call("ui.quit");
        EXPECT_TRUE(program.ended()) << code;
    }
}

}  // namespace
}  // namespace ui_imgui::look

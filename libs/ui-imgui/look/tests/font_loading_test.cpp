// The interface fonts read a catalogue program only when the language or a drawn
// character needs its face.

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>

#include "testsupport/files.h"
#include "ui-imgui/look/fonts_atlas.h"
#include "ui-imgui/look/glyph_text.h"

namespace ui_imgui::look {
namespace {

const std::filesystem::path kData = KV_DATA_DIR_FOR_TESTS;

// Sources whose catalogue programs are copies in a folder of the test's own, so
// that replacing a copy afterwards shows whether its program had been read.
struct LazySources {
    std::filesystem::path dir;
    FontSources sources;

    explicit LazySources(const std::string& name) {
        dir = kv::testsupport::fresh_temp_dir(name);
        for (const char* own : {"Inter_400Regular.ttf", "JetBrainsMono-Regular.ttf"}) {
            sources.own[own[0] == 'I' ? "Inter" : "JetBrainsMono"] =
                kv::testsupport::read_file_bytes(kData / "ui-fonts" / own);
        }
        add("BIZ UDPGothic Regular", {"Jpan", "Latn"}, "BIZUDPGothic-Regular.ttf");
        add("Noto Sans Arabic Regular", {"Arab"}, "NotoSansArabic-Regular.ttf");
    }
    ~LazySources() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    LazySources(const LazySources&) = delete;
    LazySources& operator=(const LazySources&) = delete;
    void add(const std::string& name, std::vector<std::string> scripts, const char* file) {
        std::filesystem::copy_file(kData / "fonts" / file, dir / file);
        sources.catalogue.push_back(
            {name, std::move(scripts), fonts::FontProgram::from_file(dir / file, 64u << 20)});
    }
    bool available() const {
        return sources.own.at("Inter") && !sources.own.at("Inter")->empty() &&
               std::filesystem::file_size(dir / "BIZUDPGothic-Regular.ttf") > 0;
    }
    // Overwrites every copy; a program read before keeps its bytes, an unread one
    // reads the single byte now there.
    std::vector<bool> read_so_far() {
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << 'x';
        std::vector<bool> read;
        for (const auto& face : sources.catalogue) read.push_back(face.program.bytes()->size() > 1);
        return read;
    }
};

class FontLoading : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kData / "ui-fonts" / "Inter_400Regular.ttf") ||
            !std::filesystem::exists(kData / "fonts" / "BIZUDPGothic-Regular.ttf"))
            GTEST_SKIP() << "interface fonts missing: run scripts/setup.sh";
        ctx_ = ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
    }
    void TearDown() override {
        if (ctx_) ImGui::DestroyContext(ctx_);
    }
    ImGuiContext* ctx_ = nullptr;
};

// {BIZ UDPGothic read, Noto Sans Arabic read}
using Reads = std::vector<bool>;

TEST_F(FontLoading, EnglishReadsNoCjkOrArabicProgram) {
    LazySources lazy("font-loading-en");
    ImFontAtlas atlas;
    InterfaceFonts fonts(lazy.sources);
    fonts.update("en", 1.0f);
    ASSERT_TRUE(fonts.rebuild(atlas, nullptr));
    GlyphText glyphs(proportional_faces(fonts.font_set()));
    EXPECT_GT(glyphs.shape("Open file", false, 13).width, 0);
    EXPECT_GT(glyphs.baseline(13), 0);
    ImFont* prop = fonts.family(kProportional);
    ASSERT_NE(prop, nullptr);
    EXPECT_NE(prop->FindGlyphNoFallback(U'A'), nullptr);
    // The catalogue faces are in the plan, unread.
    EXPECT_EQ(fonts.font_set().families.at(std::string(kProportional)).size(), 3u);
    EXPECT_EQ(lazy.read_so_far(), (Reads{false, false}));
}

TEST_F(FontLoading, DrawnArabicReadsOnlyTheArabicFace) {
    LazySources lazy("font-loading-ar-text");
    ImFontAtlas atlas;
    InterfaceFonts fonts(lazy.sources);
    fonts.update("en", 1.0f);
    ASSERT_TRUE(fonts.rebuild(atlas, nullptr));
    const char* arabic = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";
    EXPECT_EQ(fonts.family(kProportional)->FindGlyphNoFallback(0x0645), nullptr);
    fonts.note_text(arabic);
    ASSERT_TRUE(fonts.needs_rebuild());
    ASSERT_TRUE(fonts.rebuild(atlas, nullptr));
    // The whole Arabic block comes with the face, not just the noted letters.
    EXPECT_NE(fonts.family(kProportional)->FindGlyphNoFallback(0x0645), nullptr);
    EXPECT_NE(fonts.family(kProportional)->FindGlyphNoFallback(0x0634), nullptr);
    GlyphText glyphs(proportional_faces(fonts.font_set()));
    const ShapedText shaped = glyphs.shape(arabic, true, 26);
    ASSERT_FALSE(shaped.glyphs.empty());
    for (const auto& g : shaped.glyphs) EXPECT_EQ(g.face, 2) << "the Arabic face";
    EXPECT_EQ(lazy.read_so_far(), (Reads{false, true}));
}

TEST_F(FontLoading, JapaneseReadsTheJapaneseFaceOnly) {
    LazySources lazy("font-loading-ja");
    ImFontAtlas atlas;
    InterfaceFonts fonts(lazy.sources);
    fonts.update("ja", 1.0f);
    ASSERT_TRUE(fonts.rebuild(atlas, nullptr));
    EXPECT_NE(fonts.family(kProportional)->FindGlyphNoFallback(0x3042), nullptr);  // hiragana
    EXPECT_NE(fonts.family(kProportional)->FindGlyphNoFallback(0x65E5), nullptr);  // a kanji
    EXPECT_EQ(lazy.read_so_far(), (Reads{true, false}));
}

TEST(FontCoverage, ByScriptWithoutReading) {
    const FaceData japanese{nullptr, 0, false, {"Jpan", "Latn"}};
    const FaceData arabic{nullptr, 0, false, {"Arab"}};
    const FaceData any{nullptr, 0, false, {}};
    struct Case {
        char32_t c;
        FaceCoverage japanese, arabic, any;
    } cases[] = {
        {0x3042, FaceCoverage::Yes, FaceCoverage::No, FaceCoverage::Unknown},  // hiragana
        {0x65E5, FaceCoverage::Yes, FaceCoverage::No, FaceCoverage::Unknown},  // Han
        {0x0627, FaceCoverage::No, FaceCoverage::Yes, FaceCoverage::Unknown},  // alef
        {0x060C, FaceCoverage::No, FaceCoverage::Yes, FaceCoverage::Unknown},  // Arabic comma
        {0x0C15, FaceCoverage::No, FaceCoverage::No, FaceCoverage::Unknown},   // Telugu
        {U'A', FaceCoverage::Unknown, FaceCoverage::Unknown, FaceCoverage::Unknown},
        {0x2192, FaceCoverage::Unknown, FaceCoverage::Unknown, FaceCoverage::Unknown},  // arrow
    };
    for (const auto& c : cases) {
        EXPECT_EQ(face_may_hold(japanese, c.c), c.japanese)
            << std::hex << static_cast<std::uint32_t>(c.c);
        EXPECT_EQ(face_may_hold(arabic, c.c), c.arabic)
            << std::hex << static_cast<std::uint32_t>(c.c);
        EXPECT_EQ(face_may_hold(any, c.c), c.any) << std::hex << static_cast<std::uint32_t>(c.c);
    }
}

}  // namespace
}  // namespace ui_imgui::look

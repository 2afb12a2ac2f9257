// The look drawn in a toolkit context without a window: fonts atlas built, display
// size set, frames run without a renderer; checked through the draw lists and the
// widget tree.

#include <ft2build.h>

#include <filesystem>
#include <fstream>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <hb.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "ui-imgui/look/containers.h"
#include "ui-imgui/look/fonts_atlas.h"
#include "ui-imgui/look/glyph_text.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/licences_panel.h"
#include "ui-imgui/look/list_rows.h"
#include "ui-imgui/look/look.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/shadows.h"
#include "ui-imgui/look/splash.h"
#include "ui-imgui/look/status_toast.h"
#include "ui-imgui/look/tests/fake_textures.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui::look {
namespace {

FontBytes read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    return std::make_shared<const std::vector<std::uint8_t>>((std::istreambuf_iterator<char>(in)),
                                                             std::istreambuf_iterator<char>());
}

const std::filesystem::path kUiFonts = std::filesystem::path(KV_DATA_DIR_FOR_TESTS) / "ui-fonts";
const std::filesystem::path kNoto = "/usr/share/fonts/truetype/noto";

const FontSources& test_sources() {
    static const FontSources sources = [] {
        FontSources s;
        s.own["Inter"] = read(kUiFonts / "Inter_400Regular.ttf");
        s.own["Inter-Medium"] = read(kUiFonts / "Inter_500Medium.ttf");
        s.own["Inter-SemiBold"] = read(kUiFonts / "Inter_600SemiBold.ttf");
        s.own["JetBrainsMono"] = read(kUiFonts / "JetBrainsMono-Regular.ttf");
        s.catalogue.push_back(
            {"Noto Sans Arabic Regular", {"Arab"}, read(kNoto / "NotoSansArabic-Regular.ttf")});
        s.catalogue.push_back(
            {"Noto Sans Telugu Regular", {"Telu"}, read(kNoto / "NotoSansTelugu-Regular.ttf")});
        return s;
    }();
    return sources;
}

class Headless : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const auto& [name, bytes] : test_sources().own)
            if (!bytes) GTEST_SKIP() << name << " is missing: run scripts/setup.sh";
        for (const auto& face : test_sources().catalogue)
            if (!face.program.bytes()) GTEST_SKIP() << face.name << " is missing";
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        fonts_ = std::make_unique<InterfaceFonts>(test_sources());
        fonts_->update("en", 1.0f);
        ASSERT_TRUE(fonts_->rebuild(*io.Fonts, &textures_));
        icons_ = std::make_unique<IconCache>(rasteriser_, textures_);
        glyphs_ = std::make_unique<GlyphText>(proportional_faces(fonts_->font_set()));
        set_interface_fonts(fonts_.get());
        set_texture_factory(&textures_);
        set_icon_cache(icons_.get());
        set_glyph_text(glyphs_.get());
        set_widget_tree(&tree_);
        apply_theme(false);
    }
    void TearDown() override {
        if (ctx_) ImGui::DestroyContext(ctx_);
    }

    // Runs one frame drawing `body` in a full-screen window.
    template <typename Body>
    void frame(Body&& body) {
        tree_.begin_frame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("look", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        draw_list_ = ImGui::GetWindowDrawList();
        body();
        ImGui::End();
        ImGui::Render();
        snapshot_ = tree_.finish();
    }

    const desktop_ui::WidgetNode* node(std::string_view label, std::string_view role = {}) const {
        for (const auto& [id, n] : snapshot_.nodes)
            if (n.label && *n.label == label && (role.empty() || n.role == role)) return &n;
        return nullptr;
    }

    // Presses and releases the primary button over the widget; returns true when
    // `body` reported a click in one of the frames.
    template <typename Body>
    bool click(std::string_view label, Body&& body) {
        const auto* n = node(label);
        EXPECT_NE(n, nullptr) << label;
        if (!n) return false;
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos =
            ImVec2((n->bounds->x0 + n->bounds->x1) * 0.5f, (n->bounds->y0 + n->bounds->y1) * 0.5f);
        bool clicked = false;
        frame([&] { clicked |= body(); });
        io.MouseDown[0] = true;
        frame([&] { clicked |= body(); });
        io.MouseDown[0] = false;
        frame([&] { clicked |= body(); });
        return clicked;
    }

    bool has_vertex_colour(ImU32 colour) const {
        for (const auto& v : draw_list_->VtxBuffer)
            if (v.col == colour) return true;
        return false;
    }

    ImGuiContext* ctx_ = nullptr;
    testing::FakeTextures textures_;
    RsvgRasteriser rasteriser_;
    std::unique_ptr<InterfaceFonts> fonts_;
    std::unique_ptr<IconCache> icons_;
    std::unique_ptr<GlyphText> glyphs_;
    desktop_ui::WidgetTreeBuilder tree_;
    desktop_ui::WidgetSnapshot snapshot_;
    ImDrawList* draw_list_ = nullptr;

    // The glyph quads of the last frame as a coverage image `w` by `h`, sampled from the
    // glyph page once it is flushed to its texture; empty when there is no glyph page.
    std::vector<std::uint8_t> drawn_glyph_coverage(int w, int h);
};

TEST_F(Headless, BothThemesStyleTheToolkit) {
    EXPECT_FALSE(current_theme().dark);
    const ImGuiStyle& style = ImGui::GetStyle();
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(style.Colors[ImGuiCol_WindowBg]),
              to_toolkit_colour(opaque(0xffffff)));
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(style.Colors[ImGuiCol_Text]),
              to_toolkit_colour(opaque(0x222226)));
    EXPECT_EQ(style.WindowRounding, 10);
    EXPECT_EQ(style.PopupRounding, 8);
    EXPECT_EQ(style.FrameRounding, 6);
    EXPECT_EQ(style.ItemSpacing.x, 8);
    EXPECT_EQ(style.ItemSpacing.y, 6);
    EXPECT_EQ(style.FramePadding.x, 10);
    EXPECT_EQ(style.ScrollbarSize, 8);

    ThemeRecord record;
    set_theme(record, ThemeChoice::System, PlatformTheme::Unknown);
    EXPECT_FALSE(record.dark);
    EXPECT_TRUE(follow_platform_theme(record, PlatformTheme::Dark));
    EXPECT_TRUE(current_theme().dark);
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(ImGui::GetStyle().Colors[ImGuiCol_WindowBg]),
              to_toolkit_colour(opaque(0x2e2e33)));
    EXPECT_FALSE(
        follow_platform_theme(record, PlatformTheme::Dark));  // nothing changed: nothing applied
    set_theme(record, ThemeChoice::Light, PlatformTheme::Dark);
    EXPECT_FALSE(current_theme().dark);
    EXPECT_FALSE(follow_platform_theme(record, PlatformTheme::Dark));
}

TEST(LookFrames, TheWindowOwnerRunsTheLookAroundEachFrame) {
    for (const auto& [name, bytes] : test_sources().own)
        if (!bytes) GTEST_SKIP() << name << " is missing";
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(640, 480);
    io.DeltaTime = 1.0f / 60.0f;
    testing::FakeTextures textures;
    RsvgRasteriser rasteriser;
    {
        Look look(textures, rasteriser, test_sources());
        ThemeRecord theme{ThemeChoice::System, false};
        desktop_ui::WidgetTreeBuilder tree;
        for (PlatformTheme platform : {PlatformTheme::Unknown, PlatformTheme::Dark}) {
            tree.begin_frame();
            look.before_frame({"ar", true, 1.0f, platform, &tree}, theme);
            ImGui::NewFrame();
            ImGui::Begin("w");
            accent_button("\xD8\xAD\xD9\x81\xD8\xB8", true);
            ImGui::End();
            look.before_render();
            ImGui::Render();
            look.after_frame();
            EXPECT_EQ(tree.finish().nodes.size(), 2u);  // the root and the button
        }
        EXPECT_TRUE(theme.dark);  // System followed the platform
        EXPECT_TRUE(current_theme().dark);
        EXPECT_TRUE(interface_rtl());
    }
    ImGui::DestroyContext(ctx);
    EXPECT_TRUE(textures.live.empty());  // every texture given back
}

TEST(ThemeWithoutContext, SetThemeOnlyRecordsBeforeTheFirstFrame) {
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    ThemeRecord record;
    set_theme(record, ThemeChoice::Dark, PlatformTheme::Light);
    EXPECT_EQ(record.choice, ThemeChoice::Dark);
    EXPECT_TRUE(record.dark);
}

TEST_F(Headless, ButtonsMeasureTheirLabelsAndPaintFromThePalette) {
    for (bool dark : {false, true}) {
        apply_theme(dark);
        const ThemePalette p = current_theme();
        frame([&] {
            accent_button("Open", true);
            accent_button("Cancel", false);
            icon_text_button("save", "Save");
        });
        const auto* open = node("Open", "Button");
        ASSERT_NE(open, nullptr);
        EXPECT_FLOAT_EQ(open->bounds->x1 - open->bounds->x0,
                        text_width("Open", {kMedium, 12.5f}) + 26);
        EXPECT_FLOAT_EQ(open->bounds->y1 - open->bounds->y0, 28);
        const auto* save = node("Save", "Button");
        ASSERT_NE(save, nullptr);
        EXPECT_FLOAT_EQ(save->bounds->x1 - save->bounds->x0,
                        text_width("Save", {kMedium, 13}) + 38);
        EXPECT_TRUE(has_vertex_colour(to_toolkit_colour(p.accent)));     // accent fill at rest
        EXPECT_TRUE(has_vertex_colour(to_toolkit_colour(p.raised_bg)));  // plain fill
        EXPECT_TRUE(has_vertex_colour(to_toolkit_colour(p.border)));     // plain border
        EXPECT_FALSE(has_vertex_colour(to_toolkit_colour(p.hover_bg)));  // no hover fill at rest
    }
}

TEST_F(Headless, ClicksAreReportedAndPressAnimates) {
    frame([] { accent_button("Run", true); });
    EXPECT_TRUE(click("Run", [] { return accent_button("Run", true); }));
    frame([] { accent_button("Run", true); });  // pointer still over it: hover fill grows
    EXPECT_FALSE(has_vertex_colour(to_toolkit_colour(current_theme().accent)));
}

TEST_F(Headless, ChipsAndPills) {
    frame([] {
        selectable_chip("Pages", false);
        selectable_chip("Pages##2", true);
        icon_text_selectable("star", "Favourites", true);
    });
    const auto* plain = node("Pages");
    const auto* chosen = node("Pages##2");
    ASSERT_TRUE(plain && chosen);
    EXPECT_EQ(chosen->selected, std::optional<bool>(true));
    EXPECT_FLOAT_EQ(plain->bounds->y1 - plain->bounds->y0, 48);
    EXPECT_TRUE(
        has_vertex_colour(to_toolkit_colour(current_theme().accent)));  // underline and pill
    const auto* pill = node("Favourites");
    ASSERT_NE(pill, nullptr);
    EXPECT_FLOAT_EQ(pill->bounds->y1 - pill->bounds->y0, 30);
}

TEST_F(Headless, IconsDrawTintedAtTwoScalesAndMirrorInRightToLeft) {
    for (float scale : {1.0f, 2.0f}) {
        ImGui::GetIO().DisplayFramebufferScale = ImVec2(scale, scale);
        frame([] { icon_button("search", 30, false, "Find"); });
        const auto* button = node("Find", "Button");
        ASSERT_NE(button, nullptr);
        const auto px = static_cast<std::uint32_t>(15 * scale);
        const TextureId tex = icons_->texture("search", px, px);
        ASSERT_NE(tex, 0u);
        const auto& picture = textures_.live.at(tex);
        EXPECT_EQ(picture.width, static_cast<int>(px));
        EXPECT_GT(testing::covered(picture.rgba), 0.05) << scale;
        bool drawn = false;
        for (const auto& cmd : draw_list_->CmdBuffer)
            drawn |= cmd.TextureId == reinterpret_cast<ImTextureID>(tex);
        EXPECT_TRUE(drawn);
        EXPECT_TRUE(has_vertex_colour(to_toolkit_colour(current_theme().icon)));
    }
    ImGui::GetIO().DisplayFramebufferScale = ImVec2(1, 1);
    auto first_image_u = [&] {
        for (const auto& v : draw_list_->VtxBuffer)
            if (v.col == to_toolkit_colour(current_theme().icon)) return v.uv.x;
        return -1.0f;
    };
    frame([] { icon_text_button("chevron-right", "Next"); });
    EXPECT_EQ(first_image_u(), 0.0f);
    set_interface_rtl(true);
    frame([] { icon_text_button("chevron-right", "Next"); });
    EXPECT_EQ(first_image_u(), 1.0f);  // mirrored
    frame([] { icon_text_button("chevron-down", "Next"); });
    EXPECT_EQ(first_image_u(), 0.0f);  // not directional
    const auto* next = node("Next");
    ASSERT_NE(next, nullptr);
    set_interface_rtl(false);
}

TEST_F(Headless, UnknownIconNameDrawsTheSquare) {
    frame([] { icon_button("no-such-icon", 24, true, ""); });
    EXPECT_NE(node("no-such-icon", "Button"), nullptr);  // announced under its name
    EXPECT_NE(icons_->texture("square", 12, 12), 0u);
    EXPECT_TRUE(has_vertex_colour(to_toolkit_colour(current_theme().selection_bg)));
}

// A glyph of the text shaped by HarfBuzz on its own, in 26.6 pixels.
struct ReferenceGlyph {
    std::uint32_t glyph;
    int x_advance, x_offset, y_offset;
};

std::vector<ReferenceGlyph> shape_directly(const FontBytes& font, std::string_view text, bool rtl,
                                           int px) {
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(font->data()),
                                     static_cast<unsigned>(font->size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* hb = hb_font_create(face);
    hb_font_set_scale(hb, px * 64, px * 64);
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, text.data(), static_cast<int>(text.size()), 0, -1);
    hb_buffer_guess_segment_properties(buf);
    hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_shape(hb, buf, nullptr, 0);
    unsigned n = 0;
    const auto* info = hb_buffer_get_glyph_infos(buf, &n);
    const auto* pos = hb_buffer_get_glyph_positions(buf, &n);
    std::vector<ReferenceGlyph> out;
    for (unsigned i = 0; i < n; ++i)
        out.push_back({info[i].codepoint, pos[i].x_advance, pos[i].x_offset, pos[i].y_offset});
    hb_buffer_destroy(buf);
    hb_font_destroy(hb);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

// The reference: the same text shaped by HarfBuzz directly with the same font.
std::vector<std::pair<std::uint32_t, int>> reference(const FontBytes& font, std::string_view text,
                                                     bool rtl, int px) {
    std::vector<std::pair<std::uint32_t, int>> out;
    for (const auto& g : shape_directly(font, text, rtl, px))
        out.emplace_back(g.glyph, g.x_advance);
    return out;
}

TEST_F(Headless, ArabicAndTeluguAreShapedLikeHarfBuzzAndDrawnGlyphByGlyph) {
    struct Case {
        const char* text;
        bool rtl;
        size_t face;
    } cases[] = {
        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", true, 0},  // Arabic "hello"
        {"\xE0\xB0\xA4\xE0\xB1\x86\xE0\xB0\xB2\xE0\xB1\x81\xE0\xB0\x97\xE0\xB1\x81", false,
         1},                                                 // "Telugu"
        {"\xE0\xB0\x95\xE0\xB1\x8D\xE0\xB0\xB7", false, 1},  // a Telugu conjunct
    };
    for (const auto& c : cases) {
        const auto& font = test_sources().catalogue[c.face].program.bytes();
        const auto expected = reference(font, c.text, c.rtl, 26);
        const ShapedText shaped = glyphs_->shape(c.text, c.rtl, 26);
        ASSERT_EQ(shaped.glyphs.size(), expected.size()) << c.text;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(shaped.glyphs[i].glyph, expected[i].first) << c.text << " glyph " << i;
            EXPECT_FLOAT_EQ(shaped.glyphs[i].advance,
                            static_cast<float>(expected[i].second) / 64.0f);
        }
        // Shaping changed something a plain character-by-character mapping would not:
        // joining forms, reordered vowel signs, conjuncts.
        FT_Library lib;
        FT_Init_FreeType(&lib);
        FT_Face face;
        FT_New_Memory_Face(lib, font->data(), static_cast<FT_Long>(font->size()), 0, &face);
        bool differs = false;
        {
            const auto* s = reinterpret_cast<const unsigned char*>(c.text);
            std::vector<std::uint32_t> cmap_ids;
            for (size_t i = 0; s[i];) {
                char32_t cp = 0;
                int len = s[i] < 0xE0 ? 2 : 3;
                cp = len == 2
                         ? ((s[i] & 0x1F) << 6) | (s[i + 1] & 0x3F)
                         : ((s[i] & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
                cmap_ids.push_back(FT_Get_Char_Index(face, cp));
                i += static_cast<size_t>(len);
            }
            if (c.rtl) std::reverse(cmap_ids.begin(), cmap_ids.end());
            std::vector<std::uint32_t> got;
            for (const auto& g : shaped.glyphs) got.push_back(g.glyph);
            differs = got != cmap_ids;
        }
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
        EXPECT_TRUE(differs) << c.text;
    }

    // Drawn through the draw list from the glyph page, one quad per inked glyph, left to right.
    const char* arabic = cases[0].text;
    frame([&] {
        glyphs_->draw(ImGui::GetWindowDrawList(), ImVec2(10, 10), arabic, true, 26, IM_COL32_BLACK);
    });
    size_t glyph_vertices = 0;
    float last_x = -1;
    for (const auto& cmd : draw_list_->CmdBuffer) {
        if (cmd.TextureId == ImGui::GetIO().Fonts->TexID) continue;
        for (unsigned i = 0; i < cmd.ElemCount; i += 6) {
            const ImDrawVert& v =
                draw_list_->VtxBuffer[draw_list_->IdxBuffer[cmd.IdxOffset + i] + cmd.VtxOffset];
            EXPECT_GE(v.pos.x, last_x - 8);  // glyphs follow each other (marks may overlap)
            last_x = v.pos.x;
            glyph_vertices += 4;
        }
    }
    EXPECT_EQ(glyph_vertices, 4 * glyphs_->shape(arabic, true, 26).glyphs.size());
    glyphs_->flush(textures_);
    bool page_inked = false;
    for (const auto& [id, pic] : textures_.live)
        if (pic.width == kGlyphPageSize && testing::covered(pic.rgba) > 0.0001) page_inked = true;
    EXPECT_TRUE(page_inked);
}

// Coverage image of the glyph quads of a draw list, sampled from the glyph page.
std::vector<std::uint8_t> rasterise_quads(const ImDrawList& list, ImTextureID page_id,
                                          const std::vector<std::uint8_t>& page, int w, int h) {
    std::vector<std::uint8_t> out(static_cast<size_t>(w) * h, 0);
    for (const auto& cmd : list.CmdBuffer) {
        if (cmd.TextureId != page_id) continue;
        for (unsigned i = 0; i < cmd.ElemCount; i += 6) {
            const ImDrawVert* v =
                &list.VtxBuffer[list.IdxBuffer[cmd.IdxOffset + i] + cmd.VtxOffset];
            const ImDrawVert& a = v[0];  // top-left
            const ImDrawVert& c = v[2];  // bottom-right
            const int x0 = static_cast<int>(std::lround(a.pos.x)),
                      y0 = static_cast<int>(std::lround(a.pos.y));
            const int qw = static_cast<int>(std::lround(c.pos.x - a.pos.x));
            const int qh = static_cast<int>(std::lround(c.pos.y - a.pos.y));
            const int u0 = static_cast<int>(std::lround(a.uv.x * kGlyphPageSize));
            const int v0 = static_cast<int>(std::lround(a.uv.y * kGlyphPageSize));
            for (int y = 0; y < qh; ++y)
                for (int x = 0; x < qw; ++x) {
                    const int px = x0 + x, py = y0 + y;
                    if (px < 0 || py < 0 || px >= w || py >= h) continue;
                    const auto cov =
                        page[(static_cast<size_t>(v0 + y) * kGlyphPageSize + (u0 + x)) * 4 + 3];
                    auto& dst = out[static_cast<size_t>(py) * w + px];
                    dst = std::max(dst, cov);
                }
        }
    }
    return out;
}

std::vector<std::uint8_t> Headless::drawn_glyph_coverage(int w, int h) {
    glyphs_->flush(textures_);
    const std::vector<std::uint8_t>* page = nullptr;
    TextureId page_id = 0;
    for (const auto& [id, pic] : textures_.live)
        if (pic.width == kGlyphPageSize) page = &pic.rgba, page_id = id;
    if (page == nullptr) return {};
    return rasterise_quads(*draw_list_, reinterpret_cast<ImTextureID>(page_id), *page, w, h);
}

// The same text shaped by HarfBuzz on its own and rendered glyph by glyph by FreeType.
std::vector<std::uint8_t> reference_rendering(const FontBytes& font, std::string_view text,
                                              bool rtl, int px, ImVec2 origin, float baseline,
                                              int w, int h) {
    std::vector<std::uint8_t> out(static_cast<size_t>(w) * h, 0);
    FT_Library lib;
    FT_Init_FreeType(&lib);
    FT_Face face;
    FT_New_Memory_Face(lib, font->data(), static_cast<FT_Long>(font->size()), 0, &face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    float pen = 0;
    for (const auto& g : shape_directly(font, text, rtl, px)) {
        FT_Load_Glyph(face, g.glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
        const FT_Bitmap& bm = face->glyph->bitmap;
        const float gx = origin.x + pen + g.x_offset / 64.0f + face->glyph->bitmap_left;
        const float gy = origin.y + baseline - g.y_offset / 64.0f - face->glyph->bitmap_top;
        const int x0 = static_cast<int>(std::lround(gx)), y0 = static_cast<int>(std::lround(gy));
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x) {
                const int px2 = x0 + static_cast<int>(x), py = y0 + static_cast<int>(y);
                if (px2 < 0 || py < 0 || px2 >= w || py >= h) continue;
                auto& dst = out[static_cast<size_t>(py) * w + px2];
                dst = std::max(dst, bm.buffer[y * static_cast<unsigned>(std::abs(bm.pitch)) + x]);
            }
        pen += g.x_advance / 64.0f;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return out;
}

TEST_F(Headless, ShapedLabelsMatchAHarfBuzzReferenceRendering) {
    struct Case {
        const char* text;
        bool rtl;
        size_t face;
    } cases[] = {
        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD9\x83\xD9\x85", true, 0},
        {"\xE0\xB0\xA4\xE0\xB1\x86\xE0\xB0\xB2\xE0\xB1\x81\xE0\xB0\x97\xE0\xB1\x81", false, 1},
    };
    constexpr int kW = 400, kH = 80;
    for (const auto& c : cases) {
        frame([&] {
            glyphs_->draw(ImGui::GetWindowDrawList(), ImVec2(10, 10), c.text, c.rtl, 32,
                          IM_COL32_WHITE);
        });
        const auto drawn = drawn_glyph_coverage(kW, kH);
        ASSERT_FALSE(drawn.empty());
        const auto expected =
            reference_rendering(test_sources().catalogue[c.face].program.bytes(), c.text, c.rtl, 32,
                                ImVec2(10, 10), glyphs_->baseline(32), kW, kH);
        size_t inked = 0, differing = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            inked += expected[i] > 64;
            differing += std::abs(static_cast<int>(drawn[i]) - static_cast<int>(expected[i])) > 64;
        }
        EXPECT_GT(inked, 200u) << c.text;
        EXPECT_LT(differing, inked / 50 + 1) << c.text;  // at most 2 % of the inked pixels
    }
}

// Ink bounds (coverage over 64) of a coverage image: x0, y0, x1, y1; x0 > x1 when blank.
std::array<int, 4> ink_bounds(const std::vector<std::uint8_t>& cov, int w, int h) {
    std::array<int, 4> b{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (cov[static_cast<size_t>(y) * w + x] > 64) {
                b[0] = std::min(b[0], x), b[1] = std::min(b[1], y);
                b[2] = std::max(b[2], x), b[3] = std::max(b[3], y);
            }
    return b;
}

// Labels as the interface shows them: the look's label widget lays the text out,
// the glyph text shapes and draws it; drawn through the software path it matches
// HarfBuzz's own shaping of the text rendered by FreeType, wherever the label put it.
TEST_F(Headless, ArabicAndTeluguLabelsMatchAHarfBuzzReferenceRendering) {
    struct Case {
        const char* text;
        bool rtl;
        size_t face;
    } cases[] = {
        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", true, 0},
        {"\xE0\xB0\xA4\xE0\xB1\x86\xE0\xB0\xB2\xE0\xB1\x81\xE0\xB0\x97\xE0\xB1\x81", false, 1},
    };
    constexpr int kW = 800, kH = 120;
    for (const auto& c : cases) {
        frame([&] { rtl_label(c.text, c.rtl, {kProportional, 32}, ColourRole::Text, 0); });
        const auto* label = node(c.text, "Label");
        ASSERT_NE(label, nullptr) << c.text;
        const auto drawn = drawn_glyph_coverage(kW, kH);
        ASSERT_FALSE(drawn.empty());
        const auto at = ink_bounds(drawn, kW, kH);
        ASSERT_LE(at[0], at[2]) << c.text << ": nothing drawn";
        // The ink lies in the label's rectangle (a mark may reach a little beyond).
        EXPECT_GE(at[0] + 2, label->bounds->x0) << c.text;
        EXPECT_LE(at[2] - 2, label->bounds->x1) << c.text;
        // The reference rendered apart, then moved onto the drawn ink: the best of
        // the quarter-pixel placements around it (the label may sit between pixels).
        const auto& font = test_sources().catalogue[c.face].program.bytes();
        const auto apart = reference_rendering(font, c.text, c.rtl, 32, ImVec2(20, 0), 60, kW, kH);
        const auto bounds = ink_bounds(apart, kW, kH);
        ASSERT_LE(bounds[0], bounds[2]);
        size_t inked = 0, differing = SIZE_MAX;
        for (int qx = -4; qx <= 4; ++qx) {
            for (int qy = -4; qy <= 4; ++qy) {
                const ImVec2 origin(20.0f + static_cast<float>(at[0] - bounds[0]) + qx * 0.25f,
                                    static_cast<float>(at[1] - bounds[1]) + qy * 0.25f);
                const auto expected =
                    reference_rendering(font, c.text, c.rtl, 32, origin, 60, kW, kH);
                size_t ink = 0, off = 0;
                for (size_t i = 0; i < drawn.size(); ++i) {
                    ink += expected[i] > 64;
                    off +=
                        std::abs(static_cast<int>(drawn[i]) - static_cast<int>(expected[i])) > 64;
                }
                if (off < differing) differing = off, inked = ink;
            }
        }
        EXPECT_GT(inked, 200u) << c.text;
        EXPECT_LT(differing, inked / 50 + 1) << c.text;  // at most 2 % of the inked pixels
    }
}

TEST_F(Headless, AtlasHoldsTheScriptsAndGrowsForMissingCharacters) {
    ImFont* prop = fonts_->family(kProportional);
    ASSERT_NE(prop, nullptr);
    // An English interface loads the Arabic and Telugu catalogue faces only once
    // drawn text needs them.
    EXPECT_EQ(prop->FindGlyphNoFallback(0x0627), nullptr);
    EXPECT_FALSE(fonts_->needs_rebuild());
    frame([&] {
        draw_text(ImGui::GetWindowDrawList(), ImVec2(0, 0), "\xD8\xA7 \xE0\xB0\x95", {},
                  IM_COL32_BLACK);
    });
    ASSERT_TRUE(fonts_->needs_rebuild());
    ASSERT_TRUE(fonts_->rebuild(*ImGui::GetIO().Fonts, &textures_));
    prop = fonts_->family(kProportional);
    EXPECT_NE(prop->FindGlyphNoFallback(0x0627), nullptr);  // Arabic from the catalogue face
    EXPECT_NE(prop->FindGlyphNoFallback(0x0634), nullptr);  // with the rest of its block
    EXPECT_NE(prop->FindGlyphNoFallback(0x0C15), nullptr);  // Telugu
    EXPECT_NE(fonts_->family(kSemibold)->FindGlyphNoFallback(0x0627), nullptr);
    EXPECT_FALSE(fonts_->needs_rebuild());
    // A character outside the base ranges that Inter has.
    FT_Library lib;
    FT_Init_FreeType(&lib);
    FT_Face face;
    const auto& inter = test_sources().own.at("Inter");
    FT_New_Memory_Face(lib, inter->data(), static_cast<FT_Long>(inter->size()), 0, &face);
    ImWchar extra = 0;
    for (ImWchar c = 0x2100; c < 0x2200 && !extra; ++c)
        if (FT_Get_Char_Index(face, c) && !prop->FindGlyphNoFallback(c)) extra = c;
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    ASSERT_NE(extra, 0);
    char utf8[4] = {static_cast<char>(0xE0 | (extra >> 12)),
                    static_cast<char>(0x80 | ((extra >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (extra & 0x3F)), 0};
    frame([&] { draw_text(ImGui::GetWindowDrawList(), ImVec2(0, 0), utf8, {}, IM_COL32_BLACK); });
    EXPECT_TRUE(fonts_->needs_rebuild());
    const size_t textures_before = textures_.live.size();
    ASSERT_TRUE(fonts_->rebuild(*ImGui::GetIO().Fonts, &textures_));  // between frames
    EXPECT_EQ(textures_.live.size(), textures_before);  // old atlas texture given back
    EXPECT_NE(fonts_->family(kProportional)->FindGlyphNoFallback(extra), nullptr);
    fonts_->update("zh-hans", 1.0f);
    EXPECT_TRUE(fonts_->needs_rebuild());
    fonts_->update("zh-hans", 1.0f);
    fonts_->rebuild(*ImGui::GetIO().Fonts, &textures_);
    fonts_->update("zh-hans", 1.0f);
    EXPECT_FALSE(fonts_->needs_rebuild());
    fonts_->update("zh-hans", 1.25f);
    EXPECT_TRUE(fonts_->needs_rebuild());  // zoom changed
    fonts_->rebuild(*ImGui::GetIO().Fonts, &textures_);
    frame([] {});
}

TEST_F(Headless, FittedAndWrappedLabels) {
    const TextStyle style{kProportional, 13};
    ImRect drawn;
    frame([&] {
        drawn = elide_to_width(ImGui::GetWindowDrawList(), 10, 50, "A rather long label", style,
                               0xFF000000, 60);
    });
    EXPECT_LE(drawn.GetWidth(), 60.0f);
    EXPECT_GT(drawn.GetWidth(), 0.0f);
    bool cut = false;
    frame([&] {
        cut = font_row_height(ImGui::GetWindowDrawList(), "A rather long label", style, 0xFF000000,
                              10, 50, 40);
    });
    EXPECT_TRUE(cut);

    std::string arabic;
    for (int i = 0; i < 30; ++i)
        arabic += "\xD9\x83\xD9\x84\xD9\x85\xD8\xA9 ";  // "word " thirty times
    frame([&] {
        ImGui::PushItemWidth(200);
        ImGui::BeginChild("narrow", ImVec2(200, 400));
        rtl_wrap_layout(arabic, style, 0xFF000000, false);
        ImGui::EndChild();
    });
    const auto* label = node(arabic, "Label");
    ASSERT_NE(label, nullptr);  // reported in logical order, uncut
    EXPECT_GT(label->bounds->y1 - label->bounds->y0, 13 * 3);
    EXPECT_EQ(look_context().wrap_cache.size(), 1u);
    frame([&] {
        ImGui::BeginChild("narrow", ImVec2(200, 400));
        rtl_wrap_layout(arabic, style, 0xFF0000FF, false);  // another colour: same cache entry
        ImGui::EndChild();
    });
    EXPECT_EQ(look_context().wrap_cache.size(), 1u);
    frame([] { rtl_wrap_layout("Plain text", {}, 0xFF000000, false); });
    EXPECT_EQ(look_context().wrap_cache.size(), 1u);  // plain text bypasses the cache
}

TEST_F(Headless, BidiLabelsAndButtons) {
    const std::string mixed = "\xD8\xB5\xD9\x81\xD8\xAD\xD8\xA9 12";
    bool clicked = false;
    frame([&] {
        rtl_label(mixed, true, {}, ColourRole::Strong, 2);
        rtl_button("OK", false, ButtonKind::Normal, 84, 28);
    });
    const auto* button = node("OK", "Button");
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->bounds->x1 - button->bounds->x0, 84);
    EXPECT_NE(node(mixed, "Label"), nullptr);
    clicked = click("OK", [&] {
        rtl_label(mixed, true, {}, ColourRole::Strong, 2);
        return rtl_button("OK", false, ButtonKind::Accent, 84, 28);
    });
    EXPECT_TRUE(clicked);
}

TEST_F(Headless, SegmentedChoiceCheckBoxesAndFields) {
    const SegmentOption options[] = {{0, "mm"}, {1, "cm"}, {2, "in"}, {3, "pt"}};
    std::uint8_t current = 9;
    bool checked = false;
    std::string password = "s3cr\xC3\xA9t";
    auto body = [&] {
        bool changed = segmented_choice(options, current);
        themed_checkbox("Highlight fields", checked);
        text_field("Password", password, {true, false, 200});
        return changed;
    };
    frame(body);
    const auto* in = node("in", "RadioButton");
    ASSERT_NE(in, nullptr);
    EXPECT_GE(in->bounds->x1 - in->bounds->x0, 30);
    EXPECT_FLOAT_EQ(in->bounds->y1 - in->bounds->y0, 26);
    EXPECT_EQ(in->selected, std::optional<bool>(false));
    EXPECT_TRUE(click("in", body));
    EXPECT_EQ(current, 2);
    EXPECT_FALSE(click("in", body));  // the selected one again: no change
    click("Highlight fields", body);
    EXPECT_TRUE(checked);
    frame(body);
    EXPECT_EQ(node("Highlight fields")->toggled, desktop_ui::Toggled::True);
    const auto* field = node("Password", "TextInput");
    ASSERT_NE(field, nullptr);
    // Six characters (one of two bytes), six bullets: never the password itself.
    EXPECT_EQ(field->value,
              std::optional<std::string>("\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"
                                         "\xE2\x80\xA2\xE2\x80\xA2"));
}

TEST_F(Headless, FieldsWithArabicTextAreDrawnShapedWhileNotEdited) {
    std::string text =
        "\xD8\xB1\xD9\x82\xD9\x85 \xD9\xA1\xD9\xA2";  // "number" and two Arabic-Indic digits
    frame([&] { text_field("Name", text, {false, false, 300}); });
    const auto* field = node("Name", "TextInput");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->value, std::optional<std::string>(text));
    // Our glyph quads are in the draw list, right-aligned inside the field.
    float max_x = 0;
    size_t glyph_quads = 0;
    for (const auto& cmd : draw_list_->CmdBuffer) {
        if (cmd.TextureId == ImGui::GetIO().Fonts->TexID) continue;
        for (unsigned i = 0; i < cmd.ElemCount; i += 6) {
            const ImDrawVert* v =
                &draw_list_->VtxBuffer[draw_list_->IdxBuffer[cmd.IdxOffset + i] + cmd.VtxOffset];
            max_x = std::max(max_x, v[2].pos.x);
            ++glyph_quads;
        }
    }
    EXPECT_GE(glyph_quads, 5u);
    EXPECT_GT(max_x, field->bounds->x1 - 30);
}

TEST_F(Headless, WindowsAndPopupsCastSoftShadows) {
    EXPECT_EQ(window_shadow(true).alpha, 110);
    EXPECT_EQ(window_shadow(false).offset_y, 8);
    EXPECT_EQ(popup_shadow(false).blur, 16);
    ShadowCache shadows(textures_);
    const TextureId tex = shadows.texture(16);
    const auto& pic = textures_.live.at(tex);
    EXPECT_EQ(pic.width, 33);
    EXPECT_EQ(pic.rgba[3], 0);                         // the outer corner is clear
    EXPECT_EQ(pic.rgba[(16 * 33 + 16) * 4 + 3], 255);  // the middle is solid
    EXPECT_EQ(shadows.texture(16), tex);

    size_t shadow_vertices = 0;
    for (int f = 0; f < 2; ++f) {  // a new window shows from its second frame
        tree_.begin_frame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(100, 100));
        ImGui::SetNextWindowSize(ImVec2(200, 150));
        ImGui::Begin("floating");
        ImGui::End();
        draw_window_shadows(shadows);
        shadow_vertices = 0;
        for (const auto& v : ImGui::GetBackgroundDrawList()->VtxBuffer)
            shadow_vertices += v.col == IM_COL32(0, 0, 0, 38);
        ImGui::Render();
        tree_.finish();
    }
    EXPECT_EQ(shadow_vertices, 9u * 4u);  // nine slices around the one window
}

TEST_F(Headless, ThemedContainers) {
    std::uint8_t choice = 7;
    const OptionEntry<std::uint8_t> options[] = {{1, "A4"}, {2, "Letter"}};
    bool changed = false;
    float frame_height = 0;
    auto body = [&] {
        begin_full_scroll_area("home");
        begin_framed_panel("catalogue");
        changed |= option_list(options, choice);
        end_framed_panel();
        end_full_scroll_area();
        push_dialog_body_style();
        frame_height = ImGui::GetFrameHeight();
        pop_dialog_body_style();
        return changed;
    };
    frame(body);
    EXPECT_FLOAT_EQ(frame_height, 30);
    EXPECT_EQ(node("A4", "ListItem")->selected, std::optional<bool>(false));  // no entry matches 7
    EXPECT_TRUE(click("Letter", body));
    EXPECT_EQ(choice, 2);
    changed = false;
    EXPECT_FALSE(click("Letter", body));  // the selected entry again: no change
    bool bordered = false;                // the frame's border is in the child's own draw list
    const ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; i < data->CmdListsCount; ++i)
        for (const auto& v : data->CmdLists[i]->VtxBuffer)
            bordered |= v.col == to_toolkit_colour(current_theme().divider);
    EXPECT_TRUE(bordered);
}

TEST_F(Headless, ToastShowsThenClears) {
    StatusToast status{"Saved", 0};
    frame([&] { toast(status, 0); });
    EXPECT_NE(node("Saved", "Status"), nullptr);
    EXPECT_GT(status.first_shown, 0.0);
    ImGui::GetIO().DeltaTime = 1.0f;
    for (int i = 0; i < 3; ++i) frame([&] { toast(status, 40); });
    EXPECT_TRUE(status.message);
    frame([&] { toast(status, 0); });
    EXPECT_FALSE(status.message);
}

TEST_F(Headless, SplashDrawsHoldsFadesAndFinishes) {
    SplashState state = make_splash_state("en", nullptr);
    bool drew = false;
    frame([&] { drew = show_splash(state, 100.0); });
    EXPECT_TRUE(drew);
    EXPECT_NE(node("Kelvora PDF", "Splash"), nullptr);
    frame([&] { drew = show_splash(state, 101.5); });
    EXPECT_TRUE(drew);
    frame([&] { drew = show_splash(state, 101.76); });
    EXPECT_FALSE(drew);
    EXPECT_TRUE(state.finished);
}

TEST_F(Headless, MarkAndLicencesPanel) {
    const LicenceEntry entries[] = {{"First", "terms one"}, {"Second", "terms two"}};
    auto body = [&] {
        app_mark(28);
        app_mark(40);
        return licences_panel(entries, true);
    };
    frame(body);
    EXPECT_NE(node("Kelvora", "Image"), nullptr);
    EXPECT_NE(icons_->texture_for_svg("bytes://kelvora-pdf-mark.svg", app_mark_svg(), 28, 28), 0u);
    EXPECT_NE(node("Second", "TextInput"), nullptr);
    EXPECT_TRUE(click("Copy all", body));
    EXPECT_STREQ(ImGui::GetClipboardText(), "First\n\nterms one\n\nSecond\n\nterms two");
    frame([&] { licences_panel(entries, false); });
    EXPECT_NE(node("\xD9\x86\xD8\xB3\xD8\xAE \xD8\xA7\xD9\x84\xD9\x83\xD9\x84", "Button"), nullptr);
}

TEST_F(Headless, ListRowsAndDialogActions) {
    std::optional<std::string_view> chosen;
    auto body = [&] {
        two_line_row("Compress", "Make the file smaller", false, false);
        secondary_note("Nothing here yet");
        page_gap_marker(3, 400, 300, 120, "Insert pages", current_theme());
        chosen = dialog_action_row("Run", {"Close", "Clear"});
        return chosen.has_value();
    };
    frame(body);
    EXPECT_TRUE(
        has_vertex_colour(to_toolkit_colour(current_theme().text_muted)));  // disabled title
    EXPECT_EQ(node("Compress", "ListItem")->disabled, true);
    EXPECT_NE(node("Insert pages", "Button"), nullptr);
    const auto* run = node("Run");
    const auto* close = node("Close");
    const auto* clear = node("Clear");
    ASSERT_TRUE(run && close && clear);
    EXPECT_GT(run->bounds->x0, close->bounds->x0);  // from the right edge inwards
    EXPECT_GT(close->bounds->x0, clear->bounds->x0);
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(click("Close", body));
    frame(body);
    EXPECT_FALSE(chosen);
}

TEST_F(Headless, ApplicationStatusMessageUsesTheToast) {
    desktop_ui::AppState app;
    app.status = "Done";
    frame([&] { toast(app, 0); });
    EXPECT_GT(app.status_age, 0.0);
    EXPECT_NE(node("Done", "Status"), nullptr);
}

}  // namespace
}  // namespace ui_imgui::look

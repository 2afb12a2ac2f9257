#include "ui-imgui/look/icons.h"

#include <gtest/gtest.h>

#include "ui-imgui/look/icon_registry.h"
#include "ui-imgui/look/tests/fake_textures.h"

namespace ui_imgui::look {
namespace {

TEST(IconRegistry, HoldsTheInterfaceIconsWhiteAndThin) {
    const IconRegistry& reg = interface_icons();
    EXPECT_EQ(reg.icons.size(), 186u);
    EXPECT_EQ(icon_table().size(), 186u);
    for (const auto& [name, bytes] : reg.icons) {
        EXPECT_EQ(bytes->find("currentColor"), std::string::npos) << name;
        EXPECT_EQ(bytes->find("stroke-width=\"2\""), std::string::npos) << name;
        EXPECT_NE(bytes->find("stroke=\"#ffffff\""), std::string::npos) << name;
        EXPECT_NE(bytes->find("stroke-width=\"1.75\""), std::string::npos) << name;
    }
    const IconImage save = icon_image(reg, "save");
    EXPECT_EQ(save.uri, "bytes://icons/save.svg");
    const IconImage unknown = icon_image(reg, "no-such-icon");
    EXPECT_EQ(unknown.uri, "bytes://icons/no-such-icon.svg");  // the asked name stays in the URI
    EXPECT_EQ(unknown.bytes, reg.icons.at("square"));          // shared, not copied
    EXPECT_NE(icon_set_licence().find("ISC"), std::string_view::npos);
}

TEST(IconRegistry, BuildingReplacesAndFallsBack) {
    const IconEntry entries[] = {{"a", "<svg stroke=\"currentColor\" stroke-width=\"2\"/>"},
                                 {"bad", "\xFF"}};
    const IconRegistry reg =
        build_icon_registry(entries, {"#123456", std::nullopt}, "p/", "missing");
    EXPECT_EQ(*reg.icons.at("a"), "<svg stroke=\"#123456\" stroke-width=\"2\"/>");
    EXPECT_EQ(*reg.icons.at("bad"), "\xEF\xBF\xBD");
    EXPECT_TRUE(icon_image(reg, "zzz").bytes->empty());  // neither name nor fallback
    EXPECT_TRUE(icon_image(IconRegistry{}, "a").bytes->empty());
}

TEST(IconGeometry, DirectionalNamesAndPixelSnapping) {
    EXPECT_TRUE(is_directional_icon("chevron-right"));
    EXPECT_FALSE(is_directional_icon("chevron-down"));
    IconPlacement p = place_icon(10.3f, 10.3f, 13, 1.25f);
    EXPECT_FLOAT_EQ(p.x0, 4.0f);
    EXPECT_FLOAT_EQ(p.x1, 16.8f);
    EXPECT_EQ(p.px_w, 16u);
    p = place_icon(10, 10, 13, 1.25f);
    EXPECT_FLOAT_EQ(p.x0, 3.2f);
    EXPECT_FLOAT_EQ(p.y1, 16.8f);
    EXPECT_EQ(p.px_h, 17u);
    EXPECT_FALSE(valid_button_size(0));
    EXPECT_FALSE(valid_button_size(5000));
    EXPECT_FALSE(valid_button_size(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(valid_button_size(30));
}

TEST(IconRaster, EveryIconIsNonBlankAtTwoScales) {
    RsvgRasteriser rasteriser;
    for (const auto& [name, bytes] : interface_icons().icons) {
        for (int px : {16, 48}) {
            const auto raster = rasteriser.rasterise(*bytes, px, px);
            ASSERT_TRUE(raster) << name;
            ASSERT_EQ(raster->width, px);
            const double share = testing::covered(raster->rgba);
            EXPECT_GT(share, 0.02) << name << " at " << px;
            EXPECT_LT(share, 0.95) << name << " at " << px;
            // White strokes: every covered pixel is white, so a tint colours it.
            for (size_t i = 0; i < raster->rgba.size(); i += 4) {
                if (raster->rgba[i + 3] > 32) {
                    ASSERT_GE(raster->rgba[i], 250) << name;
                }
            }
        }
    }
    EXPECT_FALSE(rasteriser.rasterise("not svg", 16, 16));
}

TEST(IconCacheTest, OneTexturePerNameAndPixelSize) {
    RsvgRasteriser rasteriser;
    testing::FakeTextures textures;
    {
        IconCache cache(rasteriser, textures);
        const TextureId a = cache.texture("save", 16, 16);
        EXPECT_NE(a, 0u);
        EXPECT_EQ(cache.texture("save", 16, 16), a);
        EXPECT_NE(cache.texture("save", 32, 32), a);
        EXPECT_EQ(textures.live.at(cache.texture("save", 32, 32)).width, 32);
        EXPECT_EQ(cache.size(), 2u);
    }
    EXPECT_TRUE(textures.live.empty());  // the cache gives its textures back
}

}  // namespace
}  // namespace ui_imgui::look

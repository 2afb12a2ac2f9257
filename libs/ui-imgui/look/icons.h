#pragma once
// Icons on screen: SVG rasterised (librsvg behind a small interface) at the exact
// pixel size asked for, cached as textures by (name, pixel width, pixel height),
// drawn tinted into a square, mirrored for directional icons in right-to-left
// layouts; and the icon-only button.

#include <imgui.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ui-imgui/look/palette.h"
#include "ui-imgui/look/texture_factory.h"

namespace ui_imgui::look {

struct Raster {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha
};

class IconRasteriser {
  public:
    virtual ~IconRasteriser() = default;
    virtual std::optional<Raster> rasterise(std::string_view svg, int width, int height) = 0;
};

// librsvg and cairo.
class RsvgRasteriser final : public IconRasteriser {
  public:
    std::optional<Raster> rasterise(std::string_view svg, int width, int height) override;
};

// Textures by (name, pixel size), made through the texture factory on first use.
class IconCache {
  public:
    IconCache(IconRasteriser& rasteriser, TextureFactory& textures)
        : rasteriser_(&rasteriser), textures_(&textures) {}
    ~IconCache();
    IconCache(const IconCache&) = delete;
    IconCache& operator=(const IconCache&) = delete;

    // 0 when the picture could not be made.
    TextureId texture(std::string_view name, std::uint32_t px_w, std::uint32_t px_h);
    // Any other built-in picture, cached by its URI and size.
    TextureId texture_for_svg(std::string_view uri, std::string_view svg, std::uint32_t px_w,
                              std::uint32_t px_h);
    size_t size() const { return textures_by_key_.size(); }

  private:
    IconRasteriser* rasteriser_;
    TextureFactory* textures_;
    std::map<std::tuple<std::string, std::uint32_t, std::uint32_t>, TextureId> textures_by_key_;
};

// Largest icon raster made (a bigger request is clamped).
inline constexpr std::uint32_t kMaxIconPixels = 1024;

// Paints the named icon as a square of `size` points centred in [min, max], tinted.
// Mirrored when `mirrored_layout` and the icon is directional.
void icon_image(ImDrawList* list, ImVec2 min, ImVec2 max, std::string_view name, float size,
                Rgba tint, bool mirrored_layout);
// Icon-only button; true when clicked. `hover_text` (translated) is its tooltip and
// its label for the widget tree (the icon name when empty).
bool icon_button(const char* name, float size, bool selected, const char* hover_text);

}  // namespace ui_imgui::look

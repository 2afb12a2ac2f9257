#pragma once
// The interface icon registry: every icon as white SVG text under its name, handed
// out with an image URI; unknown names fall back to "square". Also the pure geometry
// of drawing an icon sharp on the pixel grid. No toolkit needed.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ui-imgui/look/icon_table.h"

namespace ui_imgui::look {

using SharedBytes = std::shared_ptr<const std::string>;

struct IconTint {
    std::string colour;                       // replaces every "currentColor"
    std::optional<std::string> stroke_width;  // replaces the 2 of stroke-width="2"
};

struct IconRegistry {
    std::unordered_map<std::string, SharedBytes> icons;
    std::string uri_prefix;
    std::string fallback_name;
};

struct IconImage {
    std::string uri;
    SharedBytes bytes;  // never null; empty when neither the name nor the fallback exists
};

IconRegistry build_icon_registry(std::span<const IconEntry> entries, const IconTint& tint,
                                 std::string uri_prefix, std::string fallback_name);
IconImage icon_image(const IconRegistry& registry, std::string_view name);

// The desktop program's registry: white strokes 1.75 wide, "bytes://icons/", "square".
// Built once on first use; read-only afterwards.
const IconRegistry& interface_icons();

// Icons that turn round when the layout runs right to left ("chevron-right", ...).
bool is_directional_icon(std::string_view name);

struct IconPlacement {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // points, edges snapped to physical pixels
    std::uint32_t px_w = 0, px_h = 0;      // raster size to request
};
// A square of `size` points centred on (cx, cy), each edge snapped to the pixel grid.
IconPlacement place_icon(float cx, float cy, float size, float pixels_per_point);

// Whether an icon button of this side draws at all (finite, > 0, <= 4096).
bool valid_button_size(float size);

}  // namespace ui_imgui::look

#include "ui-imgui/look/icon_registry.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace ui_imgui::look {

namespace {

std::string valid_utf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    const auto* s = reinterpret_cast<const uint8_t*>(in.data());
    const auto n = static_cast<int32_t>(in.size());
    for (int32_t i = 0; i < n;) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(s, i, n, c);
        if (c < 0) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(in.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
        }
    }
    return out;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

const SharedBytes& empty_bytes() {
    static const SharedBytes empty = std::make_shared<const std::string>();
    return empty;
}

}  // namespace

IconRegistry build_icon_registry(std::span<const IconEntry> entries, const IconTint& tint,
                                 std::string uri_prefix, std::string fallback_name) {
    IconRegistry registry;
    registry.icons.reserve(entries.size());
    for (const auto& entry : entries) {
        std::string svg = valid_utf8(entry.svg);
        replace_all(svg, "currentColor", tint.colour);
        if (tint.stroke_width)
            replace_all(svg, "stroke-width=\"2\"", "stroke-width=\"" + *tint.stroke_width + "\"");
        registry.icons[std::string(entry.name)] =
            std::make_shared<const std::string>(std::move(svg));
    }
    registry.uri_prefix = std::move(uri_prefix);
    registry.fallback_name = std::move(fallback_name);
    return registry;
}

IconImage icon_image(const IconRegistry& registry, std::string_view name) {
    IconImage image{registry.uri_prefix + std::string(name) + ".svg", empty_bytes()};
    if (registry.icons.empty()) return image;
    auto it = registry.icons.find(std::string(name));
    if (it == registry.icons.end()) it = registry.icons.find(registry.fallback_name);
    if (it != registry.icons.end()) image.bytes = it->second;
    return image;
}

const IconRegistry& interface_icons() {
    static const IconRegistry registry =
        build_icon_registry(icon_table(), IconTint{"#ffffff", "1.75"}, "bytes://icons/", "square");
    return registry;
}

bool is_directional_icon(std::string_view name) {
    static constexpr std::array<std::string_view, 17> kNames = {
        "undo",           "redo",          "undo-2",        "redo-2",        "log-out",
        "arrow-left",     "panel-left",    "file-input",    "arrow-right",   "panel-right",
        "file-output",    "chevron-left",  "chevron-right", "chevrons-left", "external-link",
        "chevrons-right", "arrow-up-right"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

IconPlacement place_icon(float cx, float cy, float size, float pixels_per_point) {
    const float ppp = pixels_per_point > 0 ? pixels_per_point : 1.0f;
    auto snap = [ppp](float v) { return std::round(v * ppp) / ppp; };
    IconPlacement p;
    p.x0 = snap(cx - size * 0.5f);
    p.x1 = snap(cx + size * 0.5f);
    p.y0 = snap(cy - size * 0.5f);
    p.y1 = snap(cy + size * 0.5f);
    auto px = [ppp](float extent) {
        const double v = std::round(static_cast<double>(extent) * ppp);
        return static_cast<std::uint32_t>(
            std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 4294967295.0));
    };
    p.px_w = px(p.x1 - p.x0);
    p.px_h = px(p.y1 - p.y0);
    return p;
}

bool valid_button_size(float size) {
    return std::isfinite(size) && size > 0.0f && size <= 4096.0f;
}

}  // namespace ui_imgui::look

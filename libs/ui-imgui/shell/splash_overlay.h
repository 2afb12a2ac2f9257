#pragma once
// A plain start-up overlay: product name, version, channel and subtitle,
// over the whole window at the given opacity.

#include <string>

namespace ui_imgui {

struct SplashText {
    std::string product;
    std::string version;
    std::string channel;
    std::string subtitle;
};

void draw_splash_overlay(const SplashText& text, float opacity);

}  // namespace ui_imgui

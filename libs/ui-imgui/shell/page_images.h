#pragma once
// The page image of each open document, drawn by its render pool and kept as
// a texture: enough for a plain document view until the full view lands.

#include <imgui.h>

#include <cstdint>
#include <map>

#include "desktop-ui/app/app_state.h"
#include "ui-imgui/shell/window_port.h"

namespace ui_imgui {

// A page image is not drawn larger than this many pixels on either side.
inline constexpr float kMaxPageImagePixels = 4096.0F;

class PageImages {
  public:
    explicit PageImages(TextureHost* host) : host_(host) {}
    PageImages(const PageImages&) = delete;
    PageImages& operator=(const PageImages&) = delete;
    ~PageImages();

    struct Image {
        ImTextureID texture = nullptr;
        int width = 0;
        int height = 0;
        float scale = 0.0F;  // pixels per point it was drawn at
    };

    // Asks for page 0 at the scale (pixels per point) when the image on hand
    // is missing or drawn at a scale far from it, and takes finished images.
    // Returns the image to show, if any. True in `waiting` while a request is
    // out.
    const Image* page_image(desktop_ui::AppState& state, desktop_ui::DocId doc, float scale,
                            bool& waiting);

    // Drops the textures of documents that are no longer open.
    void forget_closed(const desktop_ui::AppState& state);

  private:
    struct Entry {
        Image image;
        float requested = 0.0F;
    };
    TextureHost* host_;
    std::map<desktop_ui::DocId, Entry> entries_;
};

}  // namespace ui_imgui

#pragma once
// Renderers of their own for page images of the canvas and dialogs, and the
// text of every page for compare, so that neither waits for nor disturbs
// the main view's render pool.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/session.h"
#include "render/render_pool.h"

namespace kv::engine {

// A snapshot that stays valid while the document changes: shared bytes and
// settings, and each page's displayed size in points.
struct RenderSource {
    SharedBytes bytes;
    render::RenderOptions options;
    std::vector<std::array<float, 2>> page_sizes;
    render::SharedBackend backend;
};

RenderSource render_source_of(const OpenDocument& document);
// A pool with one worker over the source; used like any render pool.
render::RenderPool start_private_renderer(const RenderSource& source);

// One word of a page, its box in the page's user space (x0, y0, x1, y1 with
// y growing upward).
struct TextPiece {
    std::uint64_t page = 0;
    std::string text;
    std::array<float, 4> box{0, 0, 0, 0};
};

// The words of a page's text with their boxes in user space; `page` gives
// the page's visible box, displayed size and rotation.
std::vector<TextPiece> page_text_pieces(const render::PageText& text,
                                        const render::StructurePage& page,
                                        std::uint64_t page_index);

// Every page's words in page order, read from the document's bytes with its
// password and default render settings; pages without text add nothing.
std::vector<TextPiece> page_texts_for_compare(const OpenDocument& document);

}  // namespace kv::engine

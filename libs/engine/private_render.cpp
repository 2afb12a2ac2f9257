#include "engine/private_render.h"

#include <algorithm>

#include "render/page_job.h"

namespace kv::engine {
namespace {

render::SharedBackend backend_of(const OpenDocument& document) {
    return document.render_backend ? document.render_backend : render::mupdf_backend();
}

// Displayed-page point (origin top-left, y down) to user space.
std::array<float, 2> to_user_space(float x, float y, const render::StructurePage& page) {
    const auto [x0, y0, x1, y1] = page.box;
    const float width = page.size[0] > 0 ? page.size[0] : 1.0f;
    const float height = page.size[1] > 0 ? page.size[1] : 1.0f;
    // Fractions across the displayed page, so user units and rotation both
    // fall out of the box's own size.
    const float u = x / width;
    const float v = y / height;
    const float w = x1 - x0;
    const float h = y1 - y0;
    switch (page.rotation) {
        case 90:
            return {x0 + v * w, y0 + u * h};
        case 180:
            return {x1 - u * w, y0 + v * h};
        case 270:
            return {x1 - v * w, y1 - u * h};
        default:
            return {x0 + u * w, y1 - v * h};
    }
}

std::array<float, 4> user_box(const render::TextBox& box, const render::StructurePage& page) {
    const auto a = to_user_space(box.x0, box.y0, page);
    const auto b = to_user_space(box.x1, box.y1, page);
    return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[0], b[0]), std::max(a[1], b[1])};
}

}  // namespace

RenderSource render_source_of(const OpenDocument& document) {
    RenderSource source;
    source.bytes = document.render_bytes ? document.render_bytes : document.bytes;
    source.options = document.render_options;
    source.page_sizes.reserve(document.inspection.pages.size());
    for (const render::StructurePage& page : document.inspection.pages)
        source.page_sizes.push_back(page.size);
    source.backend = backend_of(document);
    return source;
}

render::RenderPool start_private_renderer(const RenderSource& source) {
    return render::start_render_pool(source.bytes, 1, source.options, false,
                                     source.backend ? source.backend : render::mupdf_backend());
}

std::vector<TextPiece> page_text_pieces(const render::PageText& text,
                                        const render::StructurePage& page,
                                        std::uint64_t page_index) {
    std::vector<TextPiece> pieces;
    render::TextBox box;
    std::string word;
    const auto flush = [&] {
        if (!word.empty()) pieces.push_back({page_index, std::move(word), user_box(box, page)});
        word.clear();
    };
    const std::size_t n = text.chars.size();
    for (std::size_t i = 0; i < n; ++i) {
        const render::TextChar& c = text.chars[i];
        const bool blank = c.text.empty() || c.text == " " || c.text == "\t";
        const bool new_line =
            i > 0 && i < text.line_ids.size() && text.line_ids[i] != text.line_ids[i - 1];
        const bool gap = i < text.space_before.size() && text.space_before[i] != 0;
        if (new_line || gap || blank) flush();
        if (blank) continue;
        if (word.empty()) {
            box = c.box;
        } else {
            box = {std::min(box.x0, c.box.x0), std::min(box.y0, c.box.y0),
                   std::max(box.x1, c.box.x1), std::max(box.y1, c.box.y1)};
        }
        word += c.text;
    }
    flush();
    return pieces;
}

std::vector<TextPiece> page_texts_for_compare(const OpenDocument& document) {
    std::vector<TextPiece> pieces;
    render::RenderOptions options;
    if (document.open_password)
        options.password = std::make_shared<const std::string>(*document.open_password);
    options.layer_visibility = std::make_shared<const render::LayerVisibility>();
    options.colour_setting = render::kColourSettingOff;
    options.hide_comments = false;
    render::RenderDocument private_document =
        render::open_render_document(document.bytes, options, backend_of(document));
    const std::size_t pages = document.inspection.pages.size();
    for (std::size_t page = 0; page < pages; ++page) {
        render::RenderRequest request;
        request.page = page;
        request.scale = 1.0f;
        request.text = true;
        const render::RenderResult result = render::render_page(private_document, request);
        if (!result.page_text) continue;
        std::vector<TextPiece> found =
            page_text_pieces(*result.page_text, document.inspection.pages[page], page);
        std::move(found.begin(), found.end(), std::back_inserter(pieces));
    }
    return pieces;
}

}  // namespace kv::engine

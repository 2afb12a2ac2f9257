#pragma once
// Extraction of one page's text: the interpreter runs the page into a text
// device, and the glyphs it reports become the page's characters in reading
// order.

#include <memory>
#include <string>
#include <utility>

#include <tl/expected.hpp>

#include "render/backend.h"
#include "render/text/text_spans.h"
#include "render/text/text_types.h"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace kv::render {

// Width and height of the displayed page in points (after rotation and user
// unit), the frame every character box of the page lives in.
std::pair<float, float> page_text_size(const PageGeometry& page);

// The transform from the page's user space to page-text coordinates.
fz_matrix page_text_transform(const PageGeometry& page);

// Runs the page (and, unless hidden, its annotations; always its widgets)
// with `ctx` on the calling thread. A failure carries the interpreter's or
// the extraction's message.
tl::expected<std::shared_ptr<PageText>, std::string> extract_page_text(fz_context* ctx, pdf_document* doc,
                                                                       int page_index, const PageGeometry& page,
                                                                       bool hide_comments, fz_cookie* cookie);

// Everything after interpretation: span clean-up, ordering and the page text.
std::shared_ptr<PageText> finish_page_text(TextSink& sink, float width, float height);

}  // namespace kv::render

#include "render/text/text_extract.h"

#include <algorithm>
#include <cmath>

#include "render/page_job.h"
#include "render/text/rtl_repair.h"
#include "render/text/text_device.h"
#include "render/text/text_reading_order.h"

namespace kv::render {

std::pair<float, float> page_text_size(const PageGeometry& page) {
  const auto box = visible_box(page);
  float width = std::max(static_cast<float>(box[2]), 1.0f) * page.user_unit;
  float height = std::max(static_cast<float>(box[3]), 1.0f) * page.user_unit;
  if (page.rotation == 90 || page.rotation == 270) std::swap(width, height);
  return {width, height};
}

fz_matrix page_text_transform(const PageGeometry& page) {
  const auto box = visible_box(page);
  const float u = page.user_unit;
  const float left = static_cast<float>(box[0]);
  const float top = static_cast<float>(box[1] + box[3]);
  const float wd = static_cast<float>(box[2]) * u;
  const float hd = static_cast<float>(box[3]) * u;
  fz_matrix m = fz_make_matrix(u, 0, 0, -u, -left * u, top * u);
  switch (page.rotation) {
    case 90: m = fz_concat(m, fz_make_matrix(0, 1, -1, 0, hd, 0)); break;
    case 180: m = fz_concat(m, fz_make_matrix(-1, 0, 0, -1, wd, hd)); break;
    case 270: m = fz_concat(m, fz_make_matrix(0, -1, 1, 0, 0, wd)); break;
    default: break;
  }
  return m;
}

std::shared_ptr<PageText> finish_page_text(TextSink& sink, float width, float height) {
  shaping_check(sink.repair, sink.records, sink.merged_pairs);
  decomposition_repair(sink.repair, sink.records, sink.glyph_text_missing);
  if (sink.pending_span) end_actual_text_span(sink);
  // Merged glyphs order by the geometry of the last glyph they stand for.
  // The pairs index the records as they were merged, so they are applied
  // before the ActualText step renumbers the records.
  for (auto [first, last] : sink.merged_pairs) {
    if (first < sink.records.size() && last < sink.records.size())
      sink.records[first].ordering_geometry = std::make_pair(sink.records[last].box, sink.records[last].quad);
  }
  actual_text_duplicates(sink);

  std::vector<TextChar> chars;
  std::vector<GlyphRecord> segments;
  chars.reserve(sink.records.size());
  segments.reserve(sink.records.size());
  for (auto& r : sink.records) {
    if (r.text.empty()) continue;
    TextChar c;
    c.text = r.text;
    c.box = r.box;
    c.quad = r.quad;
    c.dir = r.dir32;
    chars.push_back(std::move(c));
    GlyphRecord seg = r;
    if (r.ordering_geometry) {
      seg.box = r.ordering_geometry->first;
      seg.quad = r.ordering_geometry->second;
    }
    segments.push_back(std::move(seg));
  }
  auto page = std::make_shared<PageText>();
  assemble_reading_order(chars, segments, width, height, sink.quad_attributes, *page);
  page->width = width;
  page->height = height;
  page->glyph_text_missing = sink.glyph_text_missing;
  repair_rtl_page_text(*page);
  return page;
}

namespace {

// Nothing with a destructor lives in this frame: MuPDF errors unwind it by
// longjmp. Answers null on success, otherwise MuPDF's message.
const char* run_page(fz_context* ctx, pdf_document* doc, int index, fz_matrix ctm, bool hide_comments,
                     fz_device* dev, TextHooks* hooks, fz_cookie* cookie) {
  pdf_page* page = nullptr;
  pdf_processor* proc = nullptr;
  const char* failure = nullptr;
  fz_var(page);
  fz_var(proc);
  fz_var(failure);
  fz_try(ctx) {
    page = pdf_load_page(ctx, doc, index);
    proc = pdf_new_run_processor(ctx, dev, ctm, "View", nullptr, nullptr, cookie);
    install_text_hooks(hooks, proc);
    pdf_process_contents(ctx, proc, doc, pdf_page_resources(ctx, page), pdf_page_contents(ctx, page), cookie);
    pdf_close_processor(ctx, proc);
    pdf_drop_processor(ctx, proc);
    proc = nullptr;
    // Annotation appearances follow the page content, as they are drawn.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 0 && hide_comments) continue;
      pdf_annot* annot = pass == 0 ? pdf_first_annot(ctx, page) : pdf_first_widget(ctx, page);
      while (annot) {
        proc = pdf_new_run_processor(ctx, dev, ctm, "View", nullptr, nullptr, cookie);
        install_text_hooks(hooks, proc);
        pdf_process_annot(ctx, proc, annot, cookie);
        pdf_close_processor(ctx, proc);
        pdf_drop_processor(ctx, proc);
        proc = nullptr;
        annot = pass == 0 ? pdf_next_annot(ctx, annot) : pdf_next_widget(ctx, annot);
      }
    }
    fz_close_device(ctx, dev);
  }
  fz_always(ctx) {
    pdf_drop_processor(ctx, proc);
    fz_drop_page(ctx, reinterpret_cast<fz_page*>(page));
  }
  fz_catch(ctx) { failure = fz_caught_message(ctx); }
  return failure;
}

}  // namespace

tl::expected<std::shared_ptr<PageText>, std::string> extract_page_text(fz_context* ctx, pdf_document* doc,
                                                                       int page_index, const PageGeometry& page,
                                                                       bool hide_comments, fz_cookie* cookie) {
  try {
    const auto [width, height] = page_text_size(page);
    TextSink sink;
    TextHooks hooks(ctx, sink);
    hooks.set_page_bounds(width, height);
    fz_device* dev = new_text_device(ctx, hooks);
    if (!dev) return tl::unexpected(std::string("the text device could not be made"));
    const char* failure = run_page(ctx, doc, page_index, page_text_transform(page), hide_comments, dev, &hooks, cookie);
    fz_drop_device(ctx, dev);
    if (failure) return tl::unexpected(std::string(failure));
    if (hooks.failure()) return tl::unexpected(*hooks.failure());
    if (cookie && cookie->abort) return tl::unexpected(std::string("render job cancelled"));
    return finish_page_text(sink, width, height);
  } catch (const std::exception& e) {
    return tl::unexpected(std::string(e.what()));
  } catch (...) {
    return tl::unexpected(std::string("unknown panic"));
  }
}

}  // namespace kv::render

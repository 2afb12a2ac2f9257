#include "engine/export_pages.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/dates_text.h"
#include "imageio/page_image.h"
#include "render/text/text_query.h"

namespace kv::engine {
namespace {

std::string missing_page(std::uint64_t page) { return fmt::format("page {} does not exist", page + 1); }

}  // namespace

ExportSource export_source_of(const OpenDocument& document) {
  const render::SharedBackend backend = document.render_backend ? document.render_backend : render::mupdf_backend();
  return {render::open_render_document(document.render_bytes ? document.render_bytes : document.bytes,
                                       document.render_options, backend),
          document.inspection.pages.size()};
}

ExportImageFormat export_image_format(std::uint8_t code) {
  if (code == 0) return ExportImageFormat::Png;
  if (code == 1) return ExportImageFormat::Jpeg;
  return ExportImageFormat::Tiff;
}

float export_scale(double dpi) {
  // NaN compares false everywhere; it is taken as the lowest resolution.
  const double clamped = dpi >= kMinExportDpi ? std::min(dpi, kMaxExportDpi) : kMinExportDpi;
  return static_cast<float>(clamped / 72.0);
}

tl::expected<std::vector<std::uint8_t>, std::string> export_page_image(ExportSource& source, std::uint64_t page,
                                                                       double dpi, std::uint8_t format,
                                                                       std::int32_t jpeg_quality) {
  if (page >= source.page_count) return tl::unexpected(missing_page(page));
  render::RenderRequest request;
  request.page = page;
  request.scale = export_scale(dpi);
  render::RenderResult result = render::render_page(source.document, request);
  if (result.error) return tl::unexpected(fmt::format("page {}: {}", page + 1, *result.error));
  imageio::ImageFormat encoding = imageio::ImageFormat::Tiff;
  switch (export_image_format(format)) {
    case ExportImageFormat::Png: encoding = imageio::ImageFormat::Png; break;
    case ExportImageFormat::Jpeg: encoding = imageio::ImageFormat::Jpeg; break;
    case ExportImageFormat::Tiff: break;
  }
  // JPEG pages are flattened onto white by the encoder.
  return imageio::encode_page_image(result.pixels, result.width, result.height, encoding,
                                    std::clamp(jpeg_quality, kMinJpegQuality, kMaxJpegQuality));
}

tl::expected<std::string, std::string> page_text_for_export(ExportSource& source, std::uint64_t page) {
  if (page >= source.page_count) return tl::unexpected(missing_page(page));
  render::RenderRequest request;
  request.page = page;
  request.scale = 1.0f;
  request.text = true;
  const render::RenderResult result = render::render_page(source.document, request);
  if (result.page_text) return render::char_range_text(*result.page_text, 0, result.page_text->chars.size());
  return tl::unexpected(fmt::format("page {}: {}", page + 1, result.error.value_or("no text layer")));
}

tl::expected<std::string, std::string> pages_text_for_export(ExportSource& source,
                                                             const std::vector<std::uint64_t>& pages) {
  std::string text;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) text.push_back('\f');
    auto page_text = page_text_for_export(source, pages[i]);
    if (!page_text) return page_text;
    text += trim_white_space_end(*page_text);
    text.push_back('\n');
  }
  return text;
}

}  // namespace kv::engine

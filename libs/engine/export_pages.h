#pragma once
// Export of pages as images (PNG, JPEG, TIFF) and as plain text, one page at
// a time on the calling thread.

#include <cstdint>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "engine/session.h"
#include "render/page_job.h"

namespace kv::engine {

// What the export renders from: a render document of the caller's own and
// the document's page count.
struct ExportSource {
    render::RenderDocument document;
    std::uint64_t page_count = 0;
};

// A render document over the document's current bytes and render settings.
ExportSource export_source_of(const OpenDocument& document);

enum class ExportImageFormat : std::uint8_t { Png = 0, Jpeg = 1, Tiff = 2 };
// 0 is PNG, 1 JPEG, every other code TIFF.
ExportImageFormat export_image_format(std::uint8_t code);

// The resolution range of exported images: below it pages are unreadable,
// above it a page would pass the renderer's size limits.
inline constexpr double kMinExportDpi = 18;
inline constexpr double kMaxExportDpi = 1200;

float export_scale(double dpi);

// The quality scale of JPEG encoders.
inline constexpr std::int32_t kMinJpegQuality = 1;
inline constexpr std::int32_t kMaxJpegQuality = 100;

tl::expected<std::vector<std::uint8_t>, std::string> export_page_image(ExportSource& source,
                                                                       std::uint64_t page,
                                                                       double dpi,
                                                                       std::uint8_t format,
                                                                       std::int32_t jpeg_quality);
// The page's text, lines separated by line breaks.
tl::expected<std::string, std::string> page_text_for_export(ExportSource& source,
                                                            std::uint64_t page);
// Each page's text without trailing white space and with a line feed after
// it; pages are separated by a form feed. The first failure is the answer.
tl::expected<std::string, std::string> pages_text_for_export(
    ExportSource& source, const std::vector<std::uint64_t>& pages);

}  // namespace kv::engine

#pragma once
// PDF text strings, displayed dates and the search folding of text boxes.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kv::render {

// UTF-16BE with FE FF, UTF-8 with EF BB BF, otherwise PDFDocEncoding.
std::string decode_pdf_text_string(std::span<const std::uint8_t> bytes);
inline std::string decode_pdf_text_string(std::string_view bytes) {
  return decode_pdf_text_string(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}
// "D:20240315093000+01'00'" shows as "2024-03-15 09:30"; other texts unchanged.
std::string display_pdf_date(std::string_view date);
// Case folding for search boxes (dotted and dotless i fold to i, sigmas to σ).
std::string fold_for_search(std::string_view text);

}  // namespace kv::render

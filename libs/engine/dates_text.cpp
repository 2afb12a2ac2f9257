#include "engine/dates_text.h"

#include "render/text/text_unicode.h"

namespace kv::engine {

std::vector<CodePoint> decode_code_points(std::string_view text) {
  std::vector<CodePoint> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t value = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07;
    } else if (lead >= 0x80) {
      out.push_back({0xFFFD, i, 1});
      ++i;
      continue;
    }
    bool valid = i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (valid && ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
                  (value >= 0xD800 && value <= 0xDFFF))) {
      valid = false;
    }
    if (!valid) {
      out.push_back({0xFFFD, i, 1});
      ++i;
      continue;
    }
    out.push_back({value, i, length});
    i += length;
  }
  return out;
}

std::string_view trim_white_space(std::string_view text) {
  const std::vector<CodePoint> points = decode_code_points(text);
  std::size_t first = 0;
  while (first < points.size() && render::is_white_space(points[first].value)) ++first;
  std::size_t last = points.size();
  while (last > first && render::is_white_space(points[last - 1].value)) --last;
  if (first == last) return text.substr(0, 0);
  const std::size_t begin = points[first].offset;
  const std::size_t end = points[last - 1].offset + points[last - 1].length;
  return text.substr(begin, end - begin);
}

}  // namespace kv::engine

namespace kv::engine {

std::string_view trim_white_space_end(std::string_view text) {
  const std::vector<CodePoint> points = decode_code_points(text);
  std::size_t last = points.size();
  while (last > 0 && render::is_white_space(points[last - 1].value)) --last;
  if (last == 0) return text.substr(0, 0);
  return text.substr(0, points[last - 1].offset + points[last - 1].length);
}

}  // namespace kv::engine

#include "render/text_strings.h"

#include <vector>

#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "cos/object.h"
#include "render/text_unicode.h"

namespace kv::render {

std::string decode_pdf_text_string(std::span<const std::uint8_t> bytes) {
  return kv::cos::decode_text_string(bytes);
}

// display_pdf_date is defined once, with the structure readers (inspect_values.cpp).

std::string fold_for_search(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : utf8_code_points(text)) {
    if (c == U'I' || c == U'i' || c == 0x130 || c == 0x131) {
      out.push_back('i');
    } else if (c == 0x3A3 || c == 0x3C2 || c == 0x3C3) {
      append_utf8(out, 0x3C3);
    } else if (c <= 0xBF) {
      append_utf8(out, c >= U'A' && c <= U'Z' ? c + 32 : c);
    } else {
      icu::UnicodeString s(static_cast<UChar32>(c));
      s.toLower(icu::Locale::getRoot());
      std::string piece;
      s.toUTF8String(piece);
      out += piece;
    }
  }
  return out;
}

}  // namespace kv::render

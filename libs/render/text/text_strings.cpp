#include "render/text/text_strings.h"

#include <vector>

#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "cos/object.h"
#include "render/text/text_unicode.h"

namespace kv::render {

std::string decode_pdf_text_string(std::span<const std::uint8_t> bytes) {
  return kv::cos::decode_text_string(bytes);
}

std::string display_pdf_date(std::string_view date) {
  std::string_view rest = date;
  while (rest.substr(0, 2) == "D:") rest.remove_prefix(2);
  bool ok = rest.size() >= 12 &&
            (rest.size() == 12 || (static_cast<unsigned char>(rest[12]) & 0xC0) != 0x80);
  for (std::size_t i = 0; ok && i < 12; ++i) ok = rest[i] >= '0' && rest[i] <= '9';
  if (!ok) return std::string(date);
  std::string out;
  out.reserve(16);
  out.append(rest.substr(0, 4)).push_back('-');
  out.append(rest.substr(4, 2)).push_back('-');
  out.append(rest.substr(6, 2)).push_back(' ');
  out.append(rest.substr(8, 2)).push_back(':');
  out.append(rest.substr(10, 2));
  return out;
}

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

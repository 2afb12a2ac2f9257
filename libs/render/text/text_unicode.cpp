#include "render/text/text_unicode.h"

#include <unicode/uchar.h>

#include "cos/utf8.h"

namespace kv::render {

std::vector<char32_t> utf8_code_points(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xc0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3f);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

void append_utf8(std::string& out, char32_t cp) { cos::utf8::append(out, cp); }

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

bool is_rtl_char(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
         (c >= 0x1E800 && c <= 0x1EFFF);
}

bool is_wide_char(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3134F);
}

bool is_hangul_char(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xFFA0 && c <= 0xFFDC);
}

bool is_complex_script_char(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0900 && c <= 0x0DFF) ||
         (c >= 0x0E00 && c <= 0x0EFF) || (c >= 0x1000 && c <= 0x109F) ||
         (c >= 0x1780 && c <= 0x17FF);
}

namespace {
template <typename Pred>
bool any_cp(std::string_view text, Pred pred) {
  for (char32_t c : utf8_code_points(text))
    if (pred(c)) return true;
  return false;
}
}  // namespace

bool has_rtl_char(std::string_view t) { return any_cp(t, is_rtl_char); }
bool has_wide_char(std::string_view t) { return any_cp(t, is_wide_char); }
bool has_unspaced_wide_char(std::string_view t) {
  return any_cp(t, [](char32_t c) { return is_wide_char(c) && !is_hangul_char(c); });
}
bool starts_with_combining_mark(std::string_view t) {
  const auto cps = utf8_code_points(t);
  if (cps.empty()) return false;
  const auto type = u_charType(static_cast<UChar32>(cps.front()));
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK;
}
bool has_complex_script_char(std::string_view t) { return any_cp(t, is_complex_script_char); }
bool has_visible_code_point(std::string_view t) {
  return any_cp(t, [](char32_t c) { return !is_control(c); });
}
bool is_blank_text(std::string_view t) {
  return !any_cp(t, [](char32_t c) { return !is_white_space(c); });
}

StrongDir strong_direction(char32_t c) {
  switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_LEFT_TO_RIGHT:
      return StrongDir::Ltr;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
      return StrongDir::Rtl;
    default:
      return StrongDir::None;
  }
}

}  // namespace kv::render

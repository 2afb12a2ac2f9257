// Page-wide right-to-left clean-up: presentation forms become plain Arabic
// letters, and brackets of right-to-left lines that only balance when read
// mirrored are swapped with their partners.

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "render/text/rtl_repair.h"
#include "render/text/text_unicode.h"

namespace kv::render {

namespace {

bool is_presentation_form(char32_t c) { return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC); }

std::string nfkc_of(char32_t c) {
  UErrorCode err = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(err);
  std::string out;
  if (U_FAILURE(err) || nfkc == nullptr) {
    append_utf8(out, c);
    return out;
  }
  icu::UnicodeString src(static_cast<UChar32>(c));
  icu::UnicodeString dst = nfkc->normalize(src, err);
  if (U_FAILURE(err)) {
    append_utf8(out, c);
    return out;
  }
  dst.toUTF8String(out);
  return out;
}

void fold_presentation_forms(std::string& text) {
  auto cps = utf8_code_points(text);
  bool any = false;
  for (char32_t c : cps) any = any || is_presentation_form(c);
  if (!any) return;
  std::string out;
  for (char32_t c : cps) {
    if (is_presentation_form(c))
      out += nfkc_of(c);
    else
      append_utf8(out, c);
  }
  text = std::move(out);
}

char32_t mirror_bracket(char32_t c) {
  switch (c) {
    case U'(': return U')';
    case U')': return U'(';
    case U'[': return U']';
    case U']': return U'[';
    case U'{': return U'}';
    case U'}': return U'{';
    default: return c;
  }
}

bool is_opener(char32_t c) { return c == U'(' || c == U'[' || c == U'{'; }
bool is_closer(char32_t c) { return c == U')' || c == U']' || c == U'}'; }

// Whether the brackets balance, each read as itself or as its mirror.
bool brackets_balance(const std::vector<char32_t>& cps, bool mirrored) {
  std::vector<char32_t> stack;
  for (char32_t raw : cps) {
    char32_t c = mirrored ? mirror_bracket(raw) : raw;
    if (is_opener(c)) {
      stack.push_back(c);
    } else if (is_closer(c)) {
      if (stack.empty() || stack.back() != mirror_bracket(c)) return false;
      stack.pop_back();
    }
  }
  return stack.empty();
}

void mirror_line_brackets(PageText& page, std::size_t start, std::size_t end) {
  std::vector<char32_t> cps;
  std::size_t rtl = 0, ltr = 0;
  for (std::size_t i = start; i < end; ++i) {
    for (char32_t c : utf8_code_points(page.chars[i].text)) {
      cps.push_back(c);
      auto d = strong_direction(c);
      if (d == StrongDir::Rtl) ++rtl;
      if (d == StrongDir::Ltr) ++ltr;
    }
  }
  if (rtl <= ltr) return;
  if (brackets_balance(cps, false) || !brackets_balance(cps, true)) return;
  for (std::size_t i = start; i < end; ++i) {
    std::string out;
    for (char32_t c : utf8_code_points(page.chars[i].text)) append_utf8(out, mirror_bracket(c));
    page.chars[i].text = std::move(out);
  }
}

}  // namespace

void repair_rtl_page_text(PageText& page) {
  for (auto& c : page.chars) fold_presentation_forms(c.text);
  const std::size_t n = page.chars.size();
  std::size_t start = 0;
  while (start < n) {
    std::size_t end = start + 1;
    if (start >= page.line_ids.size()) {
      end = n;  // characters without a line id form one last group
    } else {
      while (end < n && end < page.line_ids.size() && page.line_ids[end] == page.line_ids[start]) ++end;
    }
    mirror_line_brackets(page, start, end);
    start = end;
  }
}

}  // namespace kv::render

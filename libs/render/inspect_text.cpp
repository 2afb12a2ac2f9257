#include "render/inspect_text.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace kv::render {
namespace {

void append_utf8(std::string& out, UChar32 c) {
  char buf[4];
  std::int32_t len = 0;
  UBool error = false;
  U8_APPEND(buf, len, 4, c, error);
  if (!error) out.append(buf, static_cast<std::size_t>(len));
}

}  // namespace

std::string fold_for_search(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::int32_t i = 0;
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto n = static_cast<std::int32_t>(text.size());
  while (i < n) {
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0) c = 0xFFFD;
    if (c == 'I' || c == 'i' || c == 0x130 || c == 0x131) {
      out.push_back('i');
    } else if (c == 0x3A3 || c == 0x3C2 || c == 0x3C3) {
      append_utf8(out, 0x3C3);
    } else if (c <= 0xBF) {
      out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    } else {
      UChar src[2];
      std::int32_t src_len = 0;
      U16_APPEND_UNSAFE(src, src_len, c);
      UChar dest[8];
      UErrorCode status = U_ZERO_ERROR;
      std::int32_t len = u_strToLower(dest, 8, src, src_len, "", &status);
      if (U_FAILURE(status)) {
        append_utf8(out, c);
        continue;
      }
      for (std::int32_t k = 0; k < len;) {
        UChar32 lc;
        U16_NEXT(dest, k, len, lc);
        append_utf8(out, lc);
      }
    }
  }
  return out;
}

}  // namespace kv::render

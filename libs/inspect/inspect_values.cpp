#include "inspect/inspect_values.h"

#include <algorithm>
#include <cmath>

#include "cos/object.h"
#include "cos/utf8.h"

namespace kv::render {
namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Decodes the code point starting at `i` of valid UTF-8 text; sets `len`.
char32_t decode_at(std::string_view s, std::size_t i, std::size_t& len) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    len = 1;
    return b;
  }
  int n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  char32_t c = b & (0x3F >> (n - 1));
  for (int k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  len = static_cast<std::size_t>(n);
  return c;
}

// Length of the code point that ends at `end` (exclusive).
std::size_t last_len(std::string_view s, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  return end - start;
}

std::string trim_text(std::string text) {
  std::string_view s = text;
  // NULs first, then white space; a space outside a NUL stays.
  while (!s.empty() && s.front() == '\0') s.remove_prefix(1);
  while (!s.empty() && s.back() == '\0') s.remove_suffix(1);
  while (!s.empty()) {
    std::size_t len = 0;
    if (!is_white_space(decode_at(s, 0, len))) break;
    s.remove_prefix(len);
  }
  while (!s.empty()) {
    std::size_t len = last_len(s, s.size());
    std::size_t l2 = 0;
    if (!is_white_space(decode_at(s, s.size() - len, l2))) break;
    s.remove_suffix(len);
  }
  return std::string(s);
}

}  // namespace

std::string lossy_utf8(std::string_view bytes) { return cos::utf8::lossy(cos::utf8::as_bytes(bytes)); }

Obj resolve_or_self(const DocumentAccess& doc, const Obj& object) {
  auto r = doc.resolve(object);
  return r ? r->object : object;
}

const ObjDict* dictionary_of(const DocumentAccess& doc, const Obj& object) {
  if (!object) return nullptr;
  return resolve_or_self(doc, object)->dict_like();
}

Obj resolved_entry(const DocumentAccess& doc, const ObjDict& dict, std::string_view key) {
  const Obj* value = dict.get(key);
  if (value == nullptr) return nullptr;
  return resolve_or_self(doc, *value);
}

std::optional<std::string> text_entry(const DocumentAccess& doc, const ObjDict& dict, std::string_view key) {
  const Obj* value = dict.get(key);
  if (value == nullptr) return std::nullopt;
  auto r = doc.resolve(*value);
  if (!r) return std::nullopt;
  std::string text;
  if (const ObjName* n = r->object->as_name()) {
    text = lossy_utf8(n->bytes);
  } else if (const ObjString* s = r->object->as_string()) {
    text = decode_pdf_text_string(s->bytes);
  } else {
    return std::nullopt;
  }
  text = trim_text(std::move(text));
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<std::string> name_entry(const DocumentAccess& doc, const ObjDict& dict, std::string_view key) {
  const Obj* value = dict.get(key);
  if (value == nullptr) return std::nullopt;
  auto r = doc.resolve(*value);
  if (!r) return std::nullopt;
  if (const ObjName* n = r->object->as_name()) return lossy_utf8(n->bytes);
  return std::nullopt;
}

Rect read_rect(const Obj& object) {
  const ObjArray* items = object ? object->as_array() : nullptr;
  if (items == nullptr || items->size() != 4) return {0, 0, 0, 0};
  float a[4];
  for (int i = 0; i < 4; ++i) {
    const Obj& item = (*items)[static_cast<std::size_t>(i)];
    if (const std::int64_t* v = item->as_integer()) {
      a[i] = static_cast<float>(*v);
    } else if (const float* r = item->as_real()) {
      a[i] = *r;
    } else {
      a[i] = 0;
    }
  }
  // fmin/fmax take the other operand when one is NaN.
  return {std::fmin(a[0], a[2]), std::fmin(a[1], a[3]), std::fmax(a[0], a[2]), std::fmax(a[1], a[3])};
}

DestinationView parse_destination_view(std::optional<std::string_view> kind,
                                       const std::array<std::optional<float>, 4>& operands) {
  auto given = [&](int i) -> std::optional<float> {
    const auto& v = operands[static_cast<std::size_t>(i)];
    if (v && std::isfinite(*v)) return v;
    return std::nullopt;
  };
  if (!kind) return ViewNone{};
  if (*kind == "XYZ") {
    auto zoom = given(2);
    if (zoom && !(*zoom > 0)) zoom.reset();
    return ViewXyz{given(0), given(1), zoom};
  }
  if (*kind == "Fit" || *kind == "FitB") return ViewFit{};
  if (*kind == "FitH" || *kind == "FitBH") return ViewFitH{given(0)};
  if (*kind == "FitV" || *kind == "FitBV") return ViewFitV{given(0)};
  if (*kind == "FitR") {
    auto l = given(0), b = given(1), r = given(2), t = given(3);
    if (!l || !b || !r || !t) return ViewNone{};
    return ViewFitR{std::min(*l, *r), std::min(*b, *t), std::max(*l, *r), std::max(*b, *t)};
  }
  return ViewNone{};
}

}  // namespace kv::render

#include "render/text/glyph_text_otf.h"

namespace kv::render::otf {

namespace {

// Encoding records of a cmap table are 8 bytes; a table claims at most this
// many, far more than any real font has.
constexpr std::size_t kMaxEncodingRecords = 1024;
// Upper bound on code points walked in one format 4 subtable (segments can
// overlap), so a hostile map cannot loop for long.
constexpr std::size_t kMaxCmapSteps = 1u << 21;

int preference(std::uint16_t platform, std::uint16_t encoding) {
  if (platform == 3 && encoding == 0) return 3;
  if ((platform == 3 && encoding == 10) || (platform == 0 && encoding == 4)) return 2;
  if ((platform == 3 && encoding == 1) || platform == 2 || (platform == 0 && encoding != 5)) return 1;
  return 0;
}

}  // namespace

std::optional<ByteSpan> from(ByteSpan d, std::size_t at) {
  if (at > d.size()) return std::nullopt;
  return d.subspan(at);
}

std::vector<std::pair<char32_t, std::uint32_t>> cmap_pairs(const fonts::SfntFile& font, std::size_t limit) {
  std::vector<std::pair<char32_t, std::uint32_t>> out;
  auto cmap = font.table("cmap");
  if (!cmap || cmap->size() < 4) return out;
  const ByteSpan c = *cmap;
  const std::size_t count = std::min<std::size_t>(u16(c, 2), kMaxEncodingRecords);
  int best = 0;
  ByteSpan chosen;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t rec = 4 + 8 * i;
    if (rec + 8 > c.size()) break;
    int pref = preference(u16(c, rec), u16(c, rec + 2));
    if (pref == 0 || pref < best) continue;
    auto sub = from(c, u32(c, rec + 4));
    if (!sub || sub->size() < 2) continue;
    std::uint16_t format = u16(*sub, 0);
    if (format != 4 && format != 12) continue;
    best = pref;
    chosen = *sub;
  }
  if (best == 0) return out;
  auto emit = [&](std::uint32_t cp, std::uint32_t glyph) {
    if (glyph != 0) out.emplace_back(static_cast<char32_t>(cp), glyph);
    return out.size() < limit;
  };
  if (u16(chosen, 0) == 4) {
    const std::size_t segs = u16(chosen, 6) / 2;
    const std::size_t ends = 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs, ranges = deltas + 2 * segs;
    if (ranges + 2 * segs > chosen.size()) return out;
    std::size_t steps = 0;
    for (std::size_t s = 0; s < segs; ++s) {
      const std::uint32_t end = u16(chosen, ends + 2 * s), start = u16(chosen, starts + 2 * s);
      const std::uint16_t delta = u16(chosen, deltas + 2 * s);
      const std::uint16_t range = u16(chosen, ranges + 2 * s);
      for (std::uint32_t cp = start; cp <= end; ++cp) {
        if (++steps > kMaxCmapSteps) return out;
        if (cp == 0xFFFF) break;
        std::uint32_t glyph;
        if (range == 0) {
          glyph = (cp + delta) & 0xFFFF;
        } else {
          const std::size_t at = ranges + 2 * s + range + 2 * (cp - start);
          if (at + 2 > chosen.size()) break;
          glyph = u16(chosen, at);
          if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
        }
        if (!emit(cp, glyph)) return out;
      }
    }
  } else {
    const std::uint32_t groups = u32(chosen, 12);
    for (std::uint32_t g = 0; g < groups; ++g) {
      const std::size_t at = 16 + 12 * static_cast<std::size_t>(g);
      if (at + 12 > chosen.size()) break;
      std::uint32_t start = u32(chosen, at), end = std::min<std::uint32_t>(u32(chosen, at + 4), 0x10FFFF);
      const std::uint32_t glyph0 = u32(chosen, at + 8);
      for (std::uint32_t cp = start; cp <= end && cp <= 0x10FFFF; ++cp)
        if (!emit(cp, glyph0 + (cp - start))) return out;
    }
  }
  return out;
}

void for_each_coverage(ByteSpan cov, const std::function<bool(std::uint32_t)>& visit) {
  const std::uint16_t format = u16(cov, 0);
  const std::size_t count = u16(cov, 2);
  if (format == 1) {
    for (std::size_t i = 0; i < count && 4 + 2 * i + 2 <= cov.size(); ++i)
      if (!visit(u16(cov, 4 + 2 * i))) return;
  } else if (format == 2) {
    for (std::size_t r = 0; r < count && 4 + 6 * r + 6 <= cov.size(); ++r) {
      const std::uint32_t start = u16(cov, 4 + 6 * r), end = u16(cov, 4 + 6 * r + 2);
      for (std::uint32_t g = start; g <= end; ++g)
        if (!visit(g)) return;
    }
  }
}

std::optional<Lookup> read_lookup(ByteSpan list, std::size_t index) {
  const std::size_t count = u16(list, 0);
  if (index >= count || 2 + 2 * index + 2 > list.size()) return std::nullopt;
  const std::uint16_t offset = u16(list, 2 + 2 * index);
  if (offset == 0) return std::nullopt;
  auto lk = from(list, offset);
  if (!lk || lk->size() < 6) return std::nullopt;
  Lookup out;
  out.type = u16(*lk, 0);
  const std::size_t subs = u16(*lk, 4);
  std::vector<ByteSpan> raw;
  for (std::size_t i = 0; i < subs && 6 + 2 * i + 2 <= lk->size(); ++i) {
    std::uint16_t off = u16(*lk, 6 + 2 * i);
    if (off == 0) continue;
    if (auto s = from(*lk, off)) raw.push_back(*s);
  }
  if (out.type == 7) {
    std::uint16_t wrapped = 0;
    for (const auto& s : raw) {
      const std::uint32_t off = u32(s, 4);
      if (s.size() >= 8 && off != 0 && off <= s.size()) {
        wrapped = u16(s, 2);
        break;
      }
    }
    if (wrapped == 0 || wrapped == 7 || wrapped > 8) return std::nullopt;
    out.type = wrapped;
    for (const auto& s : raw) {
      if (s.size() < 8) continue;
      if (auto inner = from(s, u32(s, 4)); inner && u32(s, 4) != 0) out.subtables.push_back(*inner);
    }
    return out;
  }
  if (out.type < 1 || out.type > 8) return std::nullopt;
  out.subtables = std::move(raw);
  return out;
}

std::vector<std::pair<std::uint16_t, std::uint16_t>> single_subst_pairs(ByteSpan sub, std::size_t limit) {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
  if (limit == 0 || sub.size() < 6) return out;
  auto cov = from(sub, u16(sub, 2));
  if (!cov) return out;
  const std::uint16_t format = u16(sub, 0);
  if (format == 1) {
    const std::uint16_t delta = u16(sub, 4);
    for_each_coverage(*cov, [&](std::uint32_t g) {
      out.emplace_back(static_cast<std::uint16_t>(g), static_cast<std::uint16_t>((g + delta) & 0xFFFF));
      return out.size() < limit;
    });
  } else if (format == 2) {
    const std::size_t n = u16(sub, 4);
    std::size_t i = 0;
    for_each_coverage(*cov, [&](std::uint32_t g) {
      if (i >= n || 6 + 2 * i + 2 > sub.size()) return false;
      out.emplace_back(static_cast<std::uint16_t>(g), u16(sub, 6 + 2 * i));
      ++i;
      return out.size() < limit;
    });
  }
  return out;
}

bool is_arabic_presentation_form(char32_t c) { return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF); }
bool is_arabic_char(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x0870 && c <= 0x08FF) ||
         is_arabic_presentation_form(c);
}
bool is_private_use(char32_t c) {
  return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) || (c >= 0x100000 && c <= 0x10FFFD);
}

}  // namespace kv::render::otf

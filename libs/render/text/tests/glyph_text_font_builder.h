#pragma once
// A tiny sfnt writer for glyph-text tests: character map, GSUB lookups and
// features, GDEF glyph classes and maxp, nothing else.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kv::render::test {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
inline void put32(Bytes& b, std::uint32_t v) {
  put16(b, v >> 16);
  put16(b, v & 0xFFFF);
}
inline void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// A character map (3,1) with one format 4 segment per pair.
inline Bytes cmap_table(const std::vector<std::pair<char32_t, std::uint16_t>>& pairs) {
  Bytes sub;
  const std::size_t segs = pairs.size() + 1;
  put16(sub, 4);
  put16(sub, static_cast<std::uint32_t>(16 + 8 * segs));
  put16(sub, 0);
  put16(sub, static_cast<std::uint32_t>(2 * segs));
  put16(sub, 0), put16(sub, 0), put16(sub, 0);
  for (auto& p : pairs) put16(sub, p.first);
  put16(sub, 0xFFFF);
  put16(sub, 0);
  for (auto& p : pairs) put16(sub, p.first);
  put16(sub, 0xFFFF);
  for (auto& p : pairs) put16(sub, (p.second - p.first) & 0xFFFF);
  put16(sub, 1);
  for (std::size_t i = 0; i < segs; ++i) put16(sub, 0);
  Bytes t;
  put16(t, 0), put16(t, 1), put16(t, 3), put16(t, 1), put32(t, 12);
  append(t, sub);
  return t;
}

inline Bytes coverage(const std::vector<std::uint16_t>& glyphs) {
  Bytes c;
  put16(c, 1);
  put16(c, static_cast<std::uint32_t>(glyphs.size()));
  for (auto g : glyphs) put16(c, g);
  return c;
}

struct LookupSpec {
  std::uint16_t type = 1;
  Bytes subtable;
};

// Single substitution format 2.
inline LookupSpec single_lookup(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& pairs) {
  std::vector<std::uint16_t> in;
  for (auto& p : pairs) in.push_back(p.first);
  Bytes s;
  put16(s, 2);
  put16(s, static_cast<std::uint32_t>(6 + 2 * pairs.size()));
  put16(s, static_cast<std::uint32_t>(pairs.size()));
  for (auto& p : pairs) put16(s, p.second);
  append(s, coverage(in));
  return {1, s};
}

inline LookupSpec multiple_lookup(std::uint16_t source, const std::vector<std::uint16_t>& outputs) {
  Bytes s;
  put16(s, 1);
  put16(s, 8);  // coverage right after the header
  put16(s, 1);
  put16(s, 14);  // the sequence after the coverage (6 bytes)
  append(s, coverage({source}));
  put16(s, static_cast<std::uint32_t>(outputs.size()));
  for (auto g : outputs) put16(s, g);
  return {2, s};
}

inline LookupSpec ligature_lookup(std::uint16_t first, const std::vector<std::uint16_t>& rest, std::uint16_t lig) {
  Bytes s;
  put16(s, 1);
  put16(s, 8);
  put16(s, 1);
  put16(s, 14);
  append(s, coverage({first}));
  // Ligature set at 14: one ligature at offset 4 within the set.
  put16(s, 1);
  put16(s, 4);
  put16(s, lig);
  put16(s, static_cast<std::uint32_t>(rest.size() + 1));
  for (auto g : rest) put16(s, g);
  return {4, s};
}

// GSUB with the lookups and features (tag, lookup indices).
inline Bytes gsub_table(const std::vector<LookupSpec>& lookups,
                        const std::vector<std::pair<std::string, std::vector<std::uint16_t>>>& features = {}) {
  Bytes scripts;
  put16(scripts, 0);
  Bytes feats;
  put16(feats, static_cast<std::uint32_t>(features.size()));
  std::size_t at = 2 + 6 * features.size();
  Bytes bodies;
  for (auto& f : features) {
    for (char ch : f.first) feats.push_back(static_cast<std::uint8_t>(ch));
    put16(feats, static_cast<std::uint32_t>(at + bodies.size()));
    put16(bodies, 0);
    put16(bodies, static_cast<std::uint32_t>(f.second.size()));
    for (auto i : f.second) put16(bodies, i);
  }
  append(feats, bodies);
  Bytes list;
  put16(list, static_cast<std::uint32_t>(lookups.size()));
  std::size_t off = 2 + 2 * lookups.size();
  Bytes tables;
  for (auto& l : lookups) {
    put16(list, static_cast<std::uint32_t>(off + tables.size()));
    put16(tables, l.type);
    put16(tables, 0);
    put16(tables, 1);
    put16(tables, 8);
    append(tables, l.subtable);
  }
  append(list, tables);
  Bytes g;
  put32(g, 0x00010000);
  put16(g, 10);
  put16(g, static_cast<std::uint32_t>(10 + scripts.size()));
  put16(g, static_cast<std::uint32_t>(10 + scripts.size() + feats.size()));
  append(g, scripts);
  append(g, feats);
  append(g, list);
  return g;
}

// GDEF with a format 1 class definition starting at glyph 0.
inline Bytes gdef_table(const std::vector<std::uint16_t>& classes) {
  Bytes g;
  put32(g, 0x00010000);
  put16(g, 12);
  put16(g, 0), put16(g, 0), put16(g, 0);
  put16(g, 1);
  put16(g, 0);
  put16(g, static_cast<std::uint32_t>(classes.size()));
  for (auto c : classes) put16(g, c);
  return g;
}

inline Bytes maxp_table(std::uint16_t glyphs) {
  Bytes m;
  put32(m, 0x00005000);
  put16(m, glyphs);
  return m;
}

inline Bytes sfnt(const std::map<std::string, Bytes>& tables) {
  Bytes out;
  put32(out, 0x00010000);
  put16(out, static_cast<std::uint32_t>(tables.size()));
  put16(out, 0), put16(out, 0), put16(out, 0);
  std::size_t offset = 12 + 16 * tables.size();
  Bytes body;
  for (auto& [tag, data] : tables) {
    for (char ch : tag) out.push_back(static_cast<std::uint8_t>(ch));
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(offset + body.size()));
    put32(out, static_cast<std::uint32_t>(data.size()));
    append(body, data);
    while (body.size() % 4) body.push_back(0);
  }
  append(out, body);
  return out;
}

// Feeds `read` every truncation of `font`, then `rounds` copies with four bytes past the
// table directory's header overwritten from a fixed pseudo-random sequence, so a reader
// can be shown never to fail badly on damaged programs.
template <typename Read>
void for_each_damaged_font(const Bytes& font, std::uint32_t seed, int rounds, Read read) {
  for (std::size_t n = 0; n <= font.size(); ++n) {
    Bytes cut(font.begin(), font.begin() + static_cast<std::ptrdiff_t>(n));
    read(cut);
  }
  for (int round = 0; round < rounds; ++round) {
    Bytes bad = font;
    for (int k = 0; k < 4; ++k) {
      seed = seed * 1103515245u + 12345u;
      const std::size_t at = 12 + (seed >> 8) % (bad.size() - 12);
      seed = seed * 1103515245u + 12345u;
      bad[at] = static_cast<std::uint8_t>(seed >> 16);
    }
    read(bad);
  }
}

}  // namespace kv::render::test

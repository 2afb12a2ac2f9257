#include "render/text/glyph_text_font.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "render/text/glyph_text_otf.h"
#include "render/text/text_unicode.h"

namespace kv::render {

namespace {

using namespace otf;

// Bounds for hostile fonts; running out keeps what was found.
constexpr std::size_t kGsubSteps = 32768;          // lookups, subtables, coverage entries, ligatures
constexpr std::size_t kMaxDerivations = 32767;     // substitution records read
constexpr std::size_t kMaxSequence = 32;           // glyphs of one sequence or ligature
constexpr std::size_t kMaxDerivedText = 256;       // bytes of one derived text
constexpr int kMaxPasses = 8;                      // derivation passes (chain depth)
constexpr std::size_t kDecompositionUnits = 1u << 20;

struct Derivation {
  std::vector<std::uint32_t> sources;
  std::uint32_t target = 0;
};
struct Split {
  std::uint32_t source = 0;
  std::vector<std::uint32_t> outputs;
};

std::string nfkc_text(char32_t c) {
  std::string out;
  UErrorCode err = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFKCInstance(err);
  if (U_FAILURE(err) || !n) {
    append_utf8(out, c);
    return out;
  }
  icu::UnicodeString r = n->normalize(icu::UnicodeString(static_cast<UChar32>(c)), err);
  if (U_FAILURE(err)) {
    append_utf8(out, c);
    return out;
  }
  r.toUTF8String(out);
  return out;
}

bool has_arabic(const std::string& text) {
  for (char32_t c : utf8_code_points(text))
    if (is_arabic_char(c)) return true;
  return false;
}

struct GsubReader {
  std::size_t steps = kGsubSteps;
  std::vector<Derivation> derivations;
  std::vector<Split> splits;

  bool step() {
    if (steps == 0) return false;
    --steps;
    return true;
  }
  std::size_t records() const { return derivations.size() + splits.size(); }

  // False once the budget is spent.
  bool single(ByteSpan sub) {
    auto cov = from(sub, u16(sub, 2));
    if (!cov || sub.size() < 6) return true;
    const std::uint16_t format = u16(sub, 0);
    const std::size_t n = u16(sub, 4);
    std::size_t i = 0;
    bool ok = true;
    for_each_coverage(*cov, [&](std::uint32_t g) {
      if (!step()) return ok = false;
      if (format == 1) {
        derivations.push_back({{g}, (g + u16(sub, 4)) & 0xFFFF});
      } else if (format == 2) {
        if (i >= n || 6 + 2 * i + 2 > sub.size()) return false;
        derivations.push_back({{g}, u16(sub, 6 + 2 * i)});
        ++i;
      } else {
        return false;
      }
      return true;
    });
    return ok;
  }

  bool multiple(ByteSpan sub) {
    if (u16(sub, 0) != 1 || sub.size() < 6) return true;
    auto cov = from(sub, u16(sub, 2));
    if (!cov) return true;
    const std::size_t n = u16(sub, 4);
    std::size_t i = 0;
    bool ok = true;
    for_each_coverage(*cov, [&](std::uint32_t g) {
      if (!step()) return ok = false;
      if (i >= n || 6 + 2 * i + 2 > sub.size()) return false;
      auto seq = from(sub, u16(sub, 6 + 2 * i));
      ++i;
      if (!seq || seq->size() < 2) return true;
      const std::size_t count = u16(*seq, 0);
      if (count == 0 || count > kMaxSequence || 2 + 2 * count > seq->size()) return true;
      std::vector<std::uint32_t> outs;
      for (std::size_t k = 0; k < count; ++k) outs.push_back(u16(*seq, 2 + 2 * k));
      if (count == 1)
        derivations.push_back({{g}, outs[0]});
      else
        splits.push_back({g, std::move(outs)});
      return true;
    });
    return ok;
  }

  bool ligature(ByteSpan sub) {
    if (u16(sub, 0) != 1 || sub.size() < 6) return true;
    auto cov = from(sub, u16(sub, 2));
    if (!cov) return true;
    const std::size_t n = u16(sub, 4);
    std::size_t i = 0;
    bool ok = true;
    for_each_coverage(*cov, [&](std::uint32_t g) {
      if (!step()) return ok = false;
      if (i >= n || 6 + 2 * i + 2 > sub.size()) return false;
      auto set = from(sub, u16(sub, 6 + 2 * i));
      ++i;
      if (!set || set->size() < 2) return true;
      if (!step()) return ok = false;
      const std::size_t ligs = u16(*set, 0);
      for (std::size_t l = 0; l < ligs && 2 + 2 * l + 2 <= set->size(); ++l) {
        if (!step()) return ok = false;
        auto lig = from(*set, u16(*set, 2 + 2 * l));
        if (!lig || lig->size() < 4) continue;
        const std::size_t comps = u16(*lig, 2);
        if (comps == 0 || comps > kMaxSequence || 4 + 2 * (comps - 1) > lig->size()) continue;
        Derivation d;
        d.sources.push_back(g);
        for (std::size_t k = 0; k + 1 < comps; ++k) d.sources.push_back(u16(*lig, 4 + 2 * k));
        d.target = u16(*lig, 0);
        derivations.push_back(std::move(d));
      }
      return true;
    });
    return ok;
  }

  void read(const fonts::SfntFile& font) {
    auto gsub = font.table("GSUB");
    if (!gsub || gsub->size() < 10) return;
    const std::uint16_t list_off = u16(*gsub, 8);
    if (list_off == 0 || list_off >= gsub->size()) return;
    auto list = from(*gsub, list_off);
    if (!list || list->size() < 2) return;
    const std::size_t count = u16(*list, 0);
    if (2 + 2 * count > list->size()) return;
    for (std::size_t i = 0; i < count; ++i) {
      if (records() > kMaxDerivations || !step()) return;
      auto lookup = read_lookup(*list, i);
      if (!lookup) continue;
      for (const auto& sub : lookup->subtables) {
        if (!step()) return;
        bool go = true;
        switch (lookup->type) {
          case 1: go = single(sub); break;
          case 2: go = multiple(sub); break;
          case 4: go = ligature(sub); break;
          default: break;
        }
        if (!go) return;
      }
    }
  }
};

}  // namespace

std::optional<FontGlyphText> font_glyph_text(std::span<const std::uint8_t> program) {
  auto font = fonts::SfntFile::open(program);
  if (!font) return std::nullopt;
  FontGlyphText out;
  auto& texts = out.glyph_text;

  // Character map texts: plain code points before presentation forms, each
  // group in ascending order, the first pair of a glyph winning.
  auto pairs = cmap_pairs(*font, kMaxCmapPairs);
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    bool pa = is_arabic_presentation_form(a.first), pb = is_arabic_presentation_form(b.first);
    if (pa != pb) return !pa;
    return a.first < b.first;
  });
  for (auto [cp, glyph] : pairs) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || glyph == 0) continue;
    if (is_private_use(cp) || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) continue;
    if (texts.count(glyph)) continue;
    if (is_arabic_presentation_form(cp)) {
      texts[glyph] = nfkc_text(cp);
    } else {
      std::string t;
      append_utf8(t, cp);
      texts[glyph] = std::move(t);
    }
  }

  GsubReader gsub;
  gsub.read(*font);

  // Derivation passes: each pass carries texts one substitution further.
  std::unordered_set<std::uint32_t> blocked;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    std::unordered_map<std::uint32_t, std::optional<std::string>> candidates;  // none: conflict
    for (const auto& d : gsub.derivations) {
      if (d.target == 0 || blocked.count(d.target)) continue;
      std::string text;
      bool ok = true;
      for (auto s : d.sources) {
        auto it = texts.find(s);
        if (it == texts.end() || text.size() + it->second.size() > kMaxDerivedText) {
          ok = false;
          break;
        }
        text += it->second;
      }
      if (!ok || !has_arabic(text)) continue;
      auto [it, fresh] = candidates.try_emplace(d.target, text);
      if (!fresh && it->second && *it->second != text) it->second.reset();
    }
    bool changed = false;
    for (auto& [glyph, cand] : candidates) {
      auto existing = texts.find(glyph);
      if (!cand || (existing != texts.end() && existing->second != *cand)) {
        if (existing != texts.end()) texts.erase(existing);
        if (blocked.insert(glyph).second) changed = true;
      } else if (existing == texts.end()) {
        texts.emplace(glyph, *cand);
        changed = true;
      }
    }
    if (!changed) break;
  }

  // Everything derived from an ambiguous glyph loses its text as well.
  if (!blocked.empty()) {
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> used_in;
    for (const auto& d : gsub.derivations)
      for (auto s : d.sources) used_in[s].push_back(d.target);
    std::deque<std::uint32_t> queue(blocked.begin(), blocked.end());
    while (!queue.empty()) {
      auto g = queue.front();
      queue.pop_front();
      texts.erase(g);
      auto it = used_in.find(g);
      if (it == used_in.end()) continue;
      for (auto t : it->second)
        if (blocked.insert(t).second) queue.push_back(t);
    }
  }

  // Decompositions: each output position may be any glyph a chain of single
  // substitutions reaches from it.
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> successors;
  for (const auto& d : gsub.derivations)
    if (d.sources.size() == 1) successors[d.sources[0]].push_back(d.target);
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> reach_cache;
  std::size_t units = kDecompositionUnits;
  bool spent = false;
  for (const auto& split : gsub.splits) {
    if (texts.empty() || spent) break;
    auto src = texts.find(split.source);
    if (src == texts.end() || !has_arabic(src->second)) continue;
    GlyphDecomposition dec;
    dec.text = src->second;
    for (auto o : split.outputs) {
      auto cached = reach_cache.find(o);
      if (cached == reach_cache.end()) {
        std::vector<std::uint32_t> reach;
        std::unordered_set<std::uint32_t> seen{o};
        std::deque<std::uint32_t> queue{o};
        while (!queue.empty() && !spent) {
          if (units == 0) {
            spent = true;
            break;
          }
          --units;
          auto g = queue.front();
          queue.pop_front();
          reach.push_back(g);
          auto it = successors.find(g);
          if (it == successors.end()) continue;
          for (auto t : it->second) {
            if (units == 0) {
              spent = true;
              break;
            }
            --units;
            if (seen.insert(t).second) queue.push_back(t);
          }
        }
        if (spent) break;
        std::sort(reach.begin(), reach.end());
        cached = reach_cache.emplace(o, std::move(reach)).first;
      }
      if (units < cached->second.size() + 1) {
        spent = true;
        break;
      }
      units -= cached->second.size() + 1;
      dec.positions.push_back(cached->second);
    }
    if (spent) break;
    out.decompositions.push_back(std::move(dec));
  }

  if (texts.empty()) return std::nullopt;
  return out;
}

}  // namespace kv::render

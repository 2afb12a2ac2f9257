#include "render/text/glyph_text_repair.h"

#include <algorithm>
#include <limits>

#include "render/text/glyph_text_otf.h"
#include "render/text/text_spans.h"
#include "render/text/text_unicode.h"

namespace kv::render {

namespace {

// Glyph comparisons for decomposition matching on one page: about a million
// keeps a hostile page with huge decomposition lists fast.
constexpr std::uint64_t kDecompositionBudget = 1u << 20;

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
  if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return std::numeric_limits<std::uint64_t>::max();
  return a * b;
}

bool in_list(const std::vector<std::uint32_t>& list, std::uint32_t glyph) {
  return std::binary_search(list.begin(), list.end(), glyph);
}

}  // namespace

void prepare_font_repair(GlyphRepairState& state, FontKey font, FontProgramSource program) {
  if (!state.glyph_texts.count(font))
    state.glyph_texts.emplace(font, program.empty() ? std::nullopt : font_glyph_text(program));
  if (!state.font_contexts.count(font))
    state.font_contexts.emplace(font, program.empty() ? std::nullopt : arabic_font_context(program));
}

std::string glyph_record_text(const GlyphRepairState& state, FontKey font, std::uint32_t glyph,
                              const std::string& document_text, bool& fallback) {
  fallback = document_text.empty();
  if (!fallback) return document_text;
  auto it = state.glyph_texts.find(font);
  if (it == state.glyph_texts.end() || !it->second) return {};
  auto g = it->second->glyph_text.find(glyph);
  return g == it->second->glyph_text.end() ? std::string{} : g->second;
}

void note_repair_glyph(GlyphRepairState& state, FontKey font, std::uint32_t glyph, const std::string& text,
                       bool fallback, std::int64_t record) {
  const bool same_font = state.last_font && *state.last_font == font;
  state.last_font = font;

  // Items: runs of consecutively drawn glyphs of one font.
  if (!same_font || state.text_items.empty()) state.text_items.push_back({font, {}, {}});
  TextItem& item = state.text_items.back();
  item.text += text;
  GlyphRef ref;
  ref.record = record;
  ref.glyph = glyph;
  ref.fallback = fallback;
  if (auto it = state.glyph_texts.find(font); it != state.glyph_texts.end() && it->second) {
    if (auto g = it->second->glyph_text.find(glyph); g != it->second->glyph_text.end()) ref.text = g->second;
  }
  item.refs.push_back(std::move(ref));

  // Clusters: consecutive single Arabic letters of a font with an Arabic context.
  auto ctx = state.font_contexts.find(font);
  const bool arabic_font = ctx != state.font_contexts.end() && ctx->second.has_value();
  if (!arabic_font || !is_single_arabic_letter(text)) {
    state.cluster_open = false;
    return;
  }
  if (!same_font || !state.cluster_open) state.mark_clusters.push_back({font, {}});
  state.cluster_open = true;
  GlyphRef cref;
  cref.text = text;
  cref.record = record;
  cref.glyph = glyph;
  state.mark_clusters.back().refs.push_back(std::move(cref));
}

bool looks_garbled(std::string_view text) {
  const auto cps = utf8_code_points(text);
  for (char32_t c : cps)
    if (otf::is_arabic_char(c)) return false;
  if (cps.empty()) return false;
  std::uint64_t counted = 0, suspicious = 0;
  for (char32_t c : cps) {
    if (is_white_space(c) || c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;
    ++counted;
    if ((c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF) || (c >= 0x2C80 && c <= 0x2CFF) ||
        otf::is_private_use(c))
      ++suspicious;
  }
  if (counted == 0) return false;
  return saturating_mul(suspicious, 10) > saturating_mul(counted, 3);
}

void decomposition_repair(const GlyphRepairState& state, std::vector<GlyphRecord>& records, bool& glyph_text_missing) {
  std::uint64_t budget = kDecompositionBudget;
  for (const auto& item : state.text_items) {
    const bool garbled = looks_garbled(item.text);
    const std::vector<GlyphDecomposition>* decs = nullptr;
    if (auto it = state.glyph_texts.find(item.font); it != state.glyph_texts.end() && it->second &&
                                                     !it->second->decompositions.empty())
      decs = &it->second->decompositions;
    const auto& refs = item.refs;
    const std::size_t n = refs.size();
    std::size_t p = 0;
    while (p < n) {
      if (decs) {
        const std::string* match_text = nullptr;
        std::size_t match_len = 0;
        bool conflict = false, stopped = false;
        for (const auto& d : *decs) {
          if (budget == 0) {
            stopped = true;
            break;
          }
          --budget;
          const std::size_t len = d.positions.size();
          if (len > n - p) continue;
          if (budget < len) {
            stopped = true;
            break;
          }
          budget -= len;
          bool ok = true;
          for (std::size_t k = p; k < p + len && ok && !garbled; ++k) ok = refs[k].fallback;
          for (std::size_t k = p; k + 1 < p + len && ok; ++k)
            ok = refs[k].record != -1 && refs[k].record + 1 == refs[k + 1].record;
          if (!ok) continue;
          bool forward = true, reverse = true;
          for (std::size_t k = 0; k < len && forward; ++k) forward = in_list(d.positions[k], refs[p + k].glyph);
          if (!forward)
            for (std::size_t k = 0; k < len && reverse; ++k) reverse = in_list(d.positions[len - 1 - k], refs[p + k].glyph);
          if (!forward && !reverse) continue;
          if (!match_text) {
            match_text = &d.text;
            match_len = len;
          } else if (match_len != len || *match_text != d.text) {
            conflict = true;
          }
        }
        if (!stopped && !conflict && match_text) {
          std::vector<std::int64_t> indices;
          for (std::size_t k = p; k < p + match_len; ++k) indices.push_back(refs[k].record);
          if (merge_glyph_records(records, indices, *match_text)) {
            p += match_len;
            continue;
          }
        }
      }
      const GlyphRef& r = refs[p];
      if (r.fallback || garbled) {
        const bool inside = r.record >= 0 && static_cast<std::size_t>(r.record) < records.size();
        if (!r.text) {
          glyph_text_missing = true;
          if (r.fallback && inside) records[static_cast<std::size_t>(r.record)].text.clear();
        } else if (inside) {
          records[static_cast<std::size_t>(r.record)].text = *r.text;
        }
      }
      ++p;
    }
  }
}

}  // namespace kv::render

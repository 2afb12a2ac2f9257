// Arabic mark clusters: a ligature glyph drawn after separate mark glyphs,
// each carrying one letter. The font's own shaping tells which sequence of
// those letters it draws with exactly these glyphs.

#include <algorithm>
#include <unordered_set>

#include <hb.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "render/text/glyph_text_otf.h"
#include "render/text/glyph_text_repair.h"
#include "render/text/text_spans.h"
#include "render/text/text_unicode.h"

namespace kv::render {

namespace {

using namespace otf;

// Larger programs are not read for shaping checks.
constexpr std::size_t kMaxProgramBytes = 8u << 20;
// Feature records scanned for positional forms.
constexpr std::size_t kMaxFeatureRecords = 4096;
// Lookups, subtables and substitution pairs of the positional-form scan.
constexpr std::size_t kPositionalSteps = 32768;
// Shaping runs per page: a page of clusters stays quick.
constexpr std::uint32_t kShapingBudget = 256;
// Clusters with more glyphs are not searched (2^(n-1) candidates).
constexpr std::size_t kMaxClusterGlyphs = 6;

constexpr std::uint16_t kLigatureClass = 2;
constexpr std::uint16_t kMarkClass = 3;

std::unordered_map<std::uint32_t, std::uint16_t> glyph_class_map(ByteSpan cd, std::uint32_t count) {
  std::unordered_map<std::uint32_t, std::uint16_t> out;
  out.reserve(count);
  const std::uint16_t format = u16(cd, 0);
  if (format == 1) {
    const std::uint32_t start = u16(cd, 2), n = u16(cd, 4);
    for (std::uint32_t g = 0; g < count; ++g) {
      std::uint16_t cls = 0;
      if (g >= start && g - start < n && 6 + 2 * (g - start) + 2 <= cd.size()) cls = u16(cd, 6 + 2 * (g - start));
      out[g] = cls;
    }
  } else {
    std::size_t ranges = u16(cd, 2);
    ranges = std::min(ranges, (cd.size() >= 4 ? cd.size() - 4 : 0) / 6);
    for (std::uint32_t g = 0; g < count; ++g) {
      std::size_t lo = 0, hi = ranges;
      while (lo < hi) {  // first range starting after g
        std::size_t mid = (lo + hi) / 2;
        if (u16(cd, 4 + 6 * mid) <= g)
          lo = mid + 1;
        else
          hi = mid;
      }
      std::uint16_t cls = 0;
      if (lo > 0) {
        std::size_t r = 4 + 6 * (lo - 1);
        if (g <= u16(cd, r + 2)) cls = u16(cd, r + 4);
      }
      out[g] = cls;
    }
  }
  return out;
}

std::u32string nfkc(char32_t c) {
  UErrorCode err = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFKCInstance(err);
  if (U_FAILURE(err) || !n) return std::u32string(1, c);
  icu::UnicodeString r = n->normalize(icu::UnicodeString(static_cast<UChar32>(c)), err);
  if (U_FAILURE(err)) return std::u32string(1, c);
  std::u32string out;
  for (int32_t i = 0; i < r.length();) {
    UChar32 cp = r.char32At(i);
    out.push_back(static_cast<char32_t>(cp));
    i += U16_LENGTH(cp);
  }
  return out;
}

std::unordered_map<char32_t, std::uint16_t> unique_letter_glyphs(
    const std::unordered_map<char32_t, std::unordered_set<std::uint16_t>>& letters) {
  std::unordered_map<char32_t, std::uint16_t> out;
  for (const auto& [letter, glyphs] : letters)
    if (glyphs.size() == 1) out.emplace(letter, *glyphs.begin());
  return out;
}

}  // namespace

ShapingFace::~ShapingFace() {
  if (font) hb_font_destroy(font);
  if (face) hb_face_destroy(face);
}

bool is_single_arabic_letter(std::string_view text) {
  auto cps = utf8_code_points(text);
  return cps.size() == 1 && u_charDirection(static_cast<UChar32>(cps[0])) == U_RIGHT_TO_LEFT_ARABIC;
}

std::optional<ArabicFontContext> arabic_font_context(std::span<const std::uint8_t> program) {
  if (program.size() > kMaxProgramBytes || program.size() < 12) return std::nullopt;
  auto font = fonts::SfntFile::open(program);
  if (!font) return std::nullopt;

  auto gdef = font->table("GDEF");
  if (!gdef || gdef->size() < 12) return std::nullopt;
  const std::uint16_t cd_off = u16(*gdef, 4);
  if (cd_off == 0 || cd_off >= gdef->size()) return std::nullopt;
  ByteSpan cd = gdef->subspan(cd_off);
  const std::uint16_t cd_format = u16(cd, 0);
  if (!((cd_format == 2 && cd.size() >= 4) || (cd_format == 1 && cd.size() >= 6))) return std::nullopt;
  auto maxp = font->table("maxp");
  if (!maxp || maxp->size() < 6) return std::nullopt;

  ArabicFontContext ctx;
  ctx.glyph_class = glyph_class_map(cd, u16(*maxp, 4));

  std::unordered_map<std::uint32_t, std::unordered_set<char32_t>> glyph_letters;
  for (auto [cp, glyph] : cmap_pairs(*font, kMaxCmapPairs)) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
    auto n = nfkc(cp);
    if (n.size() == 1 && u_charDirection(static_cast<UChar32>(n[0])) == U_RIGHT_TO_LEFT_ARABIC)
      glyph_letters[glyph].insert(n[0]);
  }

  auto gsub = font->table("GSUB");
  if (!gsub || gsub->size() < 10) return std::nullopt;
  const std::uint16_t feat_off = u16(*gsub, 6), list_off = u16(*gsub, 8);
  if (feat_off == 0 || list_off == 0 || feat_off + 2u > gsub->size() || list_off + 2u > gsub->size())
    return std::nullopt;
  ByteSpan features = gsub->subspan(feat_off), lookups = gsub->subspan(list_off);

  std::unordered_map<char32_t, std::unordered_set<std::uint16_t>> letter_glyphs;
  std::size_t budget = kPositionalSteps;
  const std::size_t records = std::min<std::size_t>(u16(features, 0), kMaxFeatureRecords);
  bool spent = false;
  for (std::size_t r = 0; r < records && !spent; ++r) {
    const std::size_t rec = 2 + 6 * r;
    if (rec + 6 > features.size()) break;
    std::string_view tag(reinterpret_cast<const char*>(features.data() + rec), 4);
    if (tag != "init" && tag != "medi" && tag != "fina" && tag != "isol") continue;
    const std::uint16_t off = u16(features, rec + 4);
    if (off == 0 || off + 4u > features.size()) continue;
    ByteSpan feature = features.subspan(off);
    const std::size_t count = u16(feature, 2);
    for (std::size_t i = 0; i < count && 4 + 2 * i + 2 <= feature.size(); ++i) {
      if (budget == 0) {
        spent = true;
        break;
      }
      --budget;
      auto lookup = read_lookup(lookups, u16(feature, 4 + 2 * i));
      if (!lookup || lookup->type != 1) continue;
      for (const auto& sub : lookup->subtables) {
        if (budget == 0) {
          spent = true;
          break;
        }
        --budget;
        auto pairs = single_subst_pairs(sub, budget);
        budget -= std::min(budget, pairs.size());
        for (auto [in, out] : pairs) {
          auto it = glyph_letters.find(out);
          if (it == glyph_letters.end()) continue;
          for (char32_t letter : it->second) letter_glyphs[letter].insert(in);
        }
      }
      if (spent) break;
    }
  }
  ctx.letter_glyph = unique_letter_glyphs(letter_glyphs);

  auto data = std::make_shared<std::vector<std::uint8_t>>(program.begin(), program.end());
  auto shaper = std::make_shared<ShapingFace>();
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data->data()), static_cast<unsigned>(data->size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  shaper->face = hb_face_create(blob, 0);
  hb_blob_destroy(blob);
  shaper->font = hb_font_create(shaper->face);
  ctx.font_data = std::move(data);
  ctx.shaper = std::move(shaper);
  return ctx;
}

void shaping_check(GlyphRepairState& state, std::vector<GlyphRecord>& records,
                   std::vector<std::pair<std::uint64_t, std::uint64_t>>& merged_pairs) {
  std::uint32_t budget = kShapingBudget;
  bool exhausted = false;
  for (const auto& cluster : state.mark_clusters) {
    auto it = state.font_contexts.find(cluster.font);
    if (it == state.font_contexts.end() || !it->second) continue;
    const ArabicFontContext& ctx = *it->second;
    const auto& refs = cluster.refs;
    const std::size_t n = refs.size();
    if (n < 2 || ctx.glyph_class.empty()) continue;
    auto cls = [&](std::uint32_t g) -> std::optional<std::uint16_t> {
      auto c = ctx.glyph_class.find(g);
      if (c == ctx.glyph_class.end()) return std::nullopt;
      return c->second;
    };
    if (cls(refs.back().glyph) != kLigatureClass) continue;
    bool marks = true;
    for (std::size_t i = 0; i + 1 < n && marks; ++i) marks = cls(refs[i].glyph) == kMarkClass;
    if (!marks) continue;

    std::optional<std::string> text;
    const auto ref_text = [&](std::size_t i) { return refs[i].text.value_or(std::string{}); };
    if (n == 2 && is_single_arabic_letter(ref_text(0)) && is_single_arabic_letter(ref_text(1))) {
      text = ref_text(1) + ref_text(0);
    } else {
      if (n > kMaxClusterGlyphs || exhausted) continue;
      const auto& data = *ctx.font_data;
      if (!fonts::is_standalone_sfnt(data) || !ctx.shaper || !ctx.shaper->font) continue;
      std::vector<std::string> candidates;
      std::unordered_set<std::string> seen;
      for (std::uint32_t mask = 0; mask < (1u << (n - 1)); ++mask) {
        std::string cand;
        std::size_t letters = 0;
        bool ok = true;
        for (std::size_t i = n; i-- > 0;) {
          if (i != n - 1 && !(mask & (1u << i))) continue;
          if (!is_single_arabic_letter(ref_text(i))) {
            ok = false;
            break;
          }
          cand += ref_text(i);
          ++letters;
        }
        if (ok && letters >= 2 && seen.insert(cand).second) candidates.push_back(std::move(cand));
      }
      std::optional<std::string> matched;
      bool ambiguous = false, abandoned = false;
      for (const auto& cand : candidates) {
        for (const char* prefix : {"", "\u200D"}) {
          if (budget == 0) {
            abandoned = exhausted = true;
            break;
          }
          const std::string input = std::string(prefix) + cand;
          const unsigned prefix_len = static_cast<unsigned>(std::char_traits<char>::length(prefix));
          hb_buffer_t* buf = hb_buffer_create();
          hb_buffer_add_utf8(buf, input.data(), static_cast<int>(input.size()), 0, static_cast<int>(input.size()));
          hb_buffer_guess_segment_properties(buf);
          hb_shape(ctx.shaper->font, buf, nullptr, 0);
          --budget;
          unsigned len = 0;
          const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &len);
          std::vector<std::uint32_t> kept;
          for (unsigned g = 0; g < len; ++g)
            if (info[g].cluster >= prefix_len) kept.push_back(info[g].codepoint);
          hb_buffer_destroy(buf);
          bool match = kept.size() == n;
          for (std::size_t i = 0; i < n && match; ++i) match = kept[i] == refs[i].glyph;
          if (!match) continue;
          if (!matched) {
            matched = cand;
          } else if (*matched != cand) {
            ambiguous = true;
            break;
          }
        }
        if (abandoned || ambiguous) break;
      }
      if (abandoned || ambiguous || !matched) continue;
      text = std::move(matched);
    }
    std::vector<std::int64_t> indices;
    for (const auto& r : refs) indices.push_back(r.record);
    if (merge_glyph_records(records, indices, *text))
      merged_pairs.emplace_back(static_cast<std::uint64_t>(indices.front()), static_cast<std::uint64_t>(indices.back()));
  }
}

}  // namespace kv::render

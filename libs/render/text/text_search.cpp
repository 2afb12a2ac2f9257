#include "render/text/text_search.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "render/text/text_unicode.h"

namespace kv::render {

PageText::PageText() : fold_cache(std::make_shared<FoldCache>()) {}

std::shared_ptr<const FoldedText> FoldCache::get(std::uint64_t hash, int slot) const {
  std::shared_lock guard(lock_);
  if (hash_ != hash) return nullptr;
  return slots_[slot];
}

std::shared_ptr<const FoldedText> FoldCache::put(std::uint64_t hash, int slot,
                                                 std::shared_ptr<const FoldedText> text) {
  std::unique_lock guard(lock_);
  if (hash_ != hash) {
    hash_ = hash;
    for (auto& s : slots_) s.reset();
  }
  if (!slots_[slot]) slots_[slot] = std::move(text);
  return slots_[slot];
}

char32_t arabic_fold_char(char32_t c) {
  switch (c) {
    case 0x0622: case 0x0623: case 0x0625: case 0x0671: return 0x0627;
    case 0x0629: return 0x0647;
    case 0x0649: return 0x064A;
    case 0x066A: return 0x25;
    case 0x066B: return 0x2E;
    case 0x066C: return 0x2C;
    default: break;
  }
  if (c >= 0x0660 && c <= 0x0669) return U'0' + (c - 0x0660);
  if (c >= 0x06F0 && c <= 0x06F9) return U'0' + (c - 0x06F0);
  return c;
}

namespace {

using Item = std::pair<char32_t, std::optional<CharRange>>;

void merge_range(std::optional<CharRange>& into, const std::optional<CharRange>& r) {
  if (!r) return;
  if (!into) {
    into = r;
    return;
  }
  into->first = std::min(into->first, r->first);
  into->second = std::max(into->second, r->second);
}

std::vector<Item> nfkc(const std::vector<Item>& input) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  std::vector<Item> decomposed;
  decomposed.reserve(input.size());
  for (const auto& [c, r] : input) {
    if (c < 0xA0 || U_FAILURE(status)) {
      decomposed.emplace_back(c, r);
      continue;
    }
    UErrorCode st = U_ZERO_ERROR;
    icu::UnicodeString d = nfkd->normalize(icu::UnicodeString(static_cast<UChar32>(c)), st);
    if (U_FAILURE(st)) {
      decomposed.emplace_back(c, r);
      continue;
    }
    for (int32_t i = 0; i < d.length();) {
      UChar32 cp = d.char32At(i);
      decomposed.emplace_back(static_cast<char32_t>(cp), r);
      i += U16_LENGTH(cp);
    }
  }
  // Canonical ordering of each run of non-starters.
  for (std::size_t i = 0; i < decomposed.size();) {
    if (u_getCombiningClass(static_cast<UChar32>(decomposed[i].first)) == 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < decomposed.size() && u_getCombiningClass(static_cast<UChar32>(decomposed[j].first)) != 0) ++j;
    std::stable_sort(decomposed.begin() + static_cast<std::ptrdiff_t>(i),
                     decomposed.begin() + static_cast<std::ptrdiff_t>(j), [](const Item& a, const Item& b) {
                       return u_getCombiningClass(static_cast<UChar32>(a.first)) <
                              u_getCombiningClass(static_cast<UChar32>(b.first));
                     });
    i = j;
  }
  // Canonical composition.
  std::vector<Item> out;
  out.reserve(decomposed.size());
  std::ptrdiff_t starter = -1;
  bool adjacent = false;
  uint8_t last_cc = 0;
  for (const auto& item : decomposed) {
    uint8_t cc = u_getCombiningClass(static_cast<UChar32>(item.first));
    if (starter >= 0 && U_SUCCESS(status) && (adjacent || (last_cc != 0 && last_cc < cc))) {
      UChar32 comp = nfc->composePair(static_cast<UChar32>(out[starter].first),
                                      static_cast<UChar32>(item.first));
      if (comp >= 0) {
        out[starter].first = static_cast<char32_t>(comp);
        merge_range(out[starter].second, item.second);
        continue;
      }
    }
    if (cc == 0) {
      starter = static_cast<std::ptrdiff_t>(out.size());
      adjacent = true;
    } else {
      adjacent = false;
      last_cc = cc;
    }
    out.push_back(item);
  }
  return out;
}

bool is_dropped_mark(char32_t c, bool keep_diacritics) {
  if (c == 0x0640) return true;
  if (keep_diacritics) return false;
  return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
         (c >= 0x06D6 && c <= 0x06ED);
}

bool is_word_char(char32_t c) {
  auto cp = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC)) return true;
  auto gc = u_charType(cp);
  if (gc == U_DECIMAL_DIGIT_NUMBER || gc == U_LETTER_NUMBER || gc == U_OTHER_NUMBER) return true;
  return u_getCombiningClass(cp) != 0;
}

// SipHash-1-3 with zero keys.
class SipHash13 {
 public:
  void update(const void* data, std::size_t len) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < len; ++i) {
      buf_ |= static_cast<std::uint64_t>(p[i]) << (8 * (total_ % 8));
      ++total_;
      if (total_ % 8 == 0) {
        compress(buf_);
        buf_ = 0;
      }
    }
  }
  std::uint64_t finish() {
    std::uint64_t b = buf_ | (static_cast<std::uint64_t>(total_ & 0xff) << 56);
    compress(b);
    v2_ ^= 0xff;
    for (int i = 0; i < 3; ++i) round();
    return v0_ ^ v1_ ^ v2_ ^ v3_;
  }

 private:
  static std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }
  void round() {
    v0_ += v1_; v1_ = rotl(v1_, 13); v1_ ^= v0_; v0_ = rotl(v0_, 32);
    v2_ += v3_; v3_ = rotl(v3_, 16); v3_ ^= v2_;
    v0_ += v3_; v3_ = rotl(v3_, 21); v3_ ^= v0_;
    v2_ += v1_; v1_ = rotl(v1_, 17); v1_ ^= v2_; v2_ = rotl(v2_, 32);
  }
  void compress(std::uint64_t m) {
    v3_ ^= m;
    round();
    v0_ ^= m;
  }
  std::uint64_t v0_ = 0x736f6d6570736575ull, v1_ = 0x646f72616e646f6dull;
  std::uint64_t v2_ = 0x6c7967656e657261ull, v3_ = 0x7465646279746573ull;
  std::uint64_t buf_ = 0;
  std::uint64_t total_ = 0;
};

void put_u64(SipHash13& h, std::uint64_t v) {
  std::uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
  h.update(b, 8);
}

}  // namespace

FoldedText fold_code_points(const std::vector<Item>& input, bool case_sensitive, bool keep_diacritics) {
  FoldedText out;
  auto push = [&](char32_t c, const std::optional<CharRange>& r) {
    out.code_points.push_back(c);
    out.sources.push_back(r);
  };
  for (const auto& [c0, r] : nfkc(input)) {
    if (is_dropped_mark(c0, keep_diacritics)) {
      if (!out.code_points.empty() && out.code_points.back() != U' ') merge_range(out.sources.back(), r);
      continue;
    }
    char32_t c = arabic_fold_char(c0);
    if (is_white_space(c)) {
      if (out.code_points.empty() || out.code_points.back() != U' ')
        push(U' ', r);
      else
        merge_range(out.sources.back(), r);
      continue;
    }
    if (case_sensitive) {
      push(c, r);
    } else if (c == 0x3A3 || c == 0x3C2 || c == 0x3C3) {
      push(0x3C3, r);
    } else if (c == U'I' || c == U'i' || c == 0x130 || c == 0x131) {
      push(U'i', r);
    } else if (c == 0xDF || c == 0x1E9E) {
      push(U's', r);
      push(U's', r);
    } else if (c < 0x80) {
      push(c >= U'A' && c <= U'Z' ? c + 32 : c, r);
    } else {
      icu::UnicodeString s(static_cast<UChar32>(c));
      s.toLower(icu::Locale::getRoot());
      for (int32_t i = 0; i < s.length();) {
        UChar32 cp = s.char32At(i);
        push(static_cast<char32_t>(cp), r);
        i += U16_LENGTH(cp);
      }
    }
  }
  return out;
}

std::uint64_t page_text_content_hash(const PageText& page) {
  SipHash13 h;
  put_u64(h, page.line_ids.size());
  for (auto id : page.line_ids) {
    std::uint8_t b[4] = {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                         static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 24)};
    h.update(b, 4);
  }
  put_u64(h, page.space_before.size());
  if (!page.space_before.empty()) h.update(page.space_before.data(), page.space_before.size());
  const std::uint8_t ff = 0xFF;
  for (const auto& c : page.chars) {
    h.update(c.text.data(), c.text.size());
    h.update(&ff, 1);
  }
  return h.finish();
}

std::shared_ptr<const FoldedText> folded_page_text(const PageText& page, bool case_sensitive,
                                                   bool keep_diacritics) {
  const int slot = (case_sensitive ? 2 : 0) + (keep_diacritics ? 1 : 0);
  const std::uint64_t hash = page_text_content_hash(page);
  if (page.fold_cache) {
    if (auto hit = page.fold_cache->get(hash, slot)) return hit;
  }
  std::vector<Item> input;
  input.reserve(page.chars.size() + page.chars.size() / 4);
  for (std::size_t j = 0; j < page.chars.size(); ++j) {
    if (j > 0 && ((j < page.space_before.size() && page.space_before[j]) ||
                  (j < page.line_ids.size() && page.line_ids[j] != page.line_ids[j - 1])))
      input.emplace_back(U' ', std::nullopt);
    for (char32_t c : utf8_code_points(page.chars[j].text)) input.emplace_back(c, CharRange{j, j + 1});
  }
  auto folded = std::make_shared<const FoldedText>(fold_code_points(input, case_sensitive, keep_diacritics));
  if (!page.fold_cache) return folded;
  return page.fold_cache->put(hash, slot, std::move(folded));
}

std::vector<CharRange> find_text_matches(const PageText& page, std::string_view query,
                                         const SearchOptions& options) {
  std::vector<CharRange> result;
  if (options.max_matches == 0) return result;
  std::vector<Item> qin;
  for (char32_t c : utf8_code_points(query)) qin.emplace_back(c, std::nullopt);
  FoldedText q = fold_code_points(qin, options.case_sensitive, options.keep_diacritics);
  auto& qc = q.code_points;
  while (!qc.empty() && qc.back() == U' ') qc.pop_back();
  std::size_t lead = 0;
  while (lead < qc.size() && qc[lead] == U' ') ++lead;
  qc.erase(qc.begin(), qc.begin() + static_cast<std::ptrdiff_t>(lead));
  if (qc.empty()) return result;
  auto folded = folded_page_text(page, options.case_sensitive, options.keep_diacritics);
  const auto& t = folded->code_points;
  const std::size_t n = qc.size(), total = t.size();
  std::size_t s = 0;
  while (s + n <= total) {
    if (options.whole_word &&
        ((s > 0 && is_word_char(t[s - 1])) || (s + n < total && is_word_char(t[s + n])))) {
      ++s;
      continue;
    }
    if (!std::equal(qc.begin(), qc.end(), t.begin() + static_cast<std::ptrdiff_t>(s))) {
      ++s;
      continue;
    }
    std::optional<CharRange> range;
    for (std::size_t k = s; k < s + n; ++k) merge_range(range, folded->sources[k]);
    if (range) {
      result.push_back(*range);
      if (result.size() >= options.max_matches) break;
    }
    s += n;
  }
  return result;
}

}  // namespace kv::render

// Logical order of one right-to-left line: the bidirectional algorithm runs
// over a probe string with one code point per base character, marks ride
// along behind their base, and a few narrow fixes undo what the algorithm
// gets wrong for dates, bracketed Latin and leading numbers.

#include <algorithm>
#include <cmath>
#include <memory>

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include "render/text/rtl_repair.h"
#include "render/text/text_lines.h"
#include "render/text/text_unicode.h"

namespace kv::render {

namespace {

// A slash date has a handful of characters; longer runs are not dates.
constexpr std::size_t kMaxDateRun = 64;
// Brackets further apart than this are not one parenthesised group.
constexpr std::size_t kMaxBracketSpan = 255;
// Examined positions for all bracket partner searches of one line.
constexpr std::size_t kBracketBudget = 4096;
// How far past the partner the moved space may lie.
constexpr std::size_t kMaxSpaceSearch = 8;
// Longest leading number moved in front of the line's text (plus two).
constexpr std::size_t kMaxLeadingRun = 258;

constexpr char32_t kSeedArabic = 0x0627;
constexpr char32_t kSeedHebrew = 0x05D0;
constexpr char32_t kObjectReplacement = 0xFFFC;

UCharDirection bidi_class(char32_t c) { return u_charDirection(static_cast<UChar32>(c)); }
bool is_rtl_class(UCharDirection d) { return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC; }
bool is_strong(UCharDirection d) { return d == U_LEFT_TO_RIGHT || is_rtl_class(d); }
bool is_arabic_indic_digit(char32_t c) { return (c >= 0x0660 && c <= 0x066A) || (c >= 0x06F0 && c <= 0x06F9); }

struct ItemInfo {
  std::vector<char32_t> cps;
  bool mark = false;
  bool strong = false;
  std::size_t rtl = 0, ltr = 0;
};

bool only_white(const std::vector<char32_t>& cps) {
  return std::all_of(cps.begin(), cps.end(), is_white_space);
}
bool is_date_text(const std::vector<char32_t>& cps) {
  return !cps.empty() &&
         std::all_of(cps.begin(), cps.end(), [](char32_t c) { return c == U'/' || (c >= U'0' && c <= U'9'); });
}

// Visual order of `probe` under paragraph level `level`: per visual index the
// probe index, each code point once.
std::vector<std::size_t> visual_order(const std::vector<char32_t>& probe, UBiDiLevel level) {
  std::vector<UChar> units;
  std::vector<std::size_t> unit_cp;
  for (std::size_t i = 0; i < probe.size(); ++i) {
    char32_t c = probe[i];
    if (c >= 0x10000 && c <= 0x10FFFF) {
      units.push_back(static_cast<UChar>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<UChar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      unit_cp.push_back(i);
      unit_cp.push_back(i);
    } else {
      units.push_back(static_cast<UChar>(c <= 0xFFFF && !(c >= 0xD800 && c <= 0xDFFF) ? c : 0xFFFD));
      unit_cp.push_back(i);
    }
  }
  std::vector<std::size_t> out;
  UErrorCode err = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, void (*)(UBiDi*)> bidi(ubidi_openSized(static_cast<int32_t>(units.size()), 0, &err),
                                               ubidi_close);
  if (U_FAILURE(err) || !bidi) return out;
  ubidi_setPara(bidi.get(), units.data(), static_cast<int32_t>(units.size()), level, nullptr, &err);
  std::vector<int32_t> map(units.size());
  if (U_SUCCESS(err)) ubidi_getVisualMap(bidi.get(), map.data(), &err);
  if (U_FAILURE(err)) return out;
  std::vector<char> seen(probe.size(), 0);
  for (int32_t logical : map) {
    if (logical < 0 || static_cast<std::size_t>(logical) >= unit_cp.size()) continue;
    std::size_t cp = unit_cp[static_cast<std::size_t>(logical)];
    if (seen[cp]) continue;
    seen[cp] = 1;
    out.push_back(cp);
  }
  return out;
}

// Whether base b is strictly better than base a for a mark at mx.
bool closer_base(const TextBox& b, std::uint64_t bi, const TextBox& a, std::uint64_t ai, float mx,
                 std::uint64_t mark_index) {
  auto dist = [&](const TextBox& box) { return std::fmax(std::fmax(box.x0 - mx, mx - box.x1), 0.0f); };
  float db = dist(b), da = dist(a);
  if (db < da) return true;
  if (!(db == da)) return false;
  float eb = std::fabs(b.x0 - mx), ea = std::fabs(a.x0 - mx);
  if (eb < ea) return true;
  if (!(eb == ea)) return false;
  auto gap = [&](std::uint64_t i) { return i > mark_index ? i - mark_index : mark_index - i; };
  return gap(bi) < gap(ai);
}

void fix_slash_dates(const std::vector<ItemInfo>& items, std::vector<std::uint64_t>& order,
                     const std::vector<std::uint8_t>& space_before, const std::vector<const TextChar*>& chars) {
  const std::size_t n = order.size();
  std::size_t p = 0;
  while (p < n) {
    if (!is_date_text(items[p].cps)) {
      ++p;
      continue;
    }
    std::size_t q = p + 1;
    while (q < n && !space_before[q] && is_date_text(items[q].cps)) ++q;
    if (q - p <= kMaxDateRun) {
      std::vector<std::uint64_t> sorted(order.begin() + static_cast<std::ptrdiff_t>(p),
                                        order.begin() + static_cast<std::ptrdiff_t>(q));
      std::sort(sorted.begin(), sorted.end());
      bool ok = true;
      for (std::size_t k = 1; k < sorted.size() && ok; ++k) ok = sorted[k] == sorted[k - 1] + 1;
      int slashes = 0;
      std::size_t digits = 0;
      float last_x0 = 0;
      bool have_last = false;
      for (std::size_t k = 0; k < sorted.size() && ok; ++k) {
        const TextChar& c = *chars[sorted[k]];
        for (char32_t cp : utf8_code_points(c.text)) {
          if (cp == U'/') {
            if (digits == 0) ok = false;
            ++slashes;
            digits = 0;
            have_last = false;
          } else {
            if (have_last && c.box.x0 < last_x0) ok = false;
            last_x0 = c.box.x0;
            have_last = true;
            ++digits;
          }
        }
      }
      ok = ok && slashes == 2 && digits > 0;
      if (ok) std::copy(sorted.begin(), sorted.end(), order.begin() + static_cast<std::ptrdiff_t>(p));
    }
    p = q;
  }
}

void fix_bracket_space(const std::vector<const TextChar*>& chars, std::vector<std::uint64_t>& order,
                       std::vector<std::uint8_t>& space_before) {
  const std::size_t n = order.size();
  if (n < 2) return;
  std::size_t budget = kBracketBudget;
  auto info = [&](std::size_t pos) { return utf8_code_points(chars[order[pos]]->text); };
  std::size_t p = 1;
  while (p < n) {
    const std::string& t = chars[order[p]]->text;
    auto prev = info(p - 1);
    std::size_t prev_rtl = 0, prev_ltr = 0;
    for (char32_t c : prev) {
      auto d = bidi_class(c);
      if (is_rtl_class(d)) ++prev_rtl;
      if (d == U_LEFT_TO_RIGHT) ++prev_ltr;
    }
    if (!(t == "(" || t == ")") || space_before[p] || prev.empty() || prev_rtl <= prev_ltr) {
      ++p;
      continue;
    }
    const std::string partner = t == "(" ? ")" : "(";
    std::size_t partner_pos = 0;
    bool found = false, failed = false, latin = false, out_of_budget = false;
    std::size_t last = std::min(p + kMaxBracketSpan, n - 1);
    for (std::size_t s = p + 1; s <= last; ++s) {
      if (budget == 0) {
        out_of_budget = true;
        break;
      }
      --budget;
      const std::string& st = chars[order[s]]->text;
      if (st == partner) {
        found = true;
        partner_pos = s;
        break;
      }
      bool rtl = false;
      for (char32_t c : utf8_code_points(st)) {
        auto d = bidi_class(c);
        if (is_rtl_class(d)) rtl = true;
        if (d == U_LEFT_TO_RIGHT) latin = true;
      }
      if (rtl) {
        failed = true;
        break;
      }
    }
    if (out_of_budget) return;
    if (failed || !found || !latin) {
      ++p;
      continue;
    }
    std::uint64_t j = t == "(" ? order[p] : order[partner_pos];
    if (j == 0 || chars[j - 1]->text.empty() || !is_blank_text(chars[j - 1]->text)) {
      ++p;
      continue;
    }
    std::size_t s = partner_pos + 1;
    std::size_t end = std::min(partner_pos + kMaxSpaceSearch, n);
    std::size_t t_pos = n;
    for (std::size_t k = s; k < end; ++k) {
      if (order[k] == j - 1) {
        t_pos = k;
        break;
      }
      if (!is_blank_text(chars[order[k]]->text)) break;
    }
    if (t_pos == n) {
      p = std::max(s, p + 1);
      continue;
    }
    std::rotate(order.begin() + static_cast<std::ptrdiff_t>(p), order.begin() + static_cast<std::ptrdiff_t>(t_pos),
                order.begin() + static_cast<std::ptrdiff_t>(t_pos) + 1);
    std::rotate(space_before.begin() + static_cast<std::ptrdiff_t>(p),
                space_before.begin() + static_cast<std::ptrdiff_t>(t_pos),
                space_before.begin() + static_cast<std::ptrdiff_t>(t_pos) + 1);
    p = t_pos + 1;
  }
}

void fix_leading_number(const std::vector<ItemInfo>& items, std::vector<std::uint64_t>& order,
                        std::vector<std::uint8_t>& space_before) {
  const std::size_t n = order.size();
  if (n < 4) return;
  if (items[0].cps.empty() || !only_white(items[0].cps)) return;
  auto numeric = [&](std::size_t pos) {
    const auto& cps = items[pos].cps;
    return !cps.empty() && std::all_of(cps.begin(), cps.end(), [](char32_t c) {
      auto d = bidi_class(c);
      return d == U_EUROPEAN_NUMBER || d == U_LEFT_TO_RIGHT || c == U'-';
    });
  };
  if (!numeric(1)) return;
  std::size_t k = 2;
  const std::size_t stop = std::min(n, kMaxLeadingRun);
  while (k < stop && numeric(k)) ++k;
  if (order[k - 1] + 1 != order[0]) return;
  for (std::size_t i = 2; i < k; ++i)
    if (order[i] != order[i - 1] + 1) return;
  if (k >= n) return;
  if (!(items[k].ltr < items[k].rtl)) return;
  std::rotate(order.begin(), order.begin() + 1, order.begin() + static_cast<std::ptrdiff_t>(k));
  std::rotate(space_before.begin(), space_before.begin() + 1, space_before.begin() + static_cast<std::ptrdiff_t>(k));
  space_before[0] = 0;
}

}  // namespace

bool line_needs_rtl_repair(std::string_view text) { return has_rtl_char(text); }

void repair_rtl_line(const std::vector<const TextChar*>& chars, std::vector<std::uint64_t>& order,
                     std::vector<std::uint8_t>& space_before, std::optional<bool> paragraph_rtl) {
  const std::size_t n = order.size();
  if (n != space_before.size() || n == 0) return;

  // 1. Gate and counts.
  std::vector<ItemInfo> items(n);
  std::size_t rtl = 0, ltr = 0;
  bool indic_digit = false, has_al = false, has_r = false;
  for (std::size_t p = 0; p < n; ++p) {
    ItemInfo& it = items[p];
    it.cps = utf8_code_points(chars[order[p]]->text);
    bool all_nsm = !it.cps.empty();
    for (char32_t c : it.cps) {
      auto d = bidi_class(c);
      if (is_rtl_class(d)) ++it.rtl;
      if (d == U_LEFT_TO_RIGHT) ++it.ltr;
      if (d == U_RIGHT_TO_LEFT_ARABIC) has_al = true;
      if (d == U_RIGHT_TO_LEFT) has_r = true;
      if (is_strong(d)) it.strong = true;
      if (d != U_DIR_NON_SPACING_MARK) all_nsm = false;
      if (is_arabic_indic_digit(c)) indic_digit = true;
    }
    it.mark = all_nsm;
    rtl += it.rtl;
    ltr += it.ltr;
  }
  if (rtl == 0 && !indic_digit) return;

  // 2-3. Bases, marks and their attachment.
  std::vector<std::size_t> bases;
  for (std::size_t p = 0; p < n; ++p)
    if (!items[p].mark) bases.push_back(p);
  std::vector<std::vector<std::size_t>> attached(n);
  std::vector<std::size_t> units = bases;
  for (std::size_t m = 0; m < n; ++m) {
    if (!items[m].mark) continue;
    const TextChar& mc = *chars[order[m]];
    const float mx = mc.box.x0;
    auto it = std::upper_bound(bases.begin(), bases.end(), mx,
                               [&](float v, std::size_t b) { return !(chars[order[b]]->box.x0 <= v); });
    const std::size_t k = static_cast<std::size_t>(it - bases.begin());
    const std::size_t lo = k >= 3 ? k - 3 : 0;
    const std::size_t hi = std::min(k + 2, bases.size());
    std::size_t choice = n;
    for (std::size_t w = lo; w < hi; ++w) {
      std::size_t b = bases[w];
      if (!items[b].strong) continue;
      if (choice == n ||
          closer_base(chars[order[b]]->box, order[b], chars[order[choice]]->box, order[choice], mx, order[m]))
        choice = b;
    }
    if (choice == n)
      units.push_back(m);
    else
      attached[choice].push_back(m);
  }
  for (auto& list : attached) {
    if (list.size() < 2) continue;
    std::stable_sort(list.begin(), list.end(), [&](std::size_t a, std::size_t b) {
      auto ccc = [&](std::size_t p) {
        return items[p].cps.empty() ? 0 : u_getCombiningClass(static_cast<UChar32>(items[p].cps[0]));
      };
      return ccc(a) < ccc(b);
    });
  }
  // 4. Units in position order.
  std::sort(units.begin(), units.end());

  // 5-6. Paragraph level, seed and probe string.
  // A line with letters of both directions is laid out in its paragraph's
  // direction: counting its own letters would read an Arabic sentence with
  // an English label inside an English paragraph with its phrases swapped.
  const bool para_rtl =
      rtl > 0 && ltr > 0 && paragraph_rtl ? *paragraph_rtl : rtl > ltr || (indic_digit && rtl == 0);
  constexpr std::size_t kBlank = static_cast<std::size_t>(-1);
  std::vector<char32_t> probe;
  std::vector<std::size_t> entry;
  if (para_rtl) {
    probe.push_back(has_al || !has_r ? kSeedArabic : kSeedHebrew);
    entry.push_back(kBlank);
  }
  for (std::size_t u : units) {
    if (space_before[u]) {
      probe.push_back(U' ');
      entry.push_back(kBlank);
    }
    char32_t rep = kObjectReplacement;
    for (char32_t c : items[u].cps) {
      auto d = bidi_class(c);
      if (d != U_DIR_NON_SPACING_MARK && d != U_BOUNDARY_NEUTRAL) {
        rep = c;
        break;
      }
    }
    probe.push_back(rep);
    entry.push_back(u);
  }

  // 7. Reorder.
  auto visual = visual_order(probe, para_rtl ? 1 : 0);
  if (visual.size() != probe.size()) return;
  const std::vector<std::uint64_t> copy = order;
  std::size_t o = 0;
  bool gap = false;
  for (std::size_t v : visual) {
    if (entry[v] == kBlank) {
      if (!(para_rtl && v == 0)) gap = true;
      continue;
    }
    std::size_t u = entry[v];
    order[o] = copy[u];
    space_before[o] = o == 0 ? 0 : gap;
    ++o;
    for (std::size_t a : attached[u]) {
      order[o] = copy[a];
      space_before[o] = 0;
      ++o;
    }
    gap = false;
  }

  // Items follow the new order for the fixes.
  for (std::size_t p = 0; p < n; ++p) items[p] = ItemInfo{};
  auto refresh = [&] {
    for (std::size_t p = 0; p < n; ++p) {
      ItemInfo& it = items[p];
      it = ItemInfo{};
      it.cps = utf8_code_points(chars[order[p]]->text);
      for (char32_t c : it.cps) {
        auto d = bidi_class(c);
        if (is_rtl_class(d)) ++it.rtl;
        if (d == U_LEFT_TO_RIGHT) ++it.ltr;
      }
    }
  };
  refresh();
  // 8. Slash dates back in extraction order.
  fix_slash_dates(items, order, space_before, chars);
  // 9. The space in front of a parenthesised left-to-right group.
  fix_bracket_space(chars, order, space_before);
  refresh();
  // 10. A leading number.
  fix_leading_number(items, order, space_before);
  refresh();
  // 11. Space flags made redundant by whitespace in the text.
  for (std::size_t i = 1; i < n; ++i) {
    const auto& prev = items[i - 1].cps;
    const auto& cur = items[i].cps;
    if ((!prev.empty() && is_white_space(prev.back())) || (!cur.empty() && is_white_space(cur.front())))
      space_before[i] = 0;
  }
}

void repair_rtl_tail(const std::vector<const TextChar*>& kept, const std::vector<std::uint64_t>& kept_index,
                     const std::vector<std::uint64_t>& line, LineAssembly& out, std::optional<bool> paragraph_rtl) {
  const std::size_t n = line.size();
  if (n == 0 || out.order.size() < n || out.space_before.size() < n) return;
  bool needed = false;
  for (auto pos : line) {
    if (pos >= kept.size() || pos >= kept_index.size()) return;
    if (!needed && line_needs_rtl_repair(kept[pos]->text)) needed = true;
  }
  if (!needed) return;
  std::vector<std::uint64_t> order = line;
  const std::size_t first = out.order.size() - n;
  std::vector<std::uint8_t> spaces(out.space_before.end() - static_cast<std::ptrdiff_t>(n), out.space_before.end());
  repair_rtl_line(kept, order, spaces, paragraph_rtl);
  for (std::size_t i = 0; i < n; ++i) {
    out.order[first + i] = kept_index[order[i]];
    out.space_before[first + i] = spaces[i];
  }
}

}  // namespace kv::render

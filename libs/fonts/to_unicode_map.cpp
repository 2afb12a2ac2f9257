#include <algorithm>
#include <queue>

#include "fonts/cmap.h"
#include "fonts/text_util.h"

namespace fonts {
namespace {

constexpr std::uint32_t kNoRange = 0xFFFFFFFFu;
constexpr std::uint64_t kDirectCodes = 65'536;

std::uint32_t next_sequence(std::uint32_t& counter) {
    if (counter != 0xFFFFFFFFu) ++counter;
    return counter;
}

}  // namespace

std::string range_text(const RangeMapping& range, std::uint32_t code) {
    std::vector<std::uint16_t> units = range.start_units;
    if (!units.empty())
        units.back() = static_cast<std::uint16_t>(units.back() + (code - range.low));
    return decode_utf16_lossy(units);
}

bool ToUnicodeMap::insert_single(std::uint64_t& budget, std::uint32_t& counter, std::uint32_t code,
                                 std::string text) {
    if (budget == 0) return false;
    --budget;
    singles[code] = {next_sequence(counter), std::move(text)};
    return true;
}

bool ToUnicodeMap::insert_range(std::uint64_t& budget, std::uint32_t& counter, std::uint32_t low,
                                std::uint32_t high, std::vector<std::uint16_t> units) {
    if (budget < 2) return false;
    budget -= 2;
    ranges.push_back(RangeMapping{std::move(units), low, high, next_sequence(counter)});
    return true;
}

void ToUnicodeMap::read_cmap(std::span<const std::uint8_t> data) {
    CMapReader reader{data, 0};
    std::uint64_t budget = kToUnicodeBudget;
    std::uint32_t counter = 0;
    bool stop = false;
    while (!stop) {
        const CMapToken token = next_cmap_token(reader);
        if (token.kind == CMapToken::Kind::End) break;
        if (token.is_raw("beginbfchar")) {
            while (auto group = read_cmap_group(reader, "endbfchar", 2)) {
                const auto& g = *group;
                if (g[0].kind != CMapToken::Kind::Hex || g[1].kind != CMapToken::Kind::Hex)
                    continue;
                if (!insert_single(budget, counter, code_value(g[0].hex),
                                   decode_utf16be_lossy(g[1].hex))) {
                    stop = true;
                    break;
                }
            }
        } else if (token.is_raw("beginbfrange")) {
            while (auto group = read_cmap_group(reader, "endbfrange", 3)) {
                const auto& g = *group;
                if (g[0].kind != CMapToken::Kind::Hex || g[1].kind != CMapToken::Kind::Hex) {
                    // An array destination is still consumed so the next group starts in step.
                    if (g[2].kind == CMapToken::Kind::ArrayBegin) {
                        for (;;) {
                            const CMapToken t = next_cmap_token(reader);
                            if (t.kind == CMapToken::Kind::End ||
                                t.kind == CMapToken::Kind::ArrayEnd)
                                break;
                        }
                    }
                    continue;
                }
                const std::uint32_t lo = code_value(g[0].hex);
                const std::uint32_t hi = code_value(g[1].hex);
                if (g[2].kind == CMapToken::Kind::Hex) {
                    if (hi < lo || static_cast<std::uint64_t>(hi) - lo >= kMaxRangeSpan) continue;
                    const bool ok =
                        lo == hi
                            ? insert_single(budget, counter, lo, decode_utf16be_lossy(g[2].hex))
                            : insert_range(budget, counter, lo, hi, utf16be_units(g[2].hex));
                    if (!ok) {
                        stop = true;
                        break;
                    }
                } else if (g[2].kind == CMapToken::Kind::ArrayBegin) {
                    std::uint64_t code = lo;
                    for (;;) {
                        const CMapToken t = next_cmap_token(reader);
                        if (t.kind == CMapToken::Kind::End || t.kind == CMapToken::Kind::ArrayEnd)
                            break;
                        if (stop || code > hi) continue;
                        if (t.kind == CMapToken::Kind::Hex &&
                            !insert_single(budget, counter, static_cast<std::uint32_t>(code),
                                           decode_utf16be_lossy(t.hex))) {
                            stop = true;
                            continue;
                        }
                        ++code;
                    }
                    if (stop) break;
                }
            }
        }
    }
    finish();
}

void ToUnicodeMap::finish() {
    segments.clear();
    range_table.clear();
    single_bits.clear();

    std::vector<std::pair<std::uint32_t, std::size_t>> starts;
    std::vector<std::uint64_t> ends;
    starts.reserve(ranges.size());
    ends.reserve(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        starts.emplace_back(ranges[i].low, i);
        ends.push_back(static_cast<std::uint64_t>(ranges[i].high) + 1);
    }
    std::sort(starts.begin(), starts.end());
    std::sort(ends.begin(), ends.end());
    std::priority_queue<std::size_t> heap;  // later definition on top
    std::size_t si = 0, ei = 0;
    while (si < starts.size() || ei < ends.size()) {
        std::uint64_t position = UINT64_MAX;
        if (si < starts.size()) position = std::min<std::uint64_t>(position, starts[si].first);
        if (ei < ends.size()) position = std::min(position, ends[ei]);
        while (si < starts.size() && starts[si].first <= position) heap.push(starts[si++].second);
        while (ei < ends.size() && ends[ei] <= position) ++ei;
        while (!heap.empty() && ranges[heap.top()].high < position) heap.pop();
        RangeSegment seg{position, !heap.empty(), heap.empty() ? 0 : heap.top()};
        if (!segments.empty()) {
            const RangeSegment& last = segments.back();
            if (last.has_range == seg.has_range &&
                (!seg.has_range || last.range_index == seg.range_index))
                continue;
        }
        segments.push_back(seg);
    }

    std::uint64_t table_length = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!segments[i].has_range || segments[i].start >= kDirectCodes) continue;
        const std::uint64_t end =
            i + 1 < segments.size() ? std::min(segments[i + 1].start, kDirectCodes) : kDirectCodes;
        table_length = std::max(table_length, end);
    }
    range_table.assign(table_length, kNoRange);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!segments[i].has_range || segments[i].start >= table_length) continue;
        const std::uint64_t end =
            i + 1 < segments.size() ? std::min(segments[i + 1].start, table_length) : table_length;
        for (std::uint64_t c = segments[i].start; c < end; ++c)
            range_table[c] = static_cast<std::uint32_t>(segments[i].range_index);
    }

    std::uint32_t largest = 0;
    bool any = false;
    for (const auto& [code, entry] : singles)
        if (code < kDirectCodes) largest = std::max(largest, code), any = true;
    if (any) {
        single_bits.assign(largest / 64 + 1, 0);
        for (const auto& [code, entry] : singles)
            if (code < kDirectCodes) single_bits[code / 64] |= std::uint64_t{1} << (code % 64);
    }
}

std::optional<std::string_view> ToUnicodeMap::lookup(std::uint32_t code,
                                                     std::string& scratch) const {
    const RangeMapping* range = nullptr;
    if (code <= 0xFFFF) {
        if (code < range_table.size() && range_table[code] != kNoRange)
            range = &ranges[range_table[code]];
    } else if (!segments.empty()) {
        auto it =
            std::upper_bound(segments.begin(), segments.end(), static_cast<std::uint64_t>(code),
                             [](std::uint64_t c, const RangeSegment& s) { return c < s.start; });
        if (it != segments.begin() && std::prev(it)->has_range)
            range = &ranges[std::prev(it)->range_index];
    }
    const std::pair<std::uint32_t, std::string>* single = nullptr;
    const bool consult = code > 0xFFFF || (code / 64 < single_bits.size() &&
                                           (single_bits[code / 64] >> (code % 64)) & 1);
    if (consult) {
        if (auto it = singles.find(code); it != singles.end()) single = &it->second;
    }
    if (range && (!single || range->sequence >= single->first)) {
        scratch = range_text(*range, code);
        return std::string_view(scratch);
    }
    if (single) return std::string_view(single->second);
    if (auto it = encoding_texts.find(code); it != encoding_texts.end())
        return std::string_view(it->second);
    return std::nullopt;
}

std::optional<std::string> ToUnicodeMap::lookup_text(std::uint32_t code) const {
    std::string scratch;
    auto text = lookup(code, scratch);
    if (!text) return std::nullopt;
    return std::string(*text);
}

}  // namespace fonts

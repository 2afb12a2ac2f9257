#include "desktop-ui/bidi.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <optional>

#include "desktop-ui/unicode_text.h"

namespace desktop_ui {

namespace {

// At most this many spans of one line are kept out of the reordering; each
// stands in as one private-use character, U+E000 + index.
constexpr size_t kMaxProtectedSpans = 64;
constexpr UChar32 kSpanBase = 0xE000;
constexpr UChar32 kSpanLast = kSpanBase + static_cast<UChar32>(kMaxProtectedSpans) - 1;

bool is_strong_rtl(UChar32 c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFC) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

bool is_white(UChar32 c) {
    return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

bool is_direction_control(UChar32 c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool is_joiner(UChar32 c) {
    return c == 0x200C || c == 0x200D;
}

bool is_modifier_symbol(UChar32 c) {
    return c == 0x2303 || c == 0x2318 || c == 0x2325 || c == 0x21E7;
}

bool is_token_stop(UChar32 c) {
    return is_white(c) || is_strong_rtl(c) || c == '(' || c == ')' || c == '[' || c == ']' ||
           c == '{' || c == '}';
}

UChar32 mirrored(UChar32 c) {
    switch (c) {
        case '(':
            return ')';
        case ')':
            return '(';
        case '<':
            return '>';
        case '>':
            return '<';
        case '[':
            return ']';
        case ']':
            return '[';
        case '{':
            return '}';
        case '}':
            return '{';
        case 0x00AB:
            return 0x00BB;
        case 0x00BB:
            return 0x00AB;
        default:
            return c;
    }
}

struct CodePoint {
    UChar32 value;  // U+FFFD for an invalid byte sequence
    size_t byte;    // offset of its first byte
};

std::vector<CodePoint> decode(std::string_view text) {
    std::vector<CodePoint> out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        const auto start = static_cast<size_t>(i);
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        out.push_back({c < 0 ? 0xFFFD : c, start});
    }
    return out;
}

void append_utf8(std::string& out, UChar32 c) {
    char buf[4];
    int32_t n = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buf), n, 4, c, error);
    if (error) return;
    out.append(buf, static_cast<size_t>(n));
}

std::string encode(const std::vector<UChar32>& cps) {
    std::string out;
    out.reserve(cps.size());
    for (const auto c : cps) append_utf8(out, c);
    return out;
}

}  // namespace

char32_t mirrored_bracket(char32_t c) {
    return static_cast<char32_t>(mirrored(static_cast<UChar32>(c)));
}

struct BidiAnalysis::Impl {
    std::string text;
    std::vector<CodePoint> cps;
    std::u16string u16;
    std::vector<int32_t> cp_of_u16;    // code point index of each UTF-16 unit
    std::vector<int32_t> u16_of_byte;  // UTF-16 index of a byte offset; -1 inside a character
    UBiDi* para = nullptr;
    bool ok = false;

    ~Impl() {
        if (para != nullptr) ubidi_close(para);
    }
};

BidiAnalysis::BidiAnalysis(std::string_view text, BaseDirection direction)
    : impl_(std::make_unique<Impl>()) {
    auto& d = *impl_;
    d.text.assign(text);
    d.cps = decode(d.text);
    d.u16_of_byte.assign(d.text.size() + 1, -1);
    for (size_t k = 0; k < d.cps.size(); ++k) {
        d.u16_of_byte[d.cps[k].byte] = static_cast<int32_t>(d.u16.size());
        const UChar32 c = d.cps[k].value;
        if (U_IS_BMP(c)) {
            d.u16.push_back(static_cast<char16_t>(c));
            d.cp_of_u16.push_back(static_cast<int32_t>(k));
        } else {
            d.u16.push_back(static_cast<char16_t>(U16_LEAD(c)));
            d.u16.push_back(static_cast<char16_t>(U16_TRAIL(c)));
            d.cp_of_u16.push_back(static_cast<int32_t>(k));
            d.cp_of_u16.push_back(static_cast<int32_t>(k));
        }
    }
    d.u16_of_byte[d.text.size()] = static_cast<int32_t>(d.u16.size());

    UErrorCode err = U_ZERO_ERROR;
    d.para = ubidi_openSized(static_cast<int32_t>(d.u16.size()), 0, &err);
    if (U_FAILURE(err)) return;
    UBiDiLevel level = UBIDI_DEFAULT_LTR;
    if (direction == BaseDirection::LeftToRight) level = 0;
    if (direction == BaseDirection::RightToLeft) level = 1;
    ubidi_setPara(d.para, d.u16.data(), static_cast<int32_t>(d.u16.size()), level, nullptr, &err);
    d.ok = U_SUCCESS(err);
}

BidiAnalysis::~BidiAnalysis() = default;

std::string_view BidiAnalysis::text() const {
    return impl_->text;
}

size_t BidiAnalysis::paragraph_count() const {
    if (!impl_->ok) return 0;
    const int32_t n = ubidi_countParagraphs(impl_->para);
    return n < 0 ? 0 : static_cast<size_t>(n);
}

std::pair<size_t, size_t> BidiAnalysis::paragraph_range(size_t index) const {
    const auto& d = *impl_;
    UErrorCode err = U_ZERO_ERROR;
    int32_t start = 0;
    int32_t limit = 0;
    ubidi_getParagraphByIndex(d.para, static_cast<int32_t>(index), &start, &limit, nullptr, &err);
    if (U_FAILURE(err)) return {0, 0};
    auto byte_of = [&](int32_t u) -> size_t {
        if (u >= static_cast<int32_t>(d.u16.size())) return d.text.size();
        return d.cps[static_cast<size_t>(d.cp_of_u16[static_cast<size_t>(u)])].byte;
    };
    return {byte_of(start), byte_of(limit)};
}

bool holds_rtl(std::string_view text) {
    return any_code_point(text, is_strong_rtl);
}

std::vector<std::pair<size_t, size_t>> word_ranges(std::string_view text, size_t start,
                                                   size_t end) {
    std::vector<std::pair<size_t, size_t>> words;
    auto on_boundary = [&](size_t at) {
        return at == text.size() || (static_cast<uint8_t>(text[at]) & 0xC0) != 0x80;
    };
    if (end > text.size() || start > end || !on_boundary(start) || !on_boundary(end)) return words;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto i = static_cast<int32_t>(start);
    const auto limit = static_cast<int32_t>(end);
    bool in_word = false;
    size_t word_start = 0;
    while (i < limit) {
        const auto at = static_cast<size_t>(i);
        UChar32 c = 0;
        U8_NEXT(bytes, i, limit, c);
        if (is_white(c)) {
            if (in_word) words.emplace_back(word_start, at);
            in_word = false;
        } else if (!in_word) {
            in_word = true;
            word_start = at;
        }
    }
    if (in_word) words.emplace_back(word_start, end);
    return words;
}

void reorder_line_visual(std::string& out, const BidiAnalysis& analysis, size_t start, size_t end) {
    const auto& d = analysis.impl();
    if (start >= end || end > d.text.size()) return;
    const int32_t s16 = d.u16_of_byte[start];
    const int32_t e16 = d.u16_of_byte[end];
    if (!d.ok || s16 < 0 || e16 < 0) {
        out.append(d.text, start, end - start);
        return;
    }

    UErrorCode err = U_ZERO_ERROR;
    UBiDi* line = ubidi_openSized(e16 - s16, 0, &err);
    if (U_SUCCESS(err)) ubidi_setLine(d.para, s16, e16, line, &err);
    if (U_FAILURE(err)) {
        // A range that crosses paragraphs is not a line: leave it as it is.
        if (line != nullptr) ubidi_close(line);
        out.append(d.text, start, end - start);
        return;
    }

    std::vector<UChar32> visual;
    const int32_t runs = ubidi_countRuns(line, &err);
    for (int32_t r = 0; r < runs && U_SUCCESS(err); ++r) {
        int32_t run_start = 0;
        int32_t run_length = 0;
        const UBiDiDirection dir = ubidi_getVisualRun(line, r, &run_start, &run_length);
        if (run_length <= 0) continue;
        const auto first = static_cast<size_t>(d.cp_of_u16[static_cast<size_t>(s16 + run_start)]);
        const auto last =
            static_cast<size_t>(d.cp_of_u16[static_cast<size_t>(s16 + run_start + run_length - 1)]);
        if (dir == UBIDI_RTL) {
            for (size_t k = last + 1; k-- > first;) {
                const UChar32 c = d.cps[k].value;
                if (!is_direction_control(c)) visual.push_back(mirrored(c));
            }
        } else {
            for (size_t k = first; k <= last; ++k) {
                const UChar32 c = d.cps[k].value;
                if (!is_direction_control(c)) visual.push_back(c);
            }
        }
    }
    ubidi_close(line);

    // Letters of a right-to-left run go back to logical order for the shaper.
    auto in_run = [](UChar32 c) { return is_strong_rtl(c) || is_joiner(c); };
    for (size_t i = 0; i < visual.size();) {
        if (!in_run(visual[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < visual.size() && in_run(visual[j])) ++j;
        std::reverse(visual.begin() + static_cast<std::ptrdiff_t>(i),
                     visual.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }
    out += encode(visual);
}

void reorder_paragraphs(std::string& out, std::string_view text, BaseDirection base) {
    const BidiAnalysis analysis(text, base);
    if (analysis.paragraph_count() == 0) {
        out.append(text);
        return;
    }
    for (size_t p = 0; p < analysis.paragraph_count(); ++p) {
        const auto [start, end] = analysis.paragraph_range(p);
        reorder_line_visual(out, analysis, start, end);
    }
}

namespace {

struct Span {
    size_t start;  // code point indexes, end exclusive
    size_t end;
};

std::optional<Span> next_brace_span(const std::vector<UChar32>& core, size_t from) {
    for (size_t i = from; i < core.size(); ++i) {
        if (core[i] != '{') continue;
        for (size_t j = i + 1; j < core.size(); ++j) {
            if (core[j] == '}') return Span{i, j + 1};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Span> next_shortcut_token(const std::vector<UChar32>& core, size_t from) {
    for (size_t i = from; i < core.size(); ++i) {
        if (!is_modifier_symbol(core[i])) continue;
        size_t start = i;
        while (start > from && !is_token_stop(core[start - 1])) --start;
        size_t end = i + 1;
        while (end < core.size() && !is_token_stop(core[end])) ++end;
        return Span{start, end};
    }
    return std::nullopt;
}

std::string display_rtl_line(std::string_view line) {
    std::vector<UChar32> cps;
    for (const auto& cp : decode(line)) cps.push_back(cp.value);

    size_t lead = 0;
    while (lead < cps.size() && is_white(cps[lead])) ++lead;
    size_t trail = cps.size();
    while (trail > lead && is_white(cps[trail - 1])) --trail;
    std::vector<UChar32> core(cps.begin() + static_cast<std::ptrdiff_t>(lead),
                              cps.begin() + static_cast<std::ptrdiff_t>(trail));
    if (core.empty()) return std::string(line);

    // A short label keeps its colon on the right, next to the value drawn after it.
    bool colon = false;
    if (core.back() == ':') {
        const std::vector<UChar32> body(core.begin(), core.end() - 1);
        const std::string body_text = encode(body);
        if (word_ranges(body_text, 0, body_text.size()).size() <= 3) {
            colon = true;
            core.pop_back();
        }
    }

    std::vector<std::vector<UChar32>> spans;
    const bool has_markers = std::any_of(
        core.begin(), core.end(), [](UChar32 c) { return c >= kSpanBase && c <= kSpanLast; });
    if (!has_markers) {
        std::vector<UChar32> protected_core;
        size_t pos = 0;
        while (spans.size() < kMaxProtectedSpans) {
            const auto brace = next_brace_span(core, pos);
            const auto token = next_shortcut_token(core, pos);
            std::optional<Span> pick;
            if (brace && (!token || brace->start <= token->start)) {
                pick = brace;
            } else {
                pick = token;
            }
            if (!pick) break;
            protected_core.insert(protected_core.end(),
                                  core.begin() + static_cast<std::ptrdiff_t>(pos),
                                  core.begin() + static_cast<std::ptrdiff_t>(pick->start));
            protected_core.push_back(kSpanBase + static_cast<UChar32>(spans.size()));
            spans.emplace_back(core.begin() + static_cast<std::ptrdiff_t>(pick->start),
                               core.begin() + static_cast<std::ptrdiff_t>(pick->end));
            pos = pick->end;
        }
        protected_core.insert(protected_core.end(), core.begin() + static_cast<std::ptrdiff_t>(pos),
                              core.end());
        core = std::move(protected_core);
    }

    std::string reordered;
    reorder_paragraphs(reordered, encode(core), BaseDirection::RightToLeft);

    std::vector<UChar32> result(cps.begin(), cps.begin() + static_cast<std::ptrdiff_t>(lead));
    for (const auto& cp : decode(reordered)) {
        const UChar32 c = cp.value;
        if (c >= kSpanBase && c < kSpanBase + static_cast<UChar32>(spans.size())) {
            const auto& span = spans[static_cast<size_t>(c - kSpanBase)];
            result.insert(result.end(), span.begin(), span.end());
        } else {
            result.push_back(c);
        }
    }
    if (colon) result.push_back(':');
    result.insert(result.end(), cps.begin() + static_cast<std::ptrdiff_t>(trail), cps.end());
    return encode(result);
}

bool is_line_ending(UChar32 c) {
    return c == '\n' || c == '\r' || c == 0x0085 || c == 0x2029 || c == 0x1C || c == 0x1D ||
           c == 0x1E;
}

}  // namespace

std::string display_rtl(std::string_view text) {
    if (!holds_rtl(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const auto line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        out += display_rtl_line(line);
        if (end == std::string_view::npos) break;
        out.push_back('\n');
        start = end + 1;
    }
    return out;
}

std::string display_rtl_paragraphs(std::string_view text) {
    if (!holds_rtl(text)) return std::string(text);
    const BidiAnalysis analysis(text, BaseDirection::FromText);
    std::string out;
    bool first = true;
    for (size_t p = 0; p < analysis.paragraph_count(); ++p) {
        auto [start, end] = analysis.paragraph_range(p);
        // A line feed right after a carriage return ends the same paragraph.
        if (end - start == 1 && text[start] == '\n' && start > 0 && text[start - 1] == '\r')
            continue;
        // Drop the paragraph's line-ending characters from its end.
        while (end > start) {
            size_t back = end - 1;
            while (back > start && (static_cast<uint8_t>(text[back]) & 0xC0) == 0x80) --back;
            const auto tail = decode(text.substr(back, end - back));
            if (tail.size() != 1 || !is_line_ending(tail[0].value)) break;
            end = back;
        }
        if (!first) out.push_back('\n');
        first = false;
        const auto words = word_ranges(text, start, end);
        if (words.empty()) continue;
        reorder_line_visual(out, analysis, words.front().first, words.back().second);
    }
    return out;
}

std::string reorder_if_rtl(std::string_view text) {
    if (!holds_rtl(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    reorder_paragraphs(out, text, BaseDirection::LeftToRight);
    return out;
}

}  // namespace desktop_ui

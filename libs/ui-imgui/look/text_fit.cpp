#include "ui-imgui/look/text_fit.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "desktop-ui/bidi.h"
#include "ui-imgui/look/utf8_spans.h"

namespace ui_imgui::look {

namespace {

void append_utf8(std::string& out, char32_t c) {
    uint8_t buf[4];
    int32_t len = 0;
    UBool error = false;
    U8_APPEND(buf, len, 4, static_cast<UChar32>(c), error);
    if (!error) out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
}

bool valid_width(float w) {
    return std::isfinite(w) && w > 0.0f;
}

}  // namespace

std::vector<size_t> char_starts(std::string_view text) {
    std::vector<size_t> out;
    for (const auto& cp : code_point_spans(text)) out.push_back(cp.start);
    return out;
}

std::string elide_label(std::string_view text, float max_width, const Measure& measure) {
    if (!valid_width(max_width)) return {};
    const auto starts = char_starts(text);
    const size_t n = starts.size();
    if (n <= kElideCharLimit && measure(text) <= max_width) return std::string(text);
    const size_t keep = std::min(n, kElideCharLimit);
    for (size_t k = keep; k-- > 1;) {
        std::string candidate(text.substr(0, starts[k]));
        candidate += kEllipsis;
        if (measure(candidate) <= max_width) return candidate;
    }
    if (measure(kEllipsis) <= max_width) return std::string(kEllipsis);
    return {};
}

std::pair<std::string, bool> cut_to_row(std::string_view text, float max_width,
                                        const Measure& measure) {
    const float width = (std::isfinite(max_width) && max_width >= 1.0f) ? max_width : 1.0f;
    const size_t line_end = text.find('\n');
    const std::string_view row = text.substr(0, line_end);
    const bool more_rows = line_end != std::string_view::npos;
    if (!more_rows && measure(row) <= width) return {std::string(row), false};
    const auto starts = char_starts(row);
    for (size_t k = starts.size() + 1; k-- > 0;) {
        std::string candidate(row.substr(0, k < starts.size() ? starts[k] : row.size()));
        candidate += kEllipsis;
        if (k == 0 || measure(candidate) <= width) return {candidate, true};
    }
    return {std::string(kEllipsis), true};
}

// ---------------------------------------------------------------------------------

namespace {
bool is_rtl_cp(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFC) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

bool is_paragraph_separator(char32_t c) {
    return c == 0x0A || c == 0x0D || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2029;
}

bool first_strong_is_rtl(std::string_view text) {
    for (const auto& cp : code_point_spans(text)) {
        const auto dir = u_charDirection(static_cast<UChar32>(cp.c));
        if (dir == U_LEFT_TO_RIGHT) return false;
        if (dir == U_RIGHT_TO_LEFT || dir == U_RIGHT_TO_LEFT_ARABIC) return true;
    }
    return false;
}
}  // namespace

bool has_rtl_char(std::string_view text) {
    for (const auto& cp : code_point_spans(text))
        if (is_rtl_cp(cp.c)) return true;
    return false;
}

std::vector<WrappedLine> rtl_wrap_lines(std::string_view text, float wrap_width, bool truncate,
                                        const Measure& measure) {
    const float wrap = std::max(std::isfinite(wrap_width) ? wrap_width : 1.0f, 1.0f);
    std::string_view use = text;
    bool cut = false;
    if (truncate) {
        const auto starts = char_starts(text);
        if (starts.size() > kTruncateCharLimit) {
            use = text.substr(0, starts[kTruncateCharLimit]);
            cut = true;
        }
    }
    const float line_width = truncate ? wrap - measure(kEllipsis) : wrap;
    const std::string owned(use);
    const desktop_ui::BidiAnalysis analysis(owned, desktop_ui::BaseDirection::FromText);
    const std::string_view all = analysis.text();

    std::vector<WrappedLine> lines;
    for (size_t p = 0; p < analysis.paragraph_count(); ++p) {
        auto [ps, pe] = analysis.paragraph_range(p);
        if (pe - ps == 1 && all[ps] == '\n' && ps > 0 && all[ps - 1] == '\r') continue;
        while (pe > ps) {
            const auto cps = code_point_spans(all.substr(ps, pe - ps));
            if (cps.empty() || !is_paragraph_separator(cps.back().c)) break;
            pe = ps + cps.back().start;
        }
        const bool rtl = first_strong_is_rtl(all.substr(ps, pe - ps));
        std::vector<std::pair<size_t, size_t>> ranges;
        size_t ls = 0, le = 0;
        bool open = false;
        auto fit_alone = [&](size_t ws, size_t we) {
            ls = ws;
            const auto cps = code_point_spans(all.substr(ws, we - ws));
            for (size_t i = 1; i < cps.size(); ++i) {
                const size_t off = ws + cps[i].start;
                if (measure(all.substr(ls, ws + cps[i].end - ls)) > line_width) {
                    ranges.emplace_back(ls, off);
                    ls = off;
                }
            }
            le = we;
            open = true;
        };
        for (const auto& [ws, we] : desktop_ui::word_ranges(all, ps, pe)) {
            if (!open) {
                fit_alone(ws, we);
            } else if (measure(all.substr(ls, we - ls)) <= line_width) {
                le = we;
            } else {
                ranges.emplace_back(ls, le);
                fit_alone(ws, we);
            }
        }
        if (open) ranges.emplace_back(ls, le);
        if (ranges.empty()) ranges.emplace_back(ps, ps);
        for (const auto& [a, b] : ranges) {
            WrappedLine line;
            line.rtl = rtl;
            if (b > a) desktop_ui::reorder_line_visual(line.text, analysis, a, b);
            lines.push_back(std::move(line));
        }
    }
    if (lines.empty()) lines.push_back({});
    if (truncate && (lines.size() >= 2 || cut)) {
        lines.resize(1);
        auto& first = lines.front();
        first.text =
            first.rtl ? std::string(kEllipsis) + first.text : first.text + std::string(kEllipsis);
    }
    return lines;
}

namespace {
struct Fnv {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 0x100000001b3ull;
        }
    }
    void f32(float v) {
        if (std::isnan(v)) v = std::numeric_limits<float>::quiet_NaN();
        if (v == 0.0f) v = 0.0f;
        bytes(&v, sizeof v);
    }
};
}  // namespace

std::uint64_t rtl_wrap_key(const RtlWrapKey& key) {
    Fnv h;
    const uint8_t sep = 0xFF;
    h.bytes(key.text.data(), key.text.size());
    h.bytes(&sep, 1);
    h.f32(key.font_size);
    const std::uint64_t kind = static_cast<std::uint64_t>(key.family);
    h.bytes(&kind, sizeof kind);
    if (key.family == FamilyKind::Named) {
        h.bytes(key.family_name.data(), key.family_name.size());
        h.bytes(&sep, 1);
    }
    h.f32(key.wrap_width);
    h.f32(key.pixels_per_point);
    const uint8_t t = key.truncate ? 1 : 0;
    h.bytes(&t, 1);
    return h.h;
}

const std::vector<WrappedLine>* RtlWrapCache::find(std::uint64_t key) const {
    for (const auto& [k, lines] : entries_)
        if (k == key) return &lines;
    return nullptr;
}

const std::vector<WrappedLine>& RtlWrapCache::store(std::uint64_t key,
                                                    std::vector<WrappedLine> lines) {
    if (entries_.size() >= kRtlWrapCacheLimit) entries_.clear();
    entries_.emplace_back(key, std::move(lines));
    return entries_.back().second;
}

// ---------------------------------------------------------------------------------

namespace {
enum class Dir { L, R, N };

bool is_arabic_block(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

Dir dir_class(char32_t c) {
    if ((c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9))
        return Dir::L;
    if (is_arabic_block(c) && c != 0x066B && c != 0x066C) return Dir::R;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return Dir::L;
    if (c >= 0xAA && u_isUAlphabetic(static_cast<UChar32>(c))) return Dir::L;
    return Dir::N;
}

bool holds_arabic(std::string_view text) {
    for (const auto& cp : code_point_spans(text))
        if (is_arabic_block(cp.c)) return true;
    return false;
}
}  // namespace

char32_t mirror_char(char32_t c) {
    return desktop_ui::mirrored_bracket(c);
}

std::vector<BidiRun> split_runs(std::string_view text, bool rtl_base) {
    const auto cps = code_point_spans(text);
    const Dir base = rtl_base ? Dir::R : Dir::L;
    std::vector<Dir> dirs;
    for (const auto& cp : cps) dirs.push_back(dir_class(cp.c));
    for (size_t i = 0; i < dirs.size();) {
        if (dirs[i] != Dir::N) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < dirs.size() && dirs[j] == Dir::N) ++j;
        const Dir before = i == 0 ? base : dirs[i - 1];
        const Dir after = j == dirs.size() ? base : dirs[j];
        const Dir resolved = before == after ? before : base;
        for (size_t k = i; k < j; ++k) dirs[k] = resolved;
        i = j;
    }
    std::vector<BidiRun> runs;
    for (size_t i = 0; i < cps.size(); ++i) {
        const bool rtl = dirs[i] == Dir::R;
        const bool space = cps[i].c == ' ';
        const bool arabic = is_arabic_block(cps[i].c);
        const bool fresh = runs.empty() || runs.back().rtl != rtl || space || runs.back().space ||
                           (rtl && arabic != is_arabic_block(cps[i - 1].c));
        if (fresh) runs.push_back({std::string(), rtl, space});
        runs.back().text.append(text.substr(cps[i].start, cps[i].end - cps[i].start));
    }
    return runs;
}

std::vector<size_t> visual_run_order(const std::vector<BidiRun>& runs, bool rtl_base) {
    std::vector<int> levels;
    for (const auto& run : runs) levels.push_back(run.rtl ? 1 : (rtl_base ? 2 : 0));
    std::vector<size_t> order(runs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const int top = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    for (int level = top; level >= 1; --level) {
        for (size_t i = 0; i < order.size();) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && levels[order[j]] >= level) ++j;
            std::reverse(order.begin() + static_cast<long>(i),
                         order.begin() + static_cast<long>(j));
            i = j;
        }
    }
    return order;
}

std::string display_order(std::string_view text, bool rtl_base) {
    const auto runs = split_runs(text, rtl_base);
    std::string out;
    for (size_t i : visual_run_order(runs, rtl_base)) out += runs[i].text;
    return out;
}

float aligned_line_x(float left, float right, float line_width, int alignment) {
    if (alignment == 1) return (left + right) * 0.5f - line_width * 0.5f;
    if (alignment == 2) return right - line_width;
    return left;
}

BidiLayout layout_bidi_text(std::string_view text, bool rtl_base, float max_width,
                            float line_height, const Measure& measure) {
    const float space_width = std::max(measure("a a") - measure("aa"), 1.0f);
    BidiLayout layout;
    size_t pos = 0;
    while (true) {
        const size_t nl = text.find('\n', pos);
        const std::string_view para =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        const auto runs = split_runs(para, rtl_base);
        struct Piece {
            std::vector<BidiItem> items;
            float width = 0;
        };
        std::vector<Piece> pieces;
        for (const auto& run : runs) {
            Piece piece;
            const auto cps = code_point_spans(run.text);
            if (run.space) {
                piece.width = static_cast<float>(cps.size()) * space_width;
            } else if (run.rtl || !holds_arabic(run.text)) {
                std::string shown;
                if (run.rtl && !holds_arabic(run.text)) {
                    for (auto it = cps.rbegin(); it != cps.rend(); ++it)
                        append_utf8(shown, mirror_char(it->c));
                } else if (run.rtl) {
                    for (const auto& cp : cps) append_utf8(shown, mirror_char(cp.c));
                } else {
                    shown = run.text;
                }
                const float w = measure(shown);
                piece.items.push_back({shown, run.rtl && holds_arabic(run.text), 0, w});
                piece.width = w;
            } else {
                for (const auto& cp : cps) {
                    std::string one(run.text.substr(cp.start, cp.end - cp.start));
                    const float w = measure(one);
                    piece.items.push_back({one, false, piece.width, w});
                    piece.width += w;
                }
            }
            pieces.push_back(std::move(piece));
        }
        // Lines as run ranges [first, last).
        std::vector<std::pair<size_t, size_t>> line_ranges;
        auto is_break = [&](size_t i) { return runs[i].space && runs[i].rtl == rtl_base; };
        size_t line_start = 0, i = 0;
        float width = 0;
        bool has_content = false;
        while (i < runs.size()) {
            while (i < runs.size() && is_break(i)) width += pieces[i++].width;
            if (i >= runs.size()) break;
            size_t j = i;
            float word = 0;
            bool word_content = false;
            while (j < runs.size() && !is_break(j)) {
                word += pieces[j].width;
                word_content = word_content || !runs[j].space;
                ++j;
            }
            if (width + word > max_width && has_content) {
                line_ranges.emplace_back(line_start, i);
                line_start = i;
                width = word;
                has_content = word_content;
            } else {
                width += word;
                has_content = has_content || word_content;
            }
            i = j;
        }
        line_ranges.emplace_back(line_start, runs.size());
        for (auto [a, b] : line_ranges) {
            while (a < b && runs[a].space) ++a;
            while (b > a && runs[b - 1].space) --b;
            std::vector<BidiRun> line_runs(runs.begin() + static_cast<long>(a),
                                           runs.begin() + static_cast<long>(b));
            BidiLine line;
            float x = 0;
            for (size_t k : visual_run_order(line_runs, rtl_base)) {
                const Piece& piece = pieces[a + k];
                if (line_runs[k].space) {
                    x += piece.width;
                    continue;
                }
                for (const auto& item : piece.items) {
                    BidiItem placed = item;
                    placed.x = x;
                    x += item.width;
                    line.items.push_back(std::move(placed));
                }
            }
            line.width = x;
            line.height = line_height + 2.0f;
            layout.width = std::max(layout.width, line.width);
            layout.height += line.height;
            layout.lines.push_back(std::move(line));
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return layout;
}

// ---------------------------------------------------------------------------------

std::vector<std::string> rewrap_paragraphs(std::string_view text, float wrap_width,
                                           const Measure& measure) {
    std::vector<std::string> out;
    const float space_width = measure(" ");
    size_t pos = 0;
    while (true) {
        const size_t nl = text.find('\n', pos);
        const std::string_view para =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        if (para.empty()) {
            out.emplace_back();
        } else {
            std::vector<std::string> words;
            size_t w = 0;
            while (true) {
                const size_t sp = para.find(' ', w);
                words.emplace_back(
                    para.substr(w, sp == std::string_view::npos ? std::string_view::npos : sp - w));
                if (sp == std::string_view::npos) break;
                w = sp + 1;
            }
            std::vector<std::string> tokens, gathered;
            auto flush = [&] {
                if (gathered.empty()) return;
                std::string joined;
                for (size_t k = 0; k < gathered.size(); ++k) joined += (k ? " " : "") + gathered[k];
                if (gathered.size() >= 2 && measure(joined) > wrap_width) {
                    for (auto& g : gathered) tokens.push_back(std::move(g));
                } else {
                    tokens.push_back(std::move(joined));
                }
                gathered.clear();
            };
            for (auto& word : words) {
                if (has_rtl_char(word)) {
                    flush();
                    tokens.push_back(std::move(word));
                } else {
                    gathered.push_back(std::move(word));
                }
            }
            flush();
            std::vector<std::string> line;  // tokens in reverse text order
            float width = 0;
            auto close = [&] {
                std::string joined;
                for (auto it = line.rbegin(); it != line.rend(); ++it)
                    joined += (it == line.rbegin() ? "" : " ") + *it;
                out.push_back(std::move(joined));
                line.clear();
                width = 0;
            };
            for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
                const float tw = measure(*it);
                if (!line.empty()) {
                    width += space_width;
                    if (width + tw > wrap_width + 0.5f) close();
                }
                line.push_back(*it);
                width += tw;
            }
            close();
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return out;
}

std::string mask_password(std::string_view text) {
    std::string out;
    for (size_t i = 0, n = code_point_spans(text).size(); i < n; ++i) out += "\xE2\x80\xA2";
    return out;
}

std::vector<std::pair<size_t, size_t>> split_sections_at_arabic_digits(std::string_view text) {
    std::vector<std::pair<size_t, size_t>> out;
    size_t start = 0;
    for (const auto& cp : code_point_spans(text)) {
        const bool digit = (cp.c >= 0x0660 && cp.c <= 0x0669) || (cp.c >= 0x06F0 && cp.c <= 0x06F9);
        if (!digit) continue;
        if (cp.start > start) out.emplace_back(start, cp.start);
        out.emplace_back(cp.start, cp.end);
        start = cp.end;
    }
    if (start < text.size() || out.empty()) out.emplace_back(start, text.size());
    return out;
}

}  // namespace ui_imgui::look

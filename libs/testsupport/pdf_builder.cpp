#include "testsupport/pdf_builder.h"

#include <fmt/format.h>

#include <cctype>
#include <optional>

namespace kv::testsupport {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// "N G obj" at `pos` (leading spaces allowed): the object number.
std::optional<std::uint32_t> header_at(std::string_view text, std::size_t pos,
                                       std::uint16_t& generation) {
    std::size_t i = pos;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    auto read_number = [&](std::uint64_t& value) {
        const std::size_t begin = i;
        value = 0;
        while (i < text.size() && is_digit(text[i]) && i - begin < 12)
            value = value * 10 + (text[i++] - '0');
        return i > begin;
    };
    std::uint64_t number = 0, gen = 0;
    if (!read_number(number) || i >= text.size() || text[i] != ' ') return std::nullopt;
    while (i < text.size() && text[i] == ' ') ++i;
    if (!read_number(gen) || i >= text.size() || text[i] != ' ') return std::nullopt;
    while (i < text.size() && text[i] == ' ') ++i;
    if (text.substr(i, 3) != "obj") return std::nullopt;
    if (i + 3 < text.size() && std::isalnum(static_cast<unsigned char>(text[i + 3])))
        return std::nullopt;
    if (number > 0xFFFFFFFFull) return std::nullopt;
    generation = static_cast<std::uint16_t>(gen > 0xFFFF ? 0xFFFF : gen);
    return static_cast<std::uint32_t>(number);
}

std::uint64_t shifted(std::uint64_t offset, std::int64_t delta) {
    const std::int64_t v = static_cast<std::int64_t>(offset) + delta;
    return v < 0 ? 0 : static_cast<std::uint64_t>(v);
}

struct Pass {
    BuiltPdf out;
    std::map<std::uint32_t, std::uint16_t> generations;
};

// Length of the stream body after `from` in the layout.
std::size_t next_stream_length(std::string_view layout, std::size_t from) {
    std::size_t kw = layout.find("stream", from);
    if (kw == std::string_view::npos) return 0;
    std::size_t start = kw + 6;
    if (layout.substr(start, 2) == "\r\n")
        start += 2;
    else if (start < layout.size() && (layout[start] == '\n' || layout[start] == '\r'))
        start += 1;
    std::size_t end = layout.find("endstream", start);
    if (end == std::string_view::npos) return 0;
    if (end > start && layout[end - 1] == '\n') --end;
    if (end > start && layout[end - 1] == '\r') --end;
    return end - start;
}

Pass run(std::string_view layout, const Breakage& breakage,
         const std::map<std::uint32_t, std::uint64_t>& known) {
    Pass pass;
    std::string& text = pass.out.text;
    std::vector<std::uint32_t> section;  // numbers defined since the last {{xref}}
    std::uint32_t highest = 0;
    bool any_object = false;

    auto note_headers = [&](std::size_t from) {
        // Object headers count at the start of a line of the output.
        for (std::size_t p = from; p < text.size(); ++p) {
            if (p != 0 && text[p - 1] != '\n' && text[p - 1] != '\r') continue;
            std::uint16_t gen = 0;
            if (auto n = header_at(text, p, gen)) {
                std::size_t q = p;
                while (text[q] == ' ' || text[q] == '\t') ++q;
                pass.out.offsets[*n] = q;
                pass.generations[*n] = gen;
                section.push_back(*n);
                highest = std::max(highest, *n);
                any_object = true;
            }
        }
    };

    std::size_t i = 0;
    while (i < layout.size()) {
        const std::size_t open = layout.find("{{", i);
        const std::size_t close = open == std::string_view::npos ? open : layout.find("}}", open);
        const std::size_t literal_end = close == std::string_view::npos ? layout.size() : open;
        const std::size_t before = text.size();
        text.append(layout.substr(i, literal_end - i));
        note_headers(before);
        if (close == std::string_view::npos) break;

        const std::string_view name = layout.substr(open + 2, close - open - 2);
        i = close + 2;
        if (name == "xref") {
            pass.out.xref_offsets.push_back(text.size());
            std::map<std::uint32_t, std::uint64_t> entries;
            for (std::uint32_t n : section) entries[n] = pass.out.offsets[n];
            const bool first = pass.out.xref_offsets.size() == 1;
            if (first) entries.emplace(0, 0);
            text += "xref\n";
            auto it = entries.begin();
            while (it != entries.end()) {
                auto run_end = it;
                std::uint32_t count = 0;
                while (run_end != entries.end() && run_end->first == it->first + count)
                    ++run_end, ++count;
                text += fmt::format("{} {}\n", it->first, count);
                for (; it != run_end; ++it) {
                    const std::uint32_t n = it->first;
                    if (n == 0 && first) {
                        text += "0000000000 65535 f\r\n";
                    } else if (breakage.listed_free.count(n)) {
                        text += fmt::format("0000000000 {:05} f\r\n", pass.generations[n]);
                    } else {
                        auto delta = breakage.entry_delta.find(n);
                        const std::uint64_t off = shifted(
                            it->second, delta == breakage.entry_delta.end() ? 0 : delta->second);
                        text += fmt::format("{:010} {:05} n\r\n", off, pass.generations[n]);
                    }
                }
            }
            section.clear();
        } else if (name == "size") {
            text += std::to_string(any_object ? highest + 1 : 1);
        } else if (name == "startxref") {
            const std::uint64_t off =
                pass.out.xref_offsets.empty() ? 0 : pass.out.xref_offsets.back();
            text += fmt::format("startxref\n{}\n%%EOF\n", shifted(off, breakage.startxref_delta));
        } else if (name == "prev") {
            const auto& x = pass.out.xref_offsets;
            text += std::to_string(x.size() >= 2 ? x[x.size() - 2] : 0);
        } else if (name.substr(0, 7) == "offset ") {
            std::uint32_t n = 0;
            for (char c : name.substr(7)) n = is_digit(c) ? n * 10 + (c - '0') : n;
            auto found = pass.out.offsets.find(n);
            const auto& table = found != pass.out.offsets.end() ? pass.out.offsets : known;
            auto k = table.find(n);
            text += std::to_string(k == table.end() ? 0 : k->second);
        } else if (name == "length") {
            text += std::to_string(next_stream_length(layout, i));
        } else {
            text.append(layout.substr(open, close + 2 - open));
        }
    }
    return pass;
}

}  // namespace

BuiltPdf build_pdf(std::string_view layout, const Breakage& breakage) {
    // Forward {{offset N}} references settle after a pass or two, since digits shift offsets.
    std::map<std::uint32_t, std::uint64_t> known;
    Pass pass = run(layout, breakage, known);
    for (int i = 0; i < 4 && pass.out.offsets != known; ++i) {
        known = pass.out.offsets;
        pass = run(layout, breakage, known);
    }
    return std::move(pass.out);
}

}  // namespace kv::testsupport

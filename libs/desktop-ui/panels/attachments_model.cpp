#include "desktop-ui/panels/attachments_model.h"

#include <unicode/uchar.h>

#include <array>

#include "desktop-ui/panels/home_recent.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/unicode_text.h"

namespace desktop_ui {

namespace {

bool is_bidi_mark(UChar32 c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool is_reserved_char(UChar32 c) {
    switch (c) {
        case '"':
        case '*':
        case '/':
        case ':':
        case '<':
        case '>':
        case '?':
        case '\\':
        case '|':
            return true;
        default:
            return false;
    }
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return out;
}

bool is_device_name(std::string_view stem) {
    static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    const std::string upper = ascii_upper(stem);
    for (auto name : kPlain) {
        if (upper == name) return true;
    }
    for (std::string_view prefix : {std::string_view("COM"), std::string_view("LPT")}) {
        if (!std::string_view(upper).starts_with(prefix)) continue;
        const std::string_view rest = std::string_view(upper).substr(3);
        if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '9') return true;
        // Superscript one, two and three.
        if (rest == "\u00B9" || rest == "\u00B2" || rest == "\u00B3") return true;
    }
    return false;
}

}  // namespace

std::string attachment_details(std::optional<std::uint64_t> size, std::optional<std::uint64_t> page,
                               std::span<const std::string> page_labels,
                               const std::optional<std::string>& description) {
    std::string out;
    const auto add = [&out](const std::string& part) {
        if (!out.empty()) out += "  \u00B7  ";
        out += part;
    };
    if (size) add(file_size_text(*size));
    if (page) {
        const std::string label =
            *page < page_labels.size() && !page_labels[*page].empty() ? page_labels[*page] : "?";
        add(fill_placeholders(tr("on page {label}"), {{"label", label}}));
    }
    if (description) add(*description);
    return out;
}

bool attachment_opens_in_tab(std::string_view name) {
    if (name.size() < 4) return false;
    return ascii_upper(name.substr(name.size() - 4)) == ".PDF";
}

std::string clean_attachment_file_name(std::string_view name) {
    std::string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
    const auto length = static_cast<int32_t>(name.size());
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) continue;  // ill-formed bytes are dropped
        if (u_iscntrl(c) || is_bidi_mark(c)) continue;
        if (is_reserved_char(c)) {
            out += '_';
            continue;
        }
        out.append(
            name.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
    if (out.empty()) return "attachment";
    const std::string_view stem = std::string_view(out).substr(0, out.find('.'));
    if (is_device_name(stem)) out.insert(out.begin(), '_');
    return out;
}

}  // namespace desktop_ui

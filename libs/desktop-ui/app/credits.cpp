#include "desktop-ui/app/credits.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "desktop-ui/translate.h"

namespace desktop_ui {

namespace {

template <typename T>
int three_way(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Byte order, a prefix first, but an empty date after every other.
int compare_dates(std::string_view a, std::string_view b) {
    if (a.empty() != b.empty()) return a.empty() ? 1 : -1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string name_key(const CreditRow& row, CreditNameMode mode) {
    std::string text;
    const std::optional<std::string>* chosen = nullptr;
    if (mode == CreditNameMode::DisplayName) chosen = &row.display_name;
    if (mode == CreditNameMode::RealName) chosen = &row.full_name;
    if (chosen == nullptr) {
        text = row.login;
    } else if (chosen->has_value()) {
        text = **chosen;
    } else {
        text = "@" + row.login;
    }
    std::size_t start = 0;
    while (start < text.size() && text[start] == '@') ++start;
    std::string out;
    icu::UnicodeString::fromUTF8(std::string_view(text).substr(start))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

// Orders added − deleted without overflow: the full difference of two 64-bit
// counts needs more than 64 signed bits, so compare sign, then magnitude.
int compare_deltas(const CreditRow& a, const CreditRow& b) {
    const bool a_neg = a.deleted > a.added;
    const bool b_neg = b.deleted > b.added;
    if (a_neg != b_neg) return a_neg ? -1 : 1;
    const std::uint64_t a_mag = a_neg ? a.deleted - a.added : a.added - a.deleted;
    const std::uint64_t b_mag = b_neg ? b.deleted - b.added : b.added - b.deleted;
    return a_neg ? three_way(b_mag, a_mag) : three_way(a_mag, b_mag);
}

}  // namespace

std::string format_count(std::uint64_t count) {
    const std::string digits = std::to_string(count);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string format_signed_count(std::uint64_t magnitude, bool negative) {
    return (negative ? std::string("\u2212") : std::string("+")) + format_count(magnitude);
}

std::string format_line_delta(const CreditRow& row) {
    const bool negative = row.deleted > row.added;
    return format_signed_count(negative ? row.deleted - row.added : row.added - row.deleted,
                               negative);
}

int compare_credit_rows(const CreditRow& a, const CreditRow& b, CreditNameMode mode, int column) {
    switch (column) {
        case 1:
            return three_way(a.prs, b.prs);
        case 2:
            return three_way(a.commits, b.commits);
        case 3:
            return three_way(a.added, b.added);
        case 4:
            return three_way(a.deleted, b.deleted);
        case 5:
            return compare_deltas(a, b);
        case 6:
            return three_way(a.bin_added, b.bin_added);
        case 7:
            return three_way(a.bin_deleted, b.bin_deleted);
        case 8:
            return compare_dates(a.first, b.first);
        case 9:
            return compare_dates(a.last, b.last);
        default: {
            const int c = name_key(a, mode).compare(name_key(b, mode));
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
    }
}

std::string yes_no_text(const Translator& tr, bool value) {
    return std::string(tr.tr(value ? "Yes" : "No"));
}

}  // namespace desktop_ui

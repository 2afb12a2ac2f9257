#pragma once
// Counts with thousands separators, the ordering of the contributor credits
// table, and the yes/no cell of the document properties grid.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace desktop_ui {

class Translator;

struct CreditRow {
    std::string login;
    std::string first;  // date text; text order is date order; empty when none
    std::string last;
    std::optional<std::string> display_name;
    std::optional<std::string> full_name;
    std::uint64_t prs = 0;
    std::uint64_t commits = 0;
    std::uint64_t added = 0;
    std::uint64_t deleted = 0;
    std::uint64_t bin_added = 0;
    std::uint64_t bin_deleted = 0;
};

// Which name the credits show: 0 username, 1 display name, 2 real name.
enum class CreditNameMode : std::uint8_t { Username = 0, DisplayName = 1, RealName = 2 };

inline constexpr int kCreditColumnCount = 10;

// "1,234,567": a comma before every group of three digits from the right,
// whatever the interface language.
std::string format_count(std::uint64_t count);

// "+" or "−" (U+2212) and the formatted magnitude; zero is "+0".
std::string format_signed_count(std::uint64_t magnitude, bool negative);

// The line delta of a row as the credits show it.
std::string format_line_delta(const CreditRow& row);

// Less than zero, zero or greater than zero for ascending order by `column`;
// an unknown column orders by name.
int compare_credit_rows(const CreditRow& a, const CreditRow& b, CreditNameMode mode, int column);

// The translated "Yes" or "No".
std::string yes_no_text(const Translator& tr, bool value);

}  // namespace desktop_ui

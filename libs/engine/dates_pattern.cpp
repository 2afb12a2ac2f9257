#include "engine/dates_pattern.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/dates_text.h"
#include "render/text/text_unicode.h"

namespace kv::engine {
namespace {

bool is_time_letter(char32_t c) { return c == 'H' || c == 'M' || c == 'h' || c == 's' || c == 't'; }
bool is_date_letter(char32_t c) { return c == 'd' || c == 'm' || c == 'y'; }

std::string_view allowed_codes(char32_t letter) {
  switch (letter) {
    case 'd': return "d, dd, ddd or dddd";
    case 'm': return "m, mm, mmm or mmmm";
    default: return "yy or yyyy";
  }
}

bool run_is_code(const DatePatternToken& token) {
  if (token.character == 'y') return token.count == 2 || token.count == 4;
  return token.count >= 1 && token.count <= 4;
}

// Day of the week, 0 for Sunday, for dates from year 1 to 9999 with a month
// and day in range (the month's length plays no part).
std::optional<std::uint32_t> weekday_of(const DateValue& date) {
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) {
    return std::nullopt;
  }
  static constexpr std::array<std::int64_t, 12> kMonthOffset{0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  const std::int64_t y = date.month < 3 ? date.year - 1 : date.year;
  return static_cast<std::uint32_t>((y + y / 4 - y / 100 + y / 400 + kMonthOffset[date.month - 1] + date.day) % 7);
}

// The single WinAnsiEncoding bytes 0x80..0x9F stand for these characters.
constexpr std::array<char32_t, 27> kWinAnsiHighSpecials{
    0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
    0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};

bool winansi_can_carry(char32_t c) {
  if (c <= 0x7F) return true;
  if (c >= 0xA0 && c <= 0xFF) return true;
  return std::find(kWinAnsiHighSpecials.begin(), kWinAnsiHighSpecials.end(), c) != kWinAnsiHighSpecials.end();
}

std::string two_digits(std::int64_t value) { return fmt::format("{:02}", value); }

}  // namespace

std::vector<DatePatternToken> tokenize_date_pattern(std::string_view pattern) {
  std::vector<DatePatternToken> tokens;
  const std::vector<CodePoint> points = decode_code_points(pattern);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const char32_t c = points[i].value;
    if (c == '\\') {
      // A backslash at the very end shows itself.
      const char32_t next = i + 1 < points.size() ? points[++i].value : U'\\';
      tokens.push_back({1, next, true});
      continue;
    }
    if (!tokens.empty() && !tokens.back().escaped && tokens.back().character == c) {
      ++tokens.back().count;
    } else {
      tokens.push_back({1, c, false});
    }
  }
  return tokens;
}

tl::expected<std::string, std::string> parse_date_format_pattern(std::string_view pattern) {
  const std::string_view trimmed = trim_white_space(pattern);
  if (trimmed.empty()) return tl::unexpected(std::string("the date format is empty"));
  // No character takes more than four bytes, so a longer text is too long
  // without decoding it.
  constexpr std::size_t kMaxUtf8Bytes = 4;
  if (trimmed.size() > kMaxDatePatternLength * kMaxUtf8Bytes ||
      decode_code_points(trimmed).size() > kMaxDatePatternLength) {
    return tl::unexpected(fmt::format("the date format is longer than {} characters", kMaxDatePatternLength));
  }
  const std::vector<DatePatternToken> tokens = tokenize_date_pattern(trimmed);
  bool has_date_letter = false;
  for (const DatePatternToken& token : tokens) {
    if (token.escaped) continue;
    if (is_time_letter(token.character)) {
      std::string letter;
      render::append_utf8(letter, token.character);
      return tl::unexpected(
          fmt::format("`{}` is a time letter (H h M s t); put \\ before it to show it as is", letter));
    }
    has_date_letter = has_date_letter || is_date_letter(token.character);
  }
  if (!has_date_letter) return tl::unexpected(std::string("the date format shows no year (y), month (m) or day (d)"));
  for (const DatePatternToken& token : tokens) {
    if (token.escaped || !is_date_letter(token.character) || run_is_code(token)) continue;
    // The run is at most 64 letters long: the length check came first.
    const std::string run(static_cast<std::size_t>(token.count), static_cast<char>(token.character));
    return tl::unexpected(fmt::format("`{}` is not a date code; use {}", run, allowed_codes(token.character)));
  }
  return std::string(trimmed);
}

std::string render_date_pattern(std::string_view pattern, const DateValue& date, const DateLanguage& language) {
  const std::vector<DatePatternToken> tokens = tokenize_date_pattern(pattern);
  const std::optional<std::uint32_t> weekday = weekday_of(date);
  const bool month_in_range = date.month >= 1 && date.month <= 12;
  const bool day_number_shown = std::any_of(tokens.begin(), tokens.end(), [](const DatePatternToken& t) {
    return !t.escaped && t.character == 'd' && t.count <= 2;
  });
  const bool genitive = language.genitive_months.has_value() && day_number_shown;

  std::string out;
  for (const DatePatternToken& token : tokens) {
    if (token.escaped) {
      render::append_utf8(out, token.character);
      continue;
    }
    switch (token.character) {
      case 'd':
        if (token.count == 1) {
          out += fmt::format("{}", date.day);
        } else if (token.count == 2) {
          out += two_digits(date.day);
        } else if (!weekday) {
          out += fmt::format("{}", date.day);
        } else {
          out += token.count == 3 ? language.short_weekdays[*weekday] : language.weekdays[*weekday];
        }
        break;
      case 'm':
        if (token.count == 1) {
          out += fmt::format("{}", date.month);
        } else if (token.count == 2) {
          out += two_digits(date.month);
        } else if (!month_in_range) {
          out += fmt::format("{}", date.month);
        } else if (token.count == 3) {
          out += language.short_months[date.month - 1];
        } else {
          out += genitive ? (*language.genitive_months)[date.month - 1] : language.months[date.month - 1];
        }
        break;
      case 'y':
        if (token.count < 4) {
          out += two_digits(((date.year % 100) + 100) % 100);
        } else {
          out += fmt::format("{:04}", std::clamp<std::int64_t>(date.year, 0, 9999));
        }
        break;
      default: {
        std::string one;
        render::append_utf8(one, token.character);
        for (std::uint64_t k = 0; k < token.count; ++k) out += one;
      }
    }
  }
  return out;
}

std::string filter_unsupported_characters(std::string_view text) {
  std::vector<char32_t> seen;
  std::string out;
  for (const CodePoint& point : decode_code_points(text)) {
    if (point.value == '?' || winansi_can_carry(point.value)) continue;
    if (std::find(seen.begin(), seen.end(), point.value) != seen.end()) continue;
    seen.push_back(point.value);
    render::append_utf8(out, point.value);
  }
  return out;
}

}  // namespace kv::engine

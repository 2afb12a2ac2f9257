#include <gtest/gtest.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string>
#include <vector>

#include "engine/dates_languages.h"
#include "engine/dates_pattern.h"
#include "engine/dates_settings.h"

namespace kv::engine {
namespace {

// 2024-03-05 12:00 UTC, a Tuesday.
constexpr std::int64_t kTuesday5March2024 = 1709640000;

const DateLanguage& language(std::string_view code) {
    const DateLanguage* row = find_date_language(code);
    EXPECT_NE(row, nullptr) << code;
    return row ? *row : english_date_language();
}

TEST(DatePattern, Tokenizes) {
    EXPECT_EQ(
        tokenize_date_pattern("dd.mm.yyyy"),
        (std::vector<DatePatternToken>{
            {2, 'd', false}, {1, '.', false}, {2, 'm', false}, {1, '.', false}, {4, 'y', false}}));
    EXPECT_EQ(tokenize_date_pattern("d\\d"),
              (std::vector<DatePatternToken>{{1, 'd', false}, {1, 'd', true}}));
    EXPECT_EQ(tokenize_date_pattern("d\\"),
              (std::vector<DatePatternToken>{{1, 'd', false}, {1, '\\', true}}));
}

TEST(DatePattern, CheckExplainsWhatIsWrong) {
    struct Case {
        std::string pattern;
        std::string answer;  // the trimmed pattern or the problem text
        bool ok;
    };
    const std::vector<Case> cases{
        {"  dd.mm.yyyy \t", "dd.mm.yyyy", true},
        {"   ", "the date format is empty", false},
        {"\u3000", "the date format is empty", false},
        {std::string(60, '-') + "yyyy", std::string(60, '-') + "yyyy", true},
        {std::string(61, '-') + "yyyy", "the date format is longer than 64 characters", false},
        {"yyyy" + std::string(60, 'x') + "é", "the date format is longer than 64 characters",
         false},
        {"yyyy" + std::string(59, 'x') + "é", "yyyy" + std::string(59, 'x') + "é", true},
        {"yyyy" + std::string(10'000, ' ') + "-", "the date format is longer than 64 characters",
         false},
        {"hh:mm", "`h` is a time letter (H h M s t); put \\ before it to show it as is", false},
        {"D/M/Y", "`M` is a time letter (H h M s t); put \\ before it to show it as is", false},
        {"\\h:mm", "\\h:mm", true},
        {"D/yyyy", "D/yyyy", true},
        {"Q-W", "the date format shows no year (y), month (m) or day (d)", false},
        {"\\d\\m\\y", "the date format shows no year (y), month (m) or day (d)", false},
        {"dd.mm.yyy", "`yyy` is not a date code; use yy or yyyy", false},
        {"ddddd", "`ddddd` is not a date code; use d, dd, ddd or dddd", false},
        {"mmmmm d", "`mmmmm` is not a date code; use m, mm, mmm or mmmm", false},
        {"y d", "`y` is not a date code; use yy or yyyy", false},
    };
    for (const Case& c : cases) {
        const auto checked = parse_date_format_pattern(c.pattern);
        ASSERT_EQ(checked.has_value(), c.ok) << c.pattern;
        EXPECT_EQ(c.ok ? *checked : checked.error(), c.answer) << c.pattern;
    }
}

TEST(DatePattern, Renders) {
    const DateValue tuesday{2024, 3, 5};
    const DateLanguage& en = english_date_language();
    EXPECT_EQ(render_date_pattern("dd.mm.yyyy", tuesday, en), "05.03.2024");
    EXPECT_EQ(render_date_pattern("dddd, d mmmm yyyy", tuesday, en), "Tuesday, 5 March 2024");
    EXPECT_EQ(render_date_pattern("ddd mmm yy", tuesday, en), "Tue Mar 24");
    EXPECT_EQ(render_date_pattern("d mmmm yyyy", tuesday, language("ru")), "5 марта 2024");
    EXPECT_EQ(render_date_pattern("mmmm yyyy", tuesday, language("ru")), "март 2024");
    EXPECT_EQ(render_date_pattern("\\h:mm", tuesday, en), "h:03");
    EXPECT_EQ(render_date_pattern("yyyy\\", tuesday, en), "2024\\");
    EXPECT_EQ(render_date_pattern("yyyy", {5, 1, 1}, en), "0005");
    EXPECT_EQ(render_date_pattern("yy", {-3, 1, 1}, en), "97");
    // Year 0 has no weekday: the day number stands in for it.
    EXPECT_EQ(render_date_pattern("ddd", {0, 1, 7}, en), "7");
    EXPECT_EQ(render_date_pattern("mmmm", {2024, 13, 1}, en), "13");
    // January and February count in the previous year's weekday cycle.
    EXPECT_EQ(render_date_pattern("dddd", {2024, 2, 29}, en), "Thursday");
    EXPECT_EQ(render_date_pattern("dddd", {2000, 1, 1}, en), "Saturday");
}

TEST(DatePattern, UnsupportedCharacters) {
    EXPECT_EQ(filter_unsupported_characters("марта март"), "март");
    EXPECT_EQ(filter_unsupported_characters("é € ? Ÿ"), "");
    EXPECT_EQ(filter_unsupported_characters("a\u0100b\u0100"), "\u0100");
}

TEST(DateLanguages, TableOrderAndLookup) {
    std::string codes;
    for (const DateLanguage& row : date_languages()) codes += std::string(row.code) + " ";
    EXPECT_EQ(codes,
              "en ja zh-hans zh-hant cs pt-br de es fr ru kk bg te hu uk it ar pl sl el tr lt ");
    EXPECT_EQ(find_date_language(" PT-BR ")->code, "pt-br");
    EXPECT_EQ(find_date_language("pt"), nullptr);
    for (const DateLanguage& row : date_languages()) {
        const bool genitive = row.code == "cs" || row.code == "ru" || row.code == "uk" ||
                              row.code == "pl" || row.code == "sl" || row.code == "el" ||
                              row.code == "lt";
        EXPECT_EQ(row.genitive_months.has_value(), genitive) << row.code;
    }
}

// The full month and weekday names agree with the CLDR calendar data that
// ICU carries (letter case aside: some languages capitalise stand-alone
// names); genitive months are CLDR's format-context names. Two deliberate
// differences: Traditional Chinese month names are written in words like the
// Simplified ones (CLDR has "1月"), and Slovenian has genitive months
// ("5. januarja"), which CLDR does not distinguish.
TEST(DateLanguages, FullNamesAgreeWithCldr) {
    const auto locale_of = [](std::string_view code) {
        if (code == "zh-hans") return icu::Locale("zh_Hans");
        if (code == "zh-hant") return icu::Locale("zh_Hant");
        if (code == "pt-br") return icu::Locale("pt_BR");
        return icu::Locale(std::string(code).c_str());
    };
    const auto names = [](const icu::UnicodeString* list, int32_t count) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < count; ++i) {
            std::string text;
            icu::UnicodeString folded(list[i]);
            folded.foldCase().toUTF8String(text);
            out.push_back(text);
        }
        return out;
    };
    const auto fold = [](std::string_view text) {
        std::string out;
        icu::UnicodeString::fromUTF8(
            icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
            .foldCase()
            .toUTF8String(out);
        return out;
    };
    using Symbols = icu::DateFormatSymbols;
    for (const DateLanguage& row : date_languages()) {
        UErrorCode status = U_ZERO_ERROR;
        Symbols symbols(locale_of(row.code), status);
        ASSERT_TRUE(U_SUCCESS(status)) << row.code;
        const auto months = [&](Symbols::DtContextType context) {
            int32_t count = 0;
            const icu::UnicodeString* list = symbols.getMonths(count, context, Symbols::WIDE);
            return names(list, count);
        };
        const auto weekdays = [&](Symbols::DtContextType context) {
            int32_t count = 0;
            const icu::UnicodeString* list = symbols.getWeekdays(count, context, Symbols::WIDE);
            return names(list, count);
        };
        const auto standalone_months = months(Symbols::STANDALONE);
        const auto format_months = months(Symbols::FORMAT);
        const auto format_weekdays = weekdays(Symbols::FORMAT);
        const auto standalone_weekdays = weekdays(Symbols::STANDALONE);
        ASSERT_EQ(standalone_months.size(), 12u) << row.code;
        ASSERT_EQ(format_months.size(), 12u) << row.code;
        ASSERT_EQ(format_weekdays.size(), 8u) << row.code;
        ASSERT_EQ(standalone_weekdays.size(), 8u) << row.code;
        for (std::size_t m = 0; m < 12; ++m) {
            if (row.code != "zh-hant") {
                EXPECT_EQ(fold(row.months[m]), standalone_months[m])
                    << row.code << " month " << m + 1;
            }
            if (row.genitive_months && row.code != "sl") {
                EXPECT_EQ(fold((*row.genitive_months)[m]), format_months[m])
                    << row.code << " genitive " << m + 1;
            }
        }
        // ICU's weekday lists start with an empty slot before Sunday.
        for (std::size_t d = 0; d < 7; ++d) {
            const std::string name = fold(row.weekdays[d]);
            EXPECT_TRUE(name == format_weekdays[d + 1] || name == standalone_weekdays[d + 1])
                << row.code << " weekday " << d << ": " << row.weekdays[d];
        }
    }
}

TEST(DateSettings, StoresPatternAndLanguage) {
    DateSettings settings;
    ASSERT_TRUE(set_date_format(settings, "dd.mm.yyyy"));
    EXPECT_EQ(settings.date_format, "dd.mm.yyyy");
    ASSERT_TRUE(set_date_format(settings, "  m/d/yyyy "));
    EXPECT_EQ(settings.date_format, std::nullopt);

    settings.date_format = "yyyy";
    EXPECT_EQ(set_date_format(settings, "hh").error(),
              "`h` is a time letter (H h M s t); put \\ before it to show it as is");
    EXPECT_EQ(settings.date_format, "yyyy");

    ASSERT_TRUE(set_date_language(settings, "  PT-BR "));
    EXPECT_EQ(settings.date_language, "pt-br");
    EXPECT_EQ(set_date_language(settings, "xx").error(),
              "unknown date language xx (use one of en, ja, zh-hans, zh-hant, cs, pt-br, de, es, "
              "fr, ru, kk, bg, te, "
              "hu, uk, it, ar, pl, sl, el, tr, lt)");
    EXPECT_EQ(settings.date_language, "pt-br");
    ASSERT_TRUE(set_date_language(settings, std::nullopt));
    EXPECT_EQ(settings.date_language, std::nullopt);
}

TEST(DateSettings, FormatsTodayWithClock) {
    DateSettings settings;
    settings.clock = [] { return kTuesday5March2024; };
    EXPECT_EQ(format_date_with_pattern(settings, std::nullopt, std::nullopt).value(), "3/5/2024");
    settings.date_format = "dddd d mmmm";
    settings.date_language = "de";
    EXPECT_EQ(format_date_with_pattern(settings, std::nullopt, std::nullopt).value(),
              "Dienstag 5 März");
    EXPECT_EQ(format_date_with_pattern(settings, "mmm yyyy", "FR").value(), "mars 2024");
    // A stored language that no longer names a row writes English.
    settings.date_language = "klingon";
    EXPECT_EQ(format_date_with_pattern(settings, std::nullopt, std::nullopt).value(),
              "Tuesday 5 March");
    EXPECT_EQ(format_date_with_pattern(settings, "yyy", std::nullopt).error(),
              "`yyy` is not a date code; use yy or yyyy");
}

TEST(DateSettings, FillSignRefusesWhatItCannotWrite) {
    DateSettings settings;
    settings.clock = [] { return kTuesday5March2024; };
    EXPECT_EQ(fill_sign_date_text(settings, "d mmmm yyyy", "ru").error(),
              "\"5 марта 2024\" can't be written into the PDF yet: Fill & Sign text is Western "
              "European only (март); "
              "pick a numeric format such as dd.mm.yyyy");
    EXPECT_EQ(fill_sign_date_text(settings, "dd.mm.yyyy", "ru").value(), "05.03.2024");
    EXPECT_EQ(fill_sign_date_text(settings, "d mmmm yyyy", "fr").value(), "5 mars 2024");
}

}  // namespace
}  // namespace kv::engine

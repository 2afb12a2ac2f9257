#include "desktop-ui/locale.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace desktop_ui {
namespace {

EnvLookup env_of(std::map<std::string, std::string> vars) {
    return [vars](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(Locale, TableOrderAndFlags) {
    const auto table = locales();
    ASSERT_EQ(table.size(), 22u);
    const char* codes[] = {"en", "ja", "zh-hans", "zh-hant", "cs", "pt-br", "de", "es",
                           "fr", "ru", "kk",      "bg",      "te", "hu",    "uk", "it",
                           "ar", "pl", "sl",      "el",      "tr", "lt"};
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].code, codes[i]);
        EXPECT_EQ(table[i].index, i);
        EXPECT_EQ(table[i].right_to_left, table[i].code == "ar") << table[i].code;
    }
    EXPECT_TRUE(english_locale().catalogue_text().empty());
}

TEST(Locale, PluralFormCounts) {
    const std::map<std::string, uint64_t> expected = {
        {"en", 2},    {"ja", 1}, {"zh-hans", 1}, {"tr", 1}, {"cs", 3}, {"fr", 2},
        {"pt-br", 2}, {"ru", 3}, {"pl", 3},      {"lt", 3}, {"sl", 4}, {"ar", 6}};
    for (const auto& [code, count] : expected) {
        EXPECT_EQ(locale_by_code(code)->plural_form_count(), count) << code;
    }
}

TEST(Locale, PluralRules) {
    struct Case {
        PluralRule rule;
        std::vector<std::pair<uint64_t, uint32_t>> picks;
    };
    const Case cases[] = {
        {plural_arabic,
         {{0, 0},
          {1, 1},
          {2, 2},
          {3, 3},
          {10, 3},
          {11, 4},
          {99, 4},
          {100, 5},
          {101, 5},
          {102, 5},
          {103, 3},
          {111, 4}}},
        {plural_polish, {{1, 0}, {2, 1}, {5, 2}, {12, 2}, {22, 1}, {25, 2}}},
        {plural_east_slavic, {{1, 0}, {11, 2}, {21, 0}, {111, 2}, {112, 2}, {3, 1}}},
        {plural_lithuanian, {{1, 0}, {10, 2}, {11, 2}, {21, 0}, {22, 1}}},
        {plural_slovene, {{1, 0}, {2, 1}, {3, 2}, {5, 3}, {101, 0}, {102, 1}}},
        {plural_czech, {{1, 0}, {4, 1}, {5, 2}, {0, 2}}},
        {plural_french, {{0, 0}, {1, 0}, {2, 1}}},
        {plural_one_other, {{0, 1}, {1, 0}, {2, 1}}},
    };
    for (const auto& c : cases) {
        for (const auto& [n, form] : c.picks) EXPECT_EQ(c.rule(n), form) << "n=" << n;
    }
}

TEST(Locale, ByCodeIgnoresOnlyAsciiCase) {
    ASSERT_NE(locale_by_code("ZH-HANS"), nullptr);
    EXPECT_EQ(locale_by_code("ZH-HANS")->code, "zh-hans");
    EXPECT_EQ(locale_by_code("zh"), nullptr);
    EXPECT_EQ(locale_by_code("en-US"), nullptr);
    EXPECT_EQ(locale_by_code(" en"), nullptr);
}

TEST(Locale, NormalizeTag) {
    using V = std::vector<std::string>;
    const std::pair<const char*, V> cases[] = {
        {"zh-Hant-TW", {"zh-hant-tw", "zh-hant", "zh"}},
        {"zh_MO.UTF-8", {"zh-mo", "zh-hant", "zh"}},
        {"zh-SG", {"zh-sg", "zh-hans", "zh"}},
        {"zh", {"zh-hans", "zh"}},
        {"pt", {"pt-br", "pt"}},
        {"pt_PT", {"pt-pt", "pt-br", "pt"}},
        {"pt_BR", {"pt-br", "pt"}},
        {"de_DE.ISO8859-15", {"de-de", "de"}},
        {"sr_RS@latin", {"sr-rs", "sr"}},
        {"", {}},
        {".UTF-8", {}},
        {"--_-", {}},
    };
    for (const auto& [tag, expected] : cases) EXPECT_EQ(normalize_locale_tag(tag), expected) << tag;
}

TEST(Locale, FromTag) {
    const std::pair<const char*, const char*> cases[] = {
        {"C", "en"},          {"POSIX.UTF-8", "en"}, {"pt_PT", "pt-br"}, {"de_AT.UTF-8", "de"},
        {"zh_TW", "zh-hant"}, {"sr_RS", nullptr},    {"", nullptr},
    };
    for (const auto& [tag, code] : cases) {
        const auto* found = locale_from_tag(tag);
        if (code == nullptr) {
            EXPECT_EQ(found, nullptr) << tag;
        } else {
            ASSERT_NE(found, nullptr) << tag;
            EXPECT_EQ(found->code, code) << tag;
        }
    }
}

TEST(Locale, EnvironmentLocale) {
    // "C" in a variable passes it over rather than choosing English.
    EXPECT_EQ(environment_locale_from(env_of({{"LC_ALL", "C"}, {"LANG", "uk_UA.UTF-8"}}), {}).code,
              "uk");
    EXPECT_EQ(environment_locale_from(env_of({{"LC_ALL", " ar_EG.UTF-8 "}}), {}).code, "ar");
    EXPECT_EQ(environment_locale_from(env_of({{"LANG", "de_DE\xff"}}), {"fr-FR"}).code, "fr");
    EXPECT_EQ(environment_locale_from(env_of({}), {"fr-FR", "en-US"}).code, "fr");
    EXPECT_EQ(environment_locale_from(env_of({}), {"\"sr\", pl-PL"}).code, "pl");
    EXPECT_EQ(environment_locale_from(env_of({{"LANG", "sr_RS"}}), {}).code, "en");
    EXPECT_EQ(preferred_ui_languages(env_of({{"LANGUAGE", "fr_FR::de"}})),
              (std::vector<std::string>{"fr_FR", "de"}));
}

TEST(Locale, LanguageSetting) {
    EXPECT_EQ(normalize_language_setting("Auto"), "auto");
    EXPECT_EQ(normalize_language_setting("EL"), "el");
    EXPECT_EQ(normalize_language_setting("greek"), std::nullopt);
    EXPECT_EQ(language_setting_refusal(),
              "language must be one of auto, en, ja, zh-hans, zh-hant, cs, pt-br, de, es, fr, ru, "
              "kk, bg, te, hu, "
              "uk, it, ar, pl, sl, el, tr, lt");
    EXPECT_EQ(resolve_interface_locale("AR").code, "ar");
    EXPECT_TRUE(resolve_interface_locale("ar").right_to_left);
    EXPECT_EQ(&resolve_interface_locale("auto"), &environment_locale());
}

TEST(Locale, ApplyInterfaceLanguage) {
    EXPECT_TRUE(apply_interface_language("ar").right_to_left);
    EXPECT_EQ(current_locale().code, "ar");
    EXPECT_EQ(&apply_interface_language("auto"), &environment_locale());
    set_current_locale(english_locale());
}

TEST(Locale, CurrentLocaleIsPerThread) {
    set_current_locale(*locale_by_code("de"));
    std::string other_thread;
    std::thread([&] { other_thread = std::string(current_locale().code); }).join();
    EXPECT_EQ(other_thread, "en");
    EXPECT_EQ(current_locale().code, "de");
    set_current_locale(english_locale());
}

}  // namespace
}  // namespace desktop_ui

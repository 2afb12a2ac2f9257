#include "desktop-ui/locale.h"

#include <algorithm>
#include <array>

#include "desktop-ui/embedded_catalogues.h"
#include "desktop-ui/once_value.h"
#include "platform/environment.h"

namespace desktop_ui {

uint32_t plural_single(uint64_t) {
    return 0;
}
uint32_t plural_one_other(uint64_t n) {
    return n == 1 ? 0 : 1;
}
uint32_t plural_french(uint64_t n) {
    return n <= 1 ? 0 : 1;
}
uint32_t plural_czech(uint64_t n) {
    if (n == 1) return 0;
    if (n >= 2 && n <= 4) return 1;
    return 2;
}
uint32_t plural_east_slavic(uint64_t n) {
    const uint64_t m100 = n % 100;
    const uint64_t m10 = n % 10;
    if (m100 >= 11 && m100 <= 14) return 2;
    if (m10 == 1) return 0;
    if (m10 >= 2 && m10 <= 4) return 1;
    return 2;
}
uint32_t plural_polish(uint64_t n) {
    const uint64_t m100 = n % 100;
    const uint64_t m10 = n % 10;
    if (n == 1) return 0;
    if (m100 >= 12 && m100 <= 14) return 2;
    if (m10 >= 2 && m10 <= 4) return 1;
    return 2;
}
uint32_t plural_lithuanian(uint64_t n) {
    const uint64_t m100 = n % 100;
    const uint64_t m10 = n % 10;
    if (m10 == 0) return 2;
    if (m10 == 1) return m100 == 11 ? 2 : 0;
    return (m100 >= 12 && m100 <= 19) ? 2 : 1;
}
uint32_t plural_slovene(uint64_t n) {
    switch (n % 100) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 3:
        case 4:
            return 2;
        default:
            return 3;
    }
}
uint32_t plural_arabic(uint64_t n) {
    if (n <= 2) return static_cast<uint32_t>(n);
    const uint64_t m100 = n % 100;
    if (m100 >= 3 && m100 <= 10) return 3;
    if (m100 >= 11) return 4;
    return 5;
}

namespace {

constexpr std::array<LocaleInfo, kLocaleCount> kLocales = {{
    {"en", "English", plural_one_other, false, 0},
    {"ja", "日本語", plural_single, false, 1},
    {"zh-hans", "简体中文", plural_single, false, 2},
    {"zh-hant", "繁體中文", plural_single, false, 3},
    {"cs", "Čeština", plural_czech, false, 4},
    {"pt-br", "Português (Brasil)", plural_french, false, 5},
    {"de", "Deutsch", plural_one_other, false, 6},
    {"es", "Español", plural_one_other, false, 7},
    {"fr", "Français", plural_french, false, 8},
    {"ru", "Русский", plural_east_slavic, false, 9},
    {"kk", "Қазақша", plural_one_other, false, 10},
    {"bg", "Български", plural_one_other, false, 11},
    {"te", "తెలుగు", plural_one_other, false, 12},
    {"hu", "Magyar", plural_one_other, false, 13},
    {"uk", "Українська", plural_east_slavic, false, 14},
    {"it", "Italiano", plural_one_other, false, 15},
    {"ar", "العربية", plural_arabic, true, 16},
    {"pl", "Polski", plural_polish, false, 17},
    {"sl", "Slovenščina", plural_slovene, false, 18},
    {"el", "Ελληνικά", plural_one_other, false, 19},
    {"tr", "Türkçe", plural_single, false, 20},
    {"lt", "Lietuvių", plural_lithuanian, false, 21},
}};

// The plural form count is read from the rule over this range of counts.
constexpr uint64_t kPluralProbeLimit = 1000;

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

bool is_unicode_space_ascii(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Trims Unicode white space from both ends.
std::string_view trim_white(std::string_view s);

thread_local const LocaleInfo* t_current_locale = &kLocales[0];

}  // namespace

std::string_view LocaleInfo::catalogue_text() const {
    return embedded_catalogue(code);
}

uint64_t LocaleInfo::plural_form_count() const {
    uint32_t largest = 0;
    for (uint64_t n = 0; n <= kPluralProbeLimit; ++n) largest = std::max(largest, plural_rule(n));
    return static_cast<uint64_t>(largest) + 1;
}

std::span<const LocaleInfo> locales() {
    return kLocales;
}
const LocaleInfo& english_locale() {
    return kLocales[0];
}

const LocaleInfo* locale_by_code(std::string_view code) {
    for (const auto& locale : kLocales) {
        if (equals_ignoring_ascii_case(locale.code, code)) return &locale;
    }
    return nullptr;
}

std::vector<std::string> normalize_locale_tag(std::string_view tag) {
    const auto cut = tag.find_first_of("@.");
    if (cut != std::string_view::npos) tag = tag.substr(0, cut);

    std::vector<std::string> pieces;
    std::string piece;
    for (const char raw : tag) {
        const char c = raw == '_' ? '-' : ascii_lower(raw);
        if (c == '-') {
            if (!piece.empty()) pieces.push_back(std::move(piece));
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    if (pieces.empty()) return {};

    std::vector<std::string> candidates;
    for (size_t n = pieces.size(); n >= 1; --n) {
        std::string joined = pieces[0];
        for (size_t i = 1; i < n; ++i) joined += "-" + pieces[i];
        candidates.push_back(std::move(joined));
    }
    auto has_piece = [&](std::string_view p) {
        return std::find(pieces.begin(), pieces.end(), p) != pieces.end();
    };
    auto insert_before_last = [&](std::string code) {
        candidates.insert(candidates.end() - 1, std::move(code));
    };
    if (pieces[0] == "zh" && !has_piece("hans") && !has_piece("hant")) {
        const bool traditional = has_piece("tw") || has_piece("hk") || has_piece("mo");
        insert_before_last(traditional ? "zh-hant" : "zh-hans");
    }
    if (pieces[0] == "pt" &&
        std::find(candidates.begin(), candidates.end(), "pt-br") == candidates.end()) {
        insert_before_last("pt-br");
    }
    return candidates;
}

const LocaleInfo* locale_from_tag(std::string_view tag) {
    const auto candidates = normalize_locale_tag(tag);
    if (candidates.empty()) return nullptr;
    if (candidates.front() == "c" || candidates.front() == "posix") return &english_locale();
    for (const auto& candidate : candidates) {
        if (const auto* locale = locale_by_code(candidate)) return locale;
    }
    return nullptr;
}

namespace {

std::string_view trim_white(std::string_view s) {
    // ASCII white space plus the multi-byte White_Space characters.
    static constexpr std::array<std::string_view, 19> kWide = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
        "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
        "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
        "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    bool changed = true;
    while (changed && !s.empty()) {
        changed = false;
        if (is_unicode_space_ascii(s.front())) {
            s.remove_prefix(1);
            changed = true;
            continue;
        }
        if (is_unicode_space_ascii(s.back())) {
            s.remove_suffix(1);
            changed = true;
            continue;
        }
        for (const auto w : kWide) {
            if (s.starts_with(w)) {
                s.remove_prefix(w.size());
                changed = true;
                break;
            }
            if (s.ends_with(w)) {
                s.remove_suffix(w.size());
                changed = true;
                break;
            }
        }
    }
    return s;
}

}  // namespace

std::vector<std::string> preferred_ui_languages(const EnvLookup& env) {
    std::vector<std::string> names;
    const auto value = env("LANGUAGE");
    if (!value || !platform::is_valid_utf8(*value)) return names;
    size_t start = 0;
    while (start <= value->size()) {
        const size_t end = std::min(value->find(':', start), value->size());
        if (end > start) names.emplace_back(value->substr(start, end - start));
        start = end + 1;
    }
    return names;
}

const LocaleInfo& environment_locale_from(const EnvLookup& env,
                                          const std::vector<std::string>& preferred_languages) {
    for (const auto name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = env(name);
        if (!value || !platform::is_valid_utf8(*value)) continue;
        const auto trimmed = trim_white(*value);
        const auto candidates = normalize_locale_tag(trimmed);
        // "C" here means no language was chosen, so later sources still count.
        if (!candidates.empty() && (candidates.front() == "c" || candidates.front() == "posix"))
            continue;
        if (const auto* locale = locale_from_tag(trimmed)) return *locale;
    }

    std::string joined;
    for (const auto& name : preferred_languages) {
        if (!joined.empty()) joined.push_back('\n');
        joined += name;
    }
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find_first_of("\n\",()", start);
        if (end == std::string::npos) end = joined.size();
        const auto piece = trim_white(std::string_view(joined).substr(start, end - start));
        if (!piece.empty()) {
            if (const auto* locale = locale_from_tag(piece)) return *locale;
        }
        start = end + 1;
    }
    return english_locale();
}

const LocaleInfo& environment_locale() {
    static OnceValue<const LocaleInfo*> slot;
    return *slot.get(
        [] { return &environment_locale_from(process_env, preferred_ui_languages(process_env)); });
}

std::optional<std::string> normalize_language_setting(std::string_view value) {
    if (equals_ignoring_ascii_case(value, "auto")) return std::string("auto");
    if (const auto* locale = locale_by_code(value)) return std::string(locale->code);
    return std::nullopt;
}

std::string language_setting_refusal() {
    std::string text = "language must be one of auto";
    for (const auto& locale : kLocales) {
        text += ", ";
        text += locale.code;
    }
    return text;
}

const LocaleInfo& resolve_interface_locale(std::string_view language_setting) {
    if (const auto* locale = locale_by_code(language_setting)) return *locale;
    return environment_locale();
}

const LocaleInfo& apply_interface_language(std::string_view language_setting) {
    const auto& locale = resolve_interface_locale(language_setting);
    set_current_locale(locale);
    return locale;
}

const LocaleInfo& current_locale() {
    return *t_current_locale;
}

void set_current_locale(const LocaleInfo& locale) {
    t_current_locale = &locale;
}

}  // namespace desktop_ui

#pragma once
// The interface languages: the fixed table of 22 locales, their plural
// rules, finding a locale for a code or a free-form tag, the environment's
// language, and each thread's current interface locale.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/environment.h"

namespace desktop_ui {

// A function from a count to the index of the plural form to use.
using PluralRule = uint32_t (*)(uint64_t count);

uint32_t plural_single(uint64_t n);
uint32_t plural_one_other(uint64_t n);
uint32_t plural_french(uint64_t n);
uint32_t plural_czech(uint64_t n);
uint32_t plural_east_slavic(uint64_t n);
uint32_t plural_polish(uint64_t n);
uint32_t plural_lithuanian(uint64_t n);
uint32_t plural_slovene(uint64_t n);
uint32_t plural_arabic(uint64_t n);

// One built-in interface language. Records live in one static table whose
// order is visible to users (language lists follow it) and to lookups (the
// first match wins).
struct LocaleInfo {
    std::string_view code;         // lower-case ASCII, the stored setting value
    std::string_view native_name;  // the language's own name for itself
    PluralRule plural_rule;
    bool right_to_left;
    size_t index;  // position in the table

    // The embedded catalogue text; empty for English.
    std::string_view catalogue_text() const;
    // One more than the largest form index the plural rule gives for 0..1000.
    uint64_t plural_form_count() const;
};

inline constexpr size_t kLocaleCount = 22;

// The table, in its fixed order; English is first.
std::span<const LocaleInfo> locales();
const LocaleInfo& english_locale();

// First record whose code equals `code` ignoring ASCII case; no trimming.
const LocaleInfo* locale_by_code(std::string_view code);

// Candidate codes for a free-form tag ("de_DE.UTF-8", "zh-Hant-TW"), most
// specific first.
std::vector<std::string> normalize_locale_tag(std::string_view tag);

// The locale a tag names: "C" and "POSIX" give English; otherwise the first
// candidate that names a locale.
const LocaleInfo* locale_from_tag(std::string_view tag);

// The environment's language: `LC_ALL`, `LC_MESSAGES`, `LANG`, then the
// user's preferred interface languages, then English.
const LocaleInfo& environment_locale_from(const EnvLookup& env,
                                          const std::vector<std::string>& preferred_languages);

// The user's preferred interface languages, most preferred first: the
// colon-separated entries of `LANGUAGE`.
std::vector<std::string> preferred_ui_languages(const EnvLookup& env);

// The process environment's language, computed once and kept.
const LocaleInfo& environment_locale();

// The stored spelling of a `language` setting: "auto" (any ASCII case) or
// the found locale's own code; none when the value names no language.
std::optional<std::string> normalize_language_setting(std::string_view value);

// The refusal shown when a language applied by name is unknown:
// "language must be one of auto, en, ja, ...".
std::string language_setting_refusal();

// The locale a `language` setting selects: the named one, else the
// environment's ("auto" or an unknown value).
const LocaleInfo& resolve_interface_locale(std::string_view language_setting);

// Makes the setting's locale the calling thread's current one (done by the
// interface thread at the start of each frame pass and after a language
// change) and returns it, so the caller can pass on its right-to-left flag.
const LocaleInfo& apply_interface_language(std::string_view language_setting);

// The calling thread's interface locale; English until the thread sets it.
const LocaleInfo& current_locale();
void set_current_locale(const LocaleInfo& locale);

}  // namespace desktop_ui

#include "desktop-ui/measurement.h"

#include <array>
#include <string>

#include "desktop-ui/once_value.h"
#include "platform/environment.h"

namespace desktop_ui {

namespace {

bool is_ascii_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char ascii_upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::optional<UnitChoice> measurement_from_locale(std::string_view value) {
    const auto cut = value.find_first_of("@.");
    if (cut != std::string_view::npos) value = value.substr(0, cut);

    // Pieces after the first separator; the language piece never decides.
    size_t pos = value.find_first_of("_-");
    while (pos != std::string_view::npos) {
        const size_t start = pos + 1;
        const size_t end = value.find_first_of("_-", start);
        const auto piece = value.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (piece.size() == 2) {
            if (!is_ascii_letter(piece[0]) || !is_ascii_letter(piece[1])) return std::nullopt;
            const std::string region{ascii_upper(piece[0]), ascii_upper(piece[1])};
            if (region == "US" || region == "LR" || region == "MM") return UnitChoice::Inches;
            return UnitChoice::Millimetres;
        }
        pos = end;
    }
    return std::nullopt;
}

UnitChoice measurement_from_environment(const EnvLookup& env) {
    static constexpr std::array<std::string_view, 3> kVariables = {"LC_ALL", "LC_MEASUREMENT",
                                                                   "LANG"};
    for (const auto name : kVariables) {
        const auto value = env(name);
        if (!value || !platform::is_valid_utf8(*value)) continue;
        if (auto units = measurement_from_locale(*value)) return *units;
    }
    return UnitChoice::Inches;
}

UnitChoice system_measurement() {
    static OnceValue<UnitChoice> slot;
    return slot.get([] { return measurement_from_environment(process_env); });
}

}  // namespace desktop_ui

#include "desktop-ui/measurement.h"

#include <gtest/gtest.h>

#include <map>

namespace desktop_ui {
namespace {

TEST(Measurement, LocaleValues) {
    struct Case {
        const char* value;
        std::optional<UnitChoice> expected;
    };
    const Case cases[] = {
        {"en_US.UTF-8", UnitChoice::Inches},
        {"en_GB.UTF-8", UnitChoice::Millimetres},
        {"es_us", UnitChoice::Inches},
        {"my_MM", UnitChoice::Inches},
        {"en-LR@euro", UnitChoice::Inches},
        {"zh-Hant-TW", UnitChoice::Millimetres},  // the script piece is passed over
        {"sr_RS@latin", UnitChoice::Millimetres},
        {"de_DE.US", UnitChoice::Millimetres},  // text after "." is not the region
        {"en_12", std::nullopt},                // two bytes, not letters: no decision
        {"C", std::nullopt},
        {"POSIX", std::nullopt},
        {"en", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(measurement_from_locale(c.value), c.expected) << c.value;
    }
}

TEST(Measurement, VariableOrderAndFallback) {
    auto env_of = [](std::map<std::string, std::string> vars) {
        return EnvLookup([vars](std::string_view name) -> std::optional<std::string> {
            auto it = vars.find(std::string(name));
            if (it == vars.end()) return std::nullopt;
            return it->second;
        });
    };
    EXPECT_EQ(measurement_from_environment(env_of({})), UnitChoice::Inches);
    EXPECT_EQ(measurement_from_environment(env_of({{"LANG", "en_GB.UTF-8"}})),
              UnitChoice::Millimetres);
    EXPECT_EQ(measurement_from_environment(env_of({{"LC_ALL", "en_US"}, {"LANG", "en_GB"}})),
              UnitChoice::Inches);
    // A variable that decides nothing or is not UTF-8 is passed over.
    EXPECT_EQ(measurement_from_environment(env_of({{"LC_ALL", "C"}, {"LC_MEASUREMENT", "fr_FR"}})),
              UnitChoice::Millimetres);
    EXPECT_EQ(measurement_from_environment(env_of({{"LC_ALL", "en_US\xff"}, {"LANG", "de_DE"}})),
              UnitChoice::Millimetres);
}

}  // namespace
}  // namespace desktop_ui

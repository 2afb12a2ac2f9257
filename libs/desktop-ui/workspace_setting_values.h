#pragma once
// The JSON spellings of the interface values kept in the settings record
// (apart from the docking workspace itself): enumerations, small records,
// saved signatures and plain lists. Writers cannot fail; readers give the
// value or a failure text that no caller shows, and never a partial value.

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <variant>
#include <vector>

#include "desktop-ui/measurement.h"
#include "desktop-ui/workspace_mode.h"
#include "desktop-ui/workspace_signature_image.h"

namespace desktop_ui {

enum class ThemeChoice : std::uint8_t { System, Light, Dark };
enum class ScrollSpeed : std::uint8_t { Slow, Normal, Fast };
enum class AnimationEffects : std::uint8_t { System, On, Off };
enum class CombineColumn : std::uint8_t { Name, Pages, Size, Modified, Warnings };

inline constexpr std::array<CombineColumn, 5> kDefaultCombineColumns = {
    CombineColumn::Name, CombineColumn::Pages, CombineColumn::Size, CombineColumn::Modified,
    CombineColumn::Warnings};

// The docking layout's direction: whether it is arranged right to left, the
// chosen side of the tools panel, and whether the user changed it since reset.
struct DirectionState {
    bool rtl = false;
    std::optional<bool> tools_side;  // false left, true right, none: not chosen
    bool customized = false;
    bool operator==(const DirectionState&) const = default;
};

using Rgb = std::array<std::uint8_t, 3>;

struct ReadingParams {
    Rgb text{};
    Rgb background{};
    bool only_black = false;
    bool line_art = false;
    bool operator==(const ReadingParams&) const = default;
};

struct ReadingColors {
    std::optional<ReadingParams> params;
    bool operator==(const ReadingColors&) const = default;
};

struct StrokePoint {
    float x = 0;
    float y = 0;
    bool operator==(const StrokePoint&) const = default;
};
using Stroke = std::vector<StrokePoint>;
using Strokes = std::vector<Stroke>;

// A saved signature or initials: drawn strokes, typed text, or an image.
struct SignatureMark {
    std::variant<Strokes, std::string, SignatureImage> value;
    bool operator==(const SignatureMark&) const = default;
};

// The graphic of a signature appearance: the name, the fill-and-sign mark, or an image.
struct SignGraphic {
    enum class Kind : std::uint8_t { Name, FillSign, Image };
    Kind kind = Kind::Name;
    std::optional<SignatureImage> image;  // Image only
    bool operator==(const SignGraphic&) const = default;
};

template <class T>
using SettingRead = tl::expected<T, std::string>;

nlohmann::json to_setting_value(SidePanel value);
nlohmann::json to_setting_value(const std::optional<SidePanel>& value);
nlohmann::json to_setting_value(WorkspaceMode value);
nlohmann::json to_setting_value(ThemeChoice value);
nlohmann::json to_setting_value(ScrollSpeed value);
nlohmann::json to_setting_value(AnimationEffects value);
nlohmann::json to_setting_value(UnitChoice value);
nlohmann::json to_setting_value(CombineColumn value);
nlohmann::json to_setting_value(const std::vector<CombineColumn>& value);
nlohmann::json to_setting_value(const SignGraphic& value);
nlohmann::json to_setting_value(const SignatureMark& value);
nlohmann::json to_setting_value(const Strokes& value);
nlohmann::json to_setting_value(const DirectionState& value);
nlohmann::json to_setting_value(const ReadingColors& value);
nlohmann::json to_setting_value(const ReadingParams& value);
nlohmann::json to_setting_value(const std::string& value);
nlohmann::json to_setting_value(const std::vector<std::string>& value);
nlohmann::json to_setting_value(const std::vector<std::uint64_t>& value);
nlohmann::json to_setting_value(const std::array<float, 2>& value);
nlohmann::json to_setting_value(const std::array<double, 3>& value);

// Readers, one per type above: from_setting_value<ThemeChoice>(value).
template <class T>
SettingRead<T> from_setting_value(const nlohmann::json& value);
template <>
SettingRead<SidePanel> from_setting_value<SidePanel>(const nlohmann::json& value);
template <>
SettingRead<std::optional<SidePanel>> from_setting_value<std::optional<SidePanel>>(
    const nlohmann::json& value);
template <>
SettingRead<WorkspaceMode> from_setting_value<WorkspaceMode>(const nlohmann::json& value);
template <>
SettingRead<ThemeChoice> from_setting_value<ThemeChoice>(const nlohmann::json& value);
template <>
SettingRead<ScrollSpeed> from_setting_value<ScrollSpeed>(const nlohmann::json& value);
template <>
SettingRead<AnimationEffects> from_setting_value<AnimationEffects>(const nlohmann::json& value);
template <>
SettingRead<UnitChoice> from_setting_value<UnitChoice>(const nlohmann::json& value);
template <>
SettingRead<CombineColumn> from_setting_value<CombineColumn>(const nlohmann::json& value);
template <>
SettingRead<std::vector<CombineColumn>> from_setting_value<std::vector<CombineColumn>>(
    const nlohmann::json& value);
template <>
SettingRead<Strokes> from_setting_value<Strokes>(const nlohmann::json& value);
template <>
SettingRead<SignGraphic> from_setting_value<SignGraphic>(const nlohmann::json& value);
template <>
SettingRead<SignatureMark> from_setting_value<SignatureMark>(const nlohmann::json& value);
template <>
SettingRead<DirectionState> from_setting_value<DirectionState>(const nlohmann::json& value);
template <>
SettingRead<ReadingParams> from_setting_value<ReadingParams>(const nlohmann::json& value);
template <>
SettingRead<ReadingColors> from_setting_value<ReadingColors>(const nlohmann::json& value);
template <>
SettingRead<std::string> from_setting_value<std::string>(const nlohmann::json& value);
template <>
SettingRead<std::vector<std::string>> from_setting_value<std::vector<std::string>>(
    const nlohmann::json& value);
template <>
SettingRead<std::vector<std::uint64_t>> from_setting_value<std::vector<std::uint64_t>>(
    const nlohmann::json& value);
template <>
SettingRead<std::array<float, 2>> from_setting_value<std::array<float, 2>>(
    const nlohmann::json& value);
template <>
SettingRead<std::array<double, 3>> from_setting_value<std::array<double, 3>>(
    const nlohmann::json& value);

// How the settings loader takes the values whose rules go beyond one reader.
// A null pointer stands for a missing key.

// The columns' order, taken only when it names each of the five exactly once.
std::array<CombineColumn, 5> combine_columns_from_settings(const nlohmann::json* value);

// Read only after the stored docking layout was accepted; a missing or
// unreadable value means the layout was customized with no side chosen.
DirectionState direction_state_from_settings(const nlohmann::json* value);

// `signature`, then `signature_text`, then `signature_image`: each usable one
// replaces the signature before it, so an image wins over a text and a text
// over strokes. Unusable or missing keys leave `current` as it is.
std::optional<SignatureMark> saved_signature_from_settings(std::optional<SignatureMark> current,
                                                           const nlohmann::json* signature,
                                                           const nlohmann::json* signature_text,
                                                           const nlohmann::json* signature_image);

}  // namespace desktop_ui

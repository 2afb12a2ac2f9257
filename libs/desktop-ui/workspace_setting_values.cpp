#include "desktop-ui/workspace_setting_values.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

#include "desktop-ui/dock_json_detail.h"

namespace desktop_ui {
namespace {

using namespace json_detail;  // NOLINT: the reader helpers are this file's vocabulary

constexpr std::string_view kSidePanelNames[] = {
    "Comments",   "Bookmarks",     "Pages", "Fields", "Layers", "Attachments",
    "Signatures", "Accessibility", "Tags",  "Search", "Compare"};
constexpr std::string_view kModeNames[] = {"all", "read", "edit", "convert", "sign"};
constexpr std::string_view kThemeNames[] = {"System", "Light", "Dark"};
constexpr std::string_view kScrollNames[] = {"slow", "normal", "fast"};
constexpr std::string_view kAnimationNames[] = {"system", "on", "off"};
constexpr std::string_view kUnitNames[] = {"inches", "millimetres", "centimetres", "points"};
constexpr std::string_view kColumnNames[] = {"name", "pages", "size", "modified", "warnings"};
constexpr std::string_view kGraphicNames[] = {"Name", "FillSign", "Image"};
constexpr std::string_view kMarkNames[] = {"Drawn", "Typed", "Image"};

template <class E>
json name_of(E value, std::span<const std::string_view> names) {
    return std::string(names[static_cast<std::size_t>(value)]);
}

std::size_t index_in(std::span<const std::string_view> names, std::string_view name) {
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

// An enumeration whose variants carry no data.
template <class E>
SettingRead<E> read_unit(const json& value, std::span<const std::string_view> names) {
    auto v = read_variant(value, names);
    if (!v) return Fail(v.error());
    if (auto r = read_unit_data(*v); !r) return Fail(r.error());
    return static_cast<E>(index_in(names, v->name));
}

SettingRead<double> read_f64(const json& value) {
    if (!value.is_number()) return invalid_type(value, "f64");
    return value.get<double>();
}

SettingRead<std::string> read_text(const json& value) {
    if (!value.is_string()) return invalid_type(value, "a string");
    return value.get<std::string>();
}

SettingRead<std::uint8_t> read_component(const json& value) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > 255) return invalid_value(value, "u8");
        return static_cast<std::uint8_t>(n);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < 0 || n > 255) return invalid_value(value, "u8");
        return static_cast<std::uint8_t>(n);
    }
    return invalid_type(value, "u8");
}

SettingRead<Rgb> read_rgb(const json& value) {
    auto a = read_fixed_array(value, 3, "an array of length 3");
    if (!a) return Fail(a.error());
    Rgb out{};
    for (std::size_t i = 0; i < 3; ++i) {
        auto c = read_component((**a)[i]);
        if (!c) return Fail(c.error());
        out[i] = *c;
    }
    return out;
}

SettingRead<Strokes> read_strokes(const json& value) {
    auto seq = read_sequence(value);
    if (!seq) return Fail(seq.error());
    Strokes out;
    for (const auto& stroke : **seq) {
        auto points = read_sequence(stroke);
        if (!points) return Fail(points.error());
        Stroke s;
        for (const auto& point : **points) {
            auto xy = read_fixed_array(point, 2, "a tuple of size 2");
            if (!xy) return Fail(xy.error());
            auto x = read_f32((**xy)[0]);
            if (!x) return Fail(x.error());
            auto y = read_f32((**xy)[1]);
            if (!y) return Fail(y.error());
            s.push_back({*x, *y});
        }
        out.push_back(std::move(s));
    }
    return out;
}

// A record's fields from an object (any order, unknown keys skipped) or an
// array in declaration order of `min`..`names.size()` elements.
template <class ReadField>
SettingRead<void> read_fields(const json& value, std::span<const std::string_view> names,
                              std::size_t min, std::string_view struct_name,
                              std::vector<bool>& seen, ReadField read_field) {
    seen.assign(names.size(), false);
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            const std::size_t i = index_in(names, key);
            if (i == names.size()) continue;
            if (auto r = read_field(i, member); !r) return r;
            seen[i] = true;
        }
        return {};
    }
    if (value.is_array()) {
        const auto& a = value.get_ref<const json::array_t&>();
        for (std::size_t i = 0; i < a.size() && i < names.size(); ++i) {
            if (auto r = read_field(i, a[i]); !r) return r;
            seen[i] = true;
        }
        if (a.size() < min)
            return invalid_length(a.size(), "struct " + std::string(struct_name) + " with " +
                                                std::to_string(names.size()) + " elements");
        if (a.size() > names.size()) return invalid_length(a.size(), "fewer elements in array");
        return {};
    }
    return invalid_type(value, "struct " + std::string(struct_name));
}

SettingRead<ReadingParams> read_reading_params(const json& value) {
    static constexpr std::string_view kNames[] = {"text", "background", "only_black", "line_art"};
    ReadingParams p;
    std::vector<bool> seen;
    auto r = read_fields(value, kNames, 4, "ReadingParams", seen,
                         [&](std::size_t i, const json& v) -> SettingRead<void> {
                             if (i < 2) {
                                 auto c = read_rgb(v);
                                 if (!c) return Fail(c.error());
                                 (i == 0 ? p.text : p.background) = *c;
                             } else {
                                 auto b = read_boolean(v);
                                 if (!b) return Fail(b.error());
                                 (i == 2 ? p.only_black : p.line_art) = *b;
                             }
                             return {};
                         });
    if (!r) return Fail(r.error());
    for (std::size_t i = 0; i < 4; ++i)
        if (!seen[i]) return missing_field(kNames[i]);
    return p;
}

}  // namespace

// ---------------------------------------------------------------------------
// Writers.

json to_setting_value(SidePanel value) {
    return name_of(value, kSidePanelNames);
}
json to_setting_value(const std::optional<SidePanel>& value) {
    return value ? to_setting_value(*value) : json(nullptr);
}
json to_setting_value(WorkspaceMode value) {
    return name_of(value, kModeNames);
}
json to_setting_value(ThemeChoice value) {
    return name_of(value, kThemeNames);
}
json to_setting_value(ScrollSpeed value) {
    return name_of(value, kScrollNames);
}
json to_setting_value(AnimationEffects value) {
    return name_of(value, kAnimationNames);
}
json to_setting_value(UnitChoice value) {
    return name_of(value, kUnitNames);
}
json to_setting_value(CombineColumn value) {
    return name_of(value, kColumnNames);
}

json to_setting_value(const std::vector<CombineColumn>& value) {
    json a = json::array();
    for (auto c : value) a.push_back(to_setting_value(c));
    return a;
}

json to_setting_value(const Strokes& value) {
    json strokes = json::array();
    for (const auto& stroke : value) {
        json points = json::array();
        for (const auto& p : stroke)
            points.push_back(json::array({write_f32(p.x), write_f32(p.y)}));
        strokes.push_back(std::move(points));
    }
    return strokes;
}

json to_setting_value(const SignGraphic& value) {
    if (value.kind != SignGraphic::Kind::Image || !value.image) {
        return value.kind == SignGraphic::Kind::FillSign ? json("FillSign") : json("Name");
    }
    return json{{"Image", encode_signature_image(*value.image)}};
}

json to_setting_value(const SignatureMark& value) {
    if (const auto* strokes = std::get_if<Strokes>(&value.value))
        return json{{"Drawn", to_setting_value(*strokes)}};
    if (const auto* text = std::get_if<std::string>(&value.value)) return json{{"Typed", *text}};
    return json{{"Image", encode_signature_image(std::get<SignatureImage>(value.value))}};
}

json to_setting_value(const DirectionState& value) {
    return json{{"rtl", value.rtl},
                {"tools_side", value.tools_side ? json(*value.tools_side) : json(nullptr)},
                {"customized", value.customized}};
}

json to_setting_value(const ReadingParams& value) {
    return json{{"text", value.text},
                {"background", value.background},
                {"only_black", value.only_black},
                {"line_art", value.line_art}};
}

json to_setting_value(const ReadingColors& value) {
    return json{{"params", value.params ? to_setting_value(*value.params) : json(nullptr)}};
}

json to_setting_value(const std::string& value) {
    return value;
}
json to_setting_value(const std::vector<std::string>& value) {
    return value;
}
json to_setting_value(const std::vector<std::uint64_t>& value) {
    return value;
}

json to_setting_value(const std::array<float, 2>& value) {
    return json::array({write_f32(value[0]), write_f32(value[1])});
}

json to_setting_value(const std::array<double, 3>& value) {
    json a = json::array();
    for (double d : value) a.push_back(std::isfinite(d) ? json(d) : json(nullptr));
    return a;
}

// ---------------------------------------------------------------------------
// Readers.

template <>
SettingRead<SidePanel> from_setting_value<SidePanel>(const json& value) {
    return read_unit<SidePanel>(value, kSidePanelNames);
}

template <>
SettingRead<std::optional<SidePanel>> from_setting_value<std::optional<SidePanel>>(
    const json& value) {
    if (value.is_null()) return std::optional<SidePanel>{};
    auto p = read_unit<SidePanel>(value, kSidePanelNames);
    if (!p) return Fail(p.error());
    return std::optional<SidePanel>(*p);
}

template <>
SettingRead<WorkspaceMode> from_setting_value<WorkspaceMode>(const json& value) {
    return read_unit<WorkspaceMode>(value, kModeNames);
}

template <>
SettingRead<ThemeChoice> from_setting_value<ThemeChoice>(const json& value) {
    return read_unit<ThemeChoice>(value, kThemeNames);
}

template <>
SettingRead<ScrollSpeed> from_setting_value<ScrollSpeed>(const json& value) {
    return read_unit<ScrollSpeed>(value, kScrollNames);
}

template <>
SettingRead<AnimationEffects> from_setting_value<AnimationEffects>(const json& value) {
    return read_unit<AnimationEffects>(value, kAnimationNames);
}

template <>
SettingRead<UnitChoice> from_setting_value<UnitChoice>(const json& value) {
    return read_unit<UnitChoice>(value, kUnitNames);
}

template <>
SettingRead<CombineColumn> from_setting_value<CombineColumn>(const json& value) {
    return read_unit<CombineColumn>(value, kColumnNames);
}

template <>
SettingRead<std::vector<CombineColumn>> from_setting_value<std::vector<CombineColumn>>(
    const json& value) {
    auto seq = read_sequence(value);
    if (!seq) return Fail(seq.error());
    std::vector<CombineColumn> out;
    for (const auto& e : **seq) {
        auto c = read_unit<CombineColumn>(e, kColumnNames);
        if (!c) return Fail(c.error());
        out.push_back(*c);
    }
    return out;
}

template <>
SettingRead<Strokes> from_setting_value<Strokes>(const json& value) {
    return read_strokes(value);
}

template <>
SettingRead<SignGraphic> from_setting_value<SignGraphic>(const json& value) {
    auto v = read_variant(value, kGraphicNames);
    if (!v) return Fail(v.error());
    const auto kind = static_cast<SignGraphic::Kind>(index_in(kGraphicNames, v->name));
    if (kind != SignGraphic::Kind::Image) {
        if (auto r = read_unit_data(*v); !r) return Fail(r.error());
        return SignGraphic{kind, std::nullopt};
    }
    auto data = read_newtype_data(*v);
    if (!data) return Fail(data.error());
    auto image = decode_signature_image(**data);
    if (!image) return Fail(image.error());
    return SignGraphic{kind, std::move(*image)};
}

template <>
SettingRead<SignatureMark> from_setting_value<SignatureMark>(const json& value) {
    auto v = read_variant(value, kMarkNames);
    if (!v) return Fail(v.error());
    auto data = read_newtype_data(*v);
    if (!data) return Fail(data.error());
    switch (index_in(kMarkNames, v->name)) {
        case 0: {
            auto strokes = read_strokes(**data);
            if (!strokes) return Fail(strokes.error());
            return SignatureMark{std::move(*strokes)};
        }
        case 1: {
            auto text = read_text(**data);
            if (!text) return Fail(text.error());
            return SignatureMark{std::move(*text)};
        }
        default: {
            auto image = decode_signature_image(**data);
            if (!image) return Fail(image.error());
            return SignatureMark{std::move(*image)};
        }
    }
}

template <>
SettingRead<DirectionState> from_setting_value<DirectionState>(const json& value) {
    static constexpr std::string_view kNames[] = {"rtl", "tools_side", "customized"};
    DirectionState d;
    std::vector<bool> seen;
    auto r = read_fields(value, kNames, 0, "DirectionState", seen,
                         [&](std::size_t i, const json& v) -> SettingRead<void> {
                             if (i == 1) {
                                 if (v.is_null()) return {};
                                 auto b = read_boolean(v);
                                 if (!b) return Fail(b.error());
                                 d.tools_side = *b;
                                 return {};
                             }
                             auto b = read_boolean(v);
                             if (!b) return Fail(b.error());
                             (i == 0 ? d.rtl : d.customized) = *b;
                             return {};
                         });
    if (!r) return Fail(r.error());
    return d;
}

template <>
SettingRead<ReadingParams> from_setting_value<ReadingParams>(const json& value) {
    return read_reading_params(value);
}

template <>
SettingRead<ReadingColors> from_setting_value<ReadingColors>(const json& value) {
    static constexpr std::string_view kNames[] = {"params"};
    ReadingColors c;
    std::vector<bool> seen;
    auto r = read_fields(value, kNames, 1, "ReadingColors", seen,
                         [&](std::size_t, const json& v) -> SettingRead<void> {
                             if (v.is_null()) return {};
                             auto p = read_reading_params(v);
                             if (!p) return Fail(p.error());
                             c.params = *p;
                             return {};
                         });
    if (!r) return Fail(r.error());
    return c;
}

template <>
SettingRead<std::string> from_setting_value<std::string>(const json& value) {
    return read_text(value);
}

template <>
SettingRead<std::vector<std::string>> from_setting_value<std::vector<std::string>>(
    const json& value) {
    auto seq = read_sequence(value);
    if (!seq) return Fail(seq.error());
    std::vector<std::string> out;
    for (const auto& e : **seq) {
        auto t = read_text(e);
        if (!t) return Fail(t.error());
        out.push_back(std::move(*t));
    }
    return out;
}

template <>
SettingRead<std::vector<std::uint64_t>> from_setting_value<std::vector<std::uint64_t>>(
    const json& value) {
    auto seq = read_sequence(value);
    if (!seq) return Fail(seq.error());
    std::vector<std::uint64_t> out;
    for (const auto& e : **seq) {
        if (e.is_number_unsigned()) {
            out.push_back(e.get<std::uint64_t>());
        } else if (e.is_number_integer() && e.get<std::int64_t>() >= 0) {
            out.push_back(static_cast<std::uint64_t>(e.get<std::int64_t>()));
        } else if (e.is_number_integer()) {
            return invalid_value(e, "u64");
        } else {
            return invalid_type(e, "u64");
        }
    }
    return out;
}

template <>
SettingRead<std::array<float, 2>> from_setting_value<std::array<float, 2>>(const json& value) {
    auto a = read_fixed_array(value, 2, "a tuple of size 2");
    if (!a) return Fail(a.error());
    auto w = read_f32((**a)[0]);
    if (!w) return Fail(w.error());
    auto h = read_f32((**a)[1]);
    if (!h) return Fail(h.error());
    return std::array<float, 2>{*w, *h};
}

template <>
SettingRead<std::array<double, 3>> from_setting_value<std::array<double, 3>>(const json& value) {
    auto a = read_fixed_array(value, 3, "a tuple of size 3");
    if (!a) return Fail(a.error());
    std::array<double, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) {
        auto d = read_f64((**a)[i]);
        if (!d) return Fail(d.error());
        out[i] = *d;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Settings loader rules.

std::array<CombineColumn, 5> combine_columns_from_settings(const json* value) {
    if (!value) return kDefaultCombineColumns;
    auto columns = from_setting_value<std::vector<CombineColumn>>(*value);
    if (!columns || columns->size() != 5) return kDefaultCombineColumns;
    std::array<CombineColumn, 5> out{};
    std::copy(columns->begin(), columns->end(), out.begin());
    for (auto c : kDefaultCombineColumns)
        if (std::count(out.begin(), out.end(), c) != 1) return kDefaultCombineColumns;
    return out;
}

DirectionState direction_state_from_settings(const json* value) {
    if (value) {
        if (auto d = from_setting_value<DirectionState>(*value)) return *d;
    }
    return DirectionState{false, std::nullopt, true};
}

std::optional<SignatureMark> saved_signature_from_settings(std::optional<SignatureMark> current,
                                                           const json* signature,
                                                           const json* signature_text,
                                                           const json* signature_image) {
    if (signature) {
        if (auto strokes = read_strokes(*signature)) {
            const bool finite = std::all_of(strokes->begin(), strokes->end(), [](const Stroke& s) {
                return std::all_of(s.begin(), s.end(), [](const StrokePoint& p) {
                    return std::isfinite(p.x) && std::isfinite(p.y);
                });
            });
            if (finite) current = SignatureMark{std::move(*strokes)};
        }
    }
    if (signature_text && signature_text->is_string()) {
        const auto& text = signature_text->get_ref<const std::string&>();
        const bool blank = std::all_of(text.begin(), text.end(), [](unsigned char c) {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
        });
        if (!blank) current = SignatureMark{text};
    }
    if (signature_image) {
        if (auto mark = from_setting_value<SignatureMark>(*signature_image);
            mark && std::holds_alternative<SignatureImage>(mark->value))
            current = std::move(*mark);
    }
    return current;
}

}  // namespace desktop_ui

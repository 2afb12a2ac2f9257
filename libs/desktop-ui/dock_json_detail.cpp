#include "desktop-ui/dock_json_detail.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace desktop_ui::json_detail {

std::string plain_decimal(double value) {
    if (!std::isfinite(value)) return fmt::format("{}", value);
    // fmt gives the shortest text that reads back; spell out its exponent.
    std::string text = fmt::format("{}", value);
    std::string sign;
    if (!text.empty() && text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    int exponent = 0;
    if (auto e = text.find('e'); e != std::string::npos) {
        exponent = std::stoi(text.substr(e + 1));
        text.resize(e);
    }
    std::string digits;
    int point = static_cast<int>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.') {
            point = static_cast<int>(i);
        } else {
            digits.push_back(text[i]);
        }
    }
    point += exponent;
    std::string whole, fraction;
    if (point <= 0) {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
        whole = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(point));
        fraction = digits.substr(static_cast<std::size_t>(point));
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (fraction.empty()) fraction = "0";
    return sign + whole + "." + fraction;
}

std::string quote_text(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += fmt::format("\\u{{{:x}}}", c);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out += "\"";
    return out;
}

std::string describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "unit value";
        case json::value_t::boolean:
            return value.get<bool>() ? "boolean `true`" : "boolean `false`";
        case json::value_t::number_unsigned:
            return fmt::format("integer `{}`", value.get<std::uint64_t>());
        case json::value_t::number_integer:
            return fmt::format("integer `{}`", value.get<std::int64_t>());
        case json::value_t::number_float:
            return fmt::format("floating point `{}`", plain_decimal(value.get<double>()));
        case json::value_t::string:
            return "string " + quote_text(value.get_ref<const std::string&>());
        case json::value_t::array:
            return "sequence";
        case json::value_t::object:
            return "map";
        default:
            return "unit value";
    }
}

Fail invalid_type_text(std::string_view found, std::string_view what) {
    return Fail(fmt::format("invalid type: {}, expected {}", found, what));
}

Fail invalid_type(const json& value, std::string_view what) {
    return invalid_type_text(describe(value), what);
}

Fail invalid_value(const json& value, std::string_view what) {
    return Fail(fmt::format("invalid value: {}, expected {}", describe(value), what));
}

Fail invalid_length(std::size_t n, std::string_view what) {
    return Fail(fmt::format("invalid length {}, expected {}", n, what));
}

Fail missing_field(std::string_view name) {
    return Fail(fmt::format("missing field `{}`", name));
}

Fail unknown_variant(std::string_view name, std::span<const std::string_view> names) {
    std::string expected;
    if (names.size() == 0) {
        return Fail(fmt::format("unknown variant `{}`, there are no variants", name));
    }
    if (names.size() == 1) {
        expected = fmt::format("`{}`", names[0]);
    } else if (names.size() == 2) {
        expected = fmt::format("`{}` or `{}`", names[0], names[1]);
    } else {
        expected = "one of ";
        bool first = true;
        for (auto n : names) {
            if (!first) expected += ", ";
            expected += fmt::format("`{}`", n);
            first = false;
        }
    }
    return Fail(fmt::format("unknown variant `{}`, expected {}", name, expected));
}

Read<float> read_f32(const json& value) {
    if (!value.is_number()) return invalid_type(value, "f32");
    return static_cast<float>(value.get<double>());
}

Read<std::size_t> read_index(const json& value) {
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > std::numeric_limits<std::size_t>::max()) return invalid_value(value, "usize");
        return static_cast<std::size_t>(n);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < 0) return invalid_value(value, "usize");
        return static_cast<std::size_t>(n);
    }
    return invalid_type(value, "usize");
}

Read<bool> read_boolean(const json& value) {
    if (!value.is_boolean()) return invalid_type(value, "a boolean");
    return value.get<bool>();
}

Read<const json::array_t*> read_sequence(const json& value) {
    if (!value.is_array()) return invalid_type(value, "a sequence");
    return &value.get_ref<const json::array_t&>();
}

Read<const json::array_t*> read_fixed_array(const json& value, std::size_t n,
                                            std::string_view what) {
    if (!value.is_array()) return invalid_type(value, what);
    const auto& a = value.get_ref<const json::array_t&>();
    if (a.size() < n) return invalid_length(a.size(), what);
    if (a.size() > n) return invalid_length(a.size(), "fewer elements in array");
    return &a;
}

Read<Variant> read_variant(const json& value, std::span<const std::string_view> names) {
    Variant v;
    if (value.is_string()) {
        v.name = value.get<std::string>();
    } else if (value.is_object()) {
        if (value.size() != 1) return invalid_value(value, "map with a single key");
        v.name = value.begin().key();
        v.data = &value.begin().value();
    } else {
        return invalid_type(value, "string or map");
    }
    for (auto n : names)
        if (n == v.name) return v;
    return unknown_variant(v.name, names);
}

Read<void> read_unit_data(const Variant& v) {
    if (v.data && !v.data->is_null()) return invalid_type(*v.data, "unit");
    return {};
}

Read<const json*> read_newtype_data(const Variant& v) {
    if (!v.data) return invalid_type_text("unit variant", "newtype variant");
    return v.data;
}

Read<const json::object_t*> read_struct_data(const Variant& v) {
    if (!v.data) return invalid_type_text("unit variant", "struct variant");
    if (!v.data->is_object()) return invalid_type(*v.data, "struct variant");
    return &v.data->get_ref<const json::object_t&>();
}

bool nesting_within(std::string_view text, std::size_t max_depth) {
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

json write_f32(float value) {
    if (!std::isfinite(value)) return nullptr;
    return static_cast<double>(value);
}

}  // namespace desktop_ui::json_detail

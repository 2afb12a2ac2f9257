#pragma once
// Shared pieces of the JSON readers of persisted interface values: the refusal
// texts and the readers of plain values. Only this library's readers use it.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace desktop_ui::json_detail {

using json = nlohmann::json;

template <class T>
using Read = tl::expected<T, std::string>;

using Fail = tl::unexpected<std::string>;

// How a refusal names the value it met: "unit value", "boolean `true`",
// "integer `5`", "floating point `1.5`", "string \"x\"", "sequence", "map".
std::string describe(const json& value);

Fail invalid_type(const json& value, std::string_view what);
Fail invalid_type_text(std::string_view found, std::string_view what);
Fail invalid_value(const json& value, std::string_view what);
Fail invalid_length(std::size_t n, std::string_view what);
Fail missing_field(std::string_view name);
Fail unknown_variant(std::string_view name, std::span<const std::string_view> names);

// A double in plain decimal notation with a fraction part ("1.0", "0.0001").
std::string plain_decimal(double value);

// A text between double quotes with backslash escapes.
std::string quote_text(std::string_view text);

Read<float> read_f32(const json& value);
Read<std::size_t> read_index(const json& value);
Read<bool> read_boolean(const json& value);

// The array behind a list, or the refusal "expected a sequence".
Read<const json::array_t*> read_sequence(const json& value);

// An array of exactly `n` elements; `what` names the expected form.
Read<const json::array_t*> read_fixed_array(const json& value, std::size_t n,
                                            std::string_view what);

// An enumeration value: a bare name, or an object with one member whose
// value is the variant's data (null `data` for a bare name).
struct Variant {
    std::string name;
    const json* data = nullptr;
};
Read<Variant> read_variant(const json& value, std::span<const std::string_view> names);

// A variant without data accepts no value or null.
Read<void> read_unit_data(const Variant& v);

// A variant with one value requires it.
Read<const json*> read_newtype_data(const Variant& v);

// A variant with fields requires an object.
Read<const json::object_t*> read_struct_data(const Variant& v);

// True when no array or object in the JSON text nests deeper than
// `max_depth`; brackets inside strings do not count. Run before parsing, so
// that hostile text never becomes a deeply nested value.
bool nesting_within(std::string_view text, std::size_t max_depth);

// A 32-bit float written widened; a value that is not finite becomes null.
json write_f32(float value);

}  // namespace desktop_ui::json_detail

#pragma once
// The one serialiser of PDF object syntax. Output is compact and deterministic:
// the same object always gives the same bytes, dictionary entries come out in
// stored order, and a single line feed ends every line. Every function appends
// to the caller's buffer and never fails.

#include <cstdint>
#include <string_view>

#include "cos/object.h"

namespace kv::cos {

// Appends one object, recursing into arrays, dictionaries and streams.
void write_object(const Object& object, Bytes& out);

// Appends a dictionary in the same form as a Dictionary object.
void write_dictionary(const Dictionary& dictionary, Bytes& out);

// Appends a name with its leading solidus, escaping delimiters, '#' and bytes
// outside 0x21..0x7E as #XX.
void write_name(std::string_view name, Bytes& out);

// Appends "N G obj\n", the object, "\nendobj\n".
void write_indirect_object(std::uint32_t number, std::uint16_t generation, const Object& object,
                           Bytes& out);

// Appends a Real by the shortest digits that read back as the same double, in
// positional notation; integral values below 1e15 as integers and non-finite
// values as 0.
void write_real(double value, Bytes& out);

// Appends a 64-bit integer in decimal.
void write_integer(std::int64_t value, Bytes& out);

}  // namespace kv::cos

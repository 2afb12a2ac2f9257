#pragma once
// Reading a rectangle value such as /MediaBox.

#include <array>
#include <optional>

#include "cos/document.h"

namespace kv::cos {

// Lower-left x, lower-left y, upper-right x, upper-right y.
using Rect = std::array<double, 4>;

// The rectangle of an array value (a reference is loaded; so is each element
// that is a reference). Its numeric elements are collected, others skipped;
// exactly four finite numbers give the rectangle normalised so its first
// corner is the lower-left one. Anything else, and no value, gives none.
std::optional<Rect> read_rectangle(const Object* value, const Document& document);

}  // namespace kv::cos

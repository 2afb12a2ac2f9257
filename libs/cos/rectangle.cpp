#include "cos/rectangle.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kv::cos {

namespace {

std::optional<double> number_of(const Object& item, const Document& document) {
    if (const auto ref = item.as_reference()) return document.get_object(ref->number)->as_number();
    return item.as_number();
}

}  // namespace

std::optional<Rect> read_rectangle(const Object* value, const Document& document) {
    if (value == nullptr) return std::nullopt;
    SharedObject loaded;
    const Object* array_object = value;
    if (const auto ref = value->as_reference()) {
        loaded = document.get_object(ref->number);
        array_object = loaded.get();
    }
    const Array* items = array_object->as_array();
    if (items == nullptr) return std::nullopt;
    std::vector<double> numbers;
    for (const Object& item : *items) {
        if (const auto n = number_of(item, document)) {
            numbers.push_back(*n);
            if (numbers.size() > 4) return std::nullopt;
        }
    }
    if (numbers.size() != 4) return std::nullopt;
    for (double n : numbers) {
        if (!std::isfinite(n)) return std::nullopt;
    }
    return Rect{std::min(numbers[0], numbers[2]), std::min(numbers[1], numbers[3]),
                std::max(numbers[0], numbers[2]), std::max(numbers[1], numbers[3])};
}

}  // namespace kv::cos

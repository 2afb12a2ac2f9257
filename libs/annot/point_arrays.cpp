#include "annot/point_arrays.h"

namespace kv::annot {

std::vector<double> points_to_numbers(const std::vector<Point>& points) {
    std::vector<double> out;
    out.reserve(points.size() * 2);
    for (const Point& p : points) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

std::vector<double> quads_to_numbers(const std::vector<Quad>& quads) {
    std::vector<double> out;
    out.reserve(quads.size() * 8);
    for (const Quad& q : quads) out.insert(out.end(), q.begin(), q.end());
    return out;
}

cos::Array numbers_to_reals(const std::vector<double>& numbers) {
    cos::Array out;
    out.reserve(numbers.size());
    for (const double v : numbers) out.push_back(cos::Object::real(v));
    return out;
}

std::vector<Point> pairs_to_points(const std::vector<double>& numbers) {
    std::vector<Point> out;
    out.reserve(numbers.size() / 2);
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
        out.push_back({numbers[i], numbers[i + 1]});
    return out;
}

cos::Array ink_list_arrays(const std::vector<Stroke>& strokes) {
    cos::Array out;
    for (const Stroke& stroke : strokes) {
        if (stroke.empty()) continue;
        out.push_back(cos::Object::array(numbers_to_reals(points_to_numbers(stroke))));
    }
    return out;
}

cos::Array outline_arrays(const std::vector<Stroke>& contours) {
    cos::Array out;
    for (const Stroke& contour : contours) {
        if (contour.size() < 3) continue;
        out.push_back(cos::Object::array(numbers_to_reals(points_to_numbers(contour))));
    }
    return out;
}

std::vector<Stroke> read_ink_strokes(const cos::Array& ink_list, const cos::Document& document) {
    std::vector<Stroke> strokes;
    strokes.reserve(ink_list.size());
    for (const cos::Object& element : ink_list) {
        const cos::SharedObject resolved = document.resolve(element);
        std::vector<double> numbers;
        if (const cos::Array* array = resolved->as_array()) {
            for (const cos::Object& item : *array) {
                const cos::SharedObject value = document.resolve(item);
                if (const auto number = value->as_number()) numbers.push_back(*number);
            }
        }
        if (numbers.size() % 2 != 0) numbers.pop_back();
        strokes.push_back(pairs_to_points(numbers));
    }
    return strokes;
}

}  // namespace kv::annot

#include "annot/dict_readers.h"

#include <algorithm>
#include <limits>

#include "annot/number_format.h"
#include "fonts/text_util.h"

namespace kv::annot {

std::optional<std::vector<double>> read_number_array(const cos::Dictionary& dict,
                                                     std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (value == nullptr) return std::nullopt;
    const cos::Array* array = value->as_array();
    if (array == nullptr) return std::nullopt;
    std::vector<double> numbers;
    numbers.reserve(array->size());
    for (const cos::Object& element : *array) {
        const auto number = element.as_number();
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

std::optional<cos::Array> array_elements(const cos::Object& object) {
    if (const cos::Array* array = object.as_array()) return *array;
    return std::nullopt;
}

namespace {

bool is_trimmed_space(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v' ||
           fonts::is_unicode_space(c);
}

}  // namespace

std::string trim_comment_text(std::string_view text) {
    while (!text.empty() && text.front() == '\0') text.remove_prefix(1);
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    const auto chars = fonts::decode_utf8(text);
    if (!chars) {
        // Not UTF-8: trim ASCII white space only.
        const auto ascii_space = [](char c) {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
        };
        while (!text.empty() && ascii_space(text.front())) text.remove_prefix(1);
        while (!text.empty() && ascii_space(text.back())) text.remove_suffix(1);
        return std::string(text);
    }
    std::size_t first = 0;
    std::size_t last = chars->size();
    while (first < last && is_trimmed_space((*chars)[first])) ++first;
    while (last > first && is_trimmed_space((*chars)[last - 1])) --last;
    std::string out;
    for (std::size_t i = first; i < last; ++i) fonts::append_utf8(out, (*chars)[i]);
    return out;
}

std::optional<std::string> entry_text(const cos::Dictionary& dict, const cos::Document& document,
                                      std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    std::string text;
    if (const cos::PdfString* s = resolved->as_string()) {
        text = cos::decode_text_string(*s);
    } else if (const auto name = resolved->as_name()) {
        text = fonts::utf8_lossy(*name);
    } else {
        return std::nullopt;
    }
    text = trim_comment_text(text);
    if (text.empty()) return std::nullopt;
    return text;
}

std::vector<float> entry_floats(const cos::Dictionary& dict, std::string_view key,
                                const cos::Document& document) {
    std::vector<float> out;
    const cos::Object* value = dict.get(key);
    if (value == nullptr) return out;
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* array = resolved->as_array();
    if (array == nullptr) return out;
    out.reserve(array->size());
    for (const cos::Object& element : *array) {
        const cos::SharedObject item = document.resolve(element);
        out.push_back(static_cast<float>(item->as_number().value_or(0.0)));
    }
    return out;
}

std::optional<Box> points_bounding_box(const std::vector<Stroke>& strokes) {
    std::optional<Box> box;
    for (const Stroke& stroke : strokes) {
        for (const Point& p : stroke) {
            if (!box) {
                box = Box{p.x, p.y, p.x, p.y};
                continue;
            }
            box->x1 = std::min(box->x1, p.x);
            box->y1 = std::min(box->y1, p.y);
            box->x2 = std::max(box->x2, p.x);
            box->y2 = std::max(box->y2, p.y);
        }
    }
    return box;
}

std::string curve_operator_text(double x1, double y1, double x2, double y2, double x3, double y3) {
    return format_number(x1) + ' ' + format_number(y1) + ' ' + format_number(x2) + ' ' +
           format_number(y2) + ' ' + format_number(x3) + ' ' + format_number(y3) + " c\n";
}

cos::Dictionary standard_font_dictionary(std::string_view base_font) {
    cos::Dictionary font;
    font.set("Type", cos::Object::name("Font"));
    font.set("Subtype", cos::Object::name("Type1"));
    font.set("BaseFont", cos::Object::name(base_font));
    font.set("Encoding", cos::Object::name("WinAnsiEncoding"));
    return font;
}

std::string rich_text_paragraph(std::string_view text) {
    while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return "<p dir=\"ltr\">" + escaped + "</p>";
}

}  // namespace kv::annot

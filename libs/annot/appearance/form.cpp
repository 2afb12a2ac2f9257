#include "annot/appearance/form.h"

#include <algorithm>
#include <cmath>

#include "annot/dict_readers.h"
#include "annot/number_format.h"

namespace kv::annot {

cos::Object appearance_form(double x1, double y1, double x2, double y2, std::string_view content,
                            cos::Dictionary resources) {
    cos::Dictionary dict;
    dict.set("Type", cos::Object::name("XObject"));
    dict.set("Subtype", cos::Object::name("Form"));
    dict.set("FormType", cos::Object::integer(1));
    dict.set("BBox", cos::Object::array({cos::Object::real(x1), cos::Object::real(y1),
                                         cos::Object::real(x2), cos::Object::real(y2)}));
    dict.set("Resources", cos::Object::dictionary(std::move(resources)));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    return cos::Object::stream(cos::Stream::new_flate(
        std::move(dict), std::span<const std::uint8_t>(bytes, content.size())));
}

namespace {

std::string colour_operator(const Rgb& c, std::string_view op) {
    return format_number(c.r) + ' ' + format_number(c.g) + ' ' + format_number(c.b) + ' ' +
           std::string(op) + '\n';
}

}  // namespace

std::string fill_colour_operator(const Rgb& colour) {
    return colour_operator(colour, "rg");
}

std::string stroke_colour_operator(const Rgb& colour) {
    return colour_operator(colour, "RG");
}

ColourEntry read_colour_array(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (value == nullptr) return ColourEntry::missing();
    const cos::Array* array = value->as_array();
    if (array == nullptr) return ColourEntry::malformed();
    std::vector<double> c;
    for (const cos::Object& element : *array) {
        const auto number = element.as_number();
        if (!number) return ColourEntry::malformed();
        c.push_back(*number);
    }
    switch (c.size()) {
        case 0:
            return ColourEntry::missing();
        case 1:
            return ColourEntry::rgb({c[0], c[0], c[0]});
        case 3:
            return ColourEntry::rgb({c[0], c[1], c[2]});
        case 4:
            return ColourEntry::rgb(
                {(1 - c[0]) * (1 - c[3]), (1 - c[1]) * (1 - c[3]), (1 - c[2]) * (1 - c[3])});
        default:
            return ColourEntry::malformed();
    }
}

std::string dash_operator(const cos::Dictionary& dict) {
    const cos::Object* bs = dict.get("BS");
    if (bs == nullptr) return {};
    const cos::Dictionary* style = bs->dict_of();
    if (style == nullptr) return {};
    const cos::Object* s = style->get("S");
    if (s == nullptr || !s->is_name("D")) return {};
    std::vector<double> dashes{3.0};
    if (auto list = read_number_array(*style, "D");
        list && !list->empty() &&
        // A dash that is not a finite number would be written as a non-number.
        std::all_of(list->begin(), list->end(),
                    [](double d) { return d >= 0 && std::isfinite(d); })) {
        dashes = std::move(*list);
    }
    std::string out = "[";
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        if (i > 0) out += ' ';
        out += format_number(dashes[i]);
    }
    out += "] 0 d\n";
    return out;
}

}  // namespace kv::annot

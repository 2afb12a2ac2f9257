#include "annot/comment_dict.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "annot/appearance/default_appearance.h"
#include "annot/number_format.h"

namespace kv::annot {

cos::Dictionary new_annotation_dictionary(std::string_view subtype, double x1, double y1, double x2,
                                          double y2, cos::ObjectId page, std::string_view contents,
                                          std::string_view author, const EditMeta& meta) {
    cos::Dictionary d;
    d.set("Type", cos::Object::name("Annot"));
    d.set("Subtype", cos::Object::name(subtype));
    d.set("Rect", real_array({x1, y1, x2, y2}));
    d.set("Contents", cos::Object(cos::encode_text_string(contents)));
    if (!author.empty()) d.set("T", cos::Object(cos::encode_text_string(author)));
    if (meta.date) {
        d.set("M", cos::Object(cos::PdfString::literal(*meta.date)));
        d.set("CreationDate", cos::Object(cos::PdfString::literal(*meta.date)));
    }
    if (!meta.unique_name.empty()) {
        d.set("NM", cos::Object(cos::encode_text_string(meta.unique_name)));
    }
    d.set("P", cos::Object::reference(page));
    d.set("F", cos::Object::integer(kFlagPrint));
    return d;
}

cos::Object real_array(const std::vector<double>& values) {
    cos::Array a;
    a.reserve(values.size());
    for (const double v : values) a.push_back(cos::Object::real(v));
    return cos::Object::array(std::move(a));
}

double clamp_unit(double value) {
    if (std::isnan(value)) return 0;
    return std::min(std::max(value, 0.0), 1.0);
}

cos::Object colour_array(const Rgb& colour) {
    return real_array({clamp_unit(colour.r), clamp_unit(colour.g), clamp_unit(colour.b)});
}

std::optional<std::vector<LineEnding>> read_line_endings(const cos::Dictionary& dict) {
    const auto subtype = dict.get_name("Subtype");
    if (!subtype) return std::nullopt;
    if (*subtype == "Line" || *subtype == "PolyLine") {
        const cos::Object* le = dict.get("LE");
        if (le == nullptr) return std::vector<LineEnding>{LineEnding::None, LineEnding::None};
        const cos::Array* array = le->as_array();
        if (array == nullptr || array->size() != 2) return std::nullopt;
        std::vector<LineEnding> endings;
        for (const cos::Object& item : *array) {
            const auto name = item.as_name();
            if (!name) return std::nullopt;
            const auto ending = parse_line_ending(*name);
            if (!ending) return std::nullopt;
            endings.push_back(*ending);
        }
        return endings;
    }
    if (*subtype == "FreeText" && dict.contains_key("CL")) {
        const auto name = dict.get_name("LE").value_or("None");
        const auto ending = parse_line_ending(name);
        if (!ending) return std::nullopt;
        return std::vector<LineEnding>{*ending};
    }
    return std::nullopt;
}

cos::Object line_endings_array(LineEnding start, LineEnding end) {
    return cos::Object::array(
        {cos::Object::name(line_ending_name(start)), cos::Object::name(line_ending_name(end))});
}

std::optional<std::vector<Point>> point_list(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (value == nullptr || !value->is_array()) return std::nullopt;
    const std::vector<double> numbers = numbers_of(*value->as_array());
    if (numbers.size() < 4 || numbers.size() % 2 != 0) return std::nullopt;
    if (!std::all_of(numbers.begin(), numbers.end(), [](double v) { return std::isfinite(v); })) {
        return std::nullopt;
    }
    std::vector<Point> points;
    for (std::size_t i = 0; i < numbers.size(); i += 2)
        points.push_back({numbers[i], numbers[i + 1]});
    return points;
}

std::vector<double> numbers_of(const std::vector<cos::Object>& objects) {
    std::vector<double> out;
    for (const cos::Object& o : objects) {
        if (const auto n = o.as_number()) out.push_back(*n);
    }
    return out;
}

namespace {

std::string css_colour(const DefaultAppearance& da) {
    const auto channel = [](double c) {
        const double scaled = std::round(clamp_unit(c) * 255);
        return static_cast<int>(std::clamp(scaled, 0.0, 255.0));
    };
    return fmt::format("#{:02X}{:02X}{:02X}", channel(da.red), channel(da.green), channel(da.blue));
}

std::string_view alignment_word(const cos::Dictionary& dict) {
    switch (dict.get_integer("Q").value_or(0)) {
        case 1:
            return "center";
        case 2:
            return "right";
        default:
            return "left";
    }
}

}  // namespace

void refresh_free_text_style(cos::Dictionary& dict) {
    std::string text;
    if (const cos::Object* contents = dict.get("Contents")) {
        if (const cos::PdfString* s = contents->as_string()) text = cos::decode_text_string(*s);
    }
    const DefaultAppearance da = parse_default_appearance(dict);
    const std::string colour = css_colour(da);
    const std::string_view align = alignment_word(dict);
    const std::string size = format_number(da.font_size);

    std::string paragraphs;
    std::size_t start = 0;
    while (true) {
        const std::size_t lf = text.find('\n', start);
        paragraphs += rich_text_paragraph(std::string_view(text).substr(
            start, lf == std::string::npos ? std::string::npos : lf - start));
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
    const std::string css = "font-size:" + size + "pt;text-align:" + std::string(align) +
                            ";color:" + colour +
                            ";font-weight:normal;font-style:normal;font-family:Helvetica;"
                            "font-stretch:normal";
    const std::string ds =
        "font: Helvetica " + size + "pt; text-align:" + std::string(align) + "; color:" + colour;
    const std::string rc =
        "<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\" "
        "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" xfa:spec=\"2.0.2\" style=\"" +
        css + "\">" + paragraphs + "</body>";
    dict.set("DS", cos::Object(cos::encode_text_string(ds)));
    dict.set("RC", cos::Object(cos::encode_text_string(rc)));
}

}  // namespace kv::annot

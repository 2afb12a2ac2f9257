#include "measure/listing.h"

#include <limits>
#include <optional>

#include "cos/page_tree.h"
#include "cos/utf8.h"

namespace kv::measure {

namespace {

std::optional<MeasurementKind> kind_of_intent(const cos::Dictionary& dict) {
    const auto intent = dict.get_name("IT");
    if (!intent) return std::nullopt;
    if (*intent == "LineDimension") return MeasurementKind::Distance;
    if (*intent == "PolyLineDimension") return MeasurementKind::Perimeter;
    if (*intent == "PolygonDimension") return MeasurementKind::Area;
    return std::nullopt;
}

std::string one_based(std::size_t index) {
    return std::to_string(index == std::numeric_limits<std::size_t>::max() ? index : index + 1);
}

bool needs_formula_guard(std::string_view text) {
    if (!text.empty() && (text.front() == '\t' || text.front() == '\r')) return true;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto cp = cos::utf8::next(text, i);
        if (!cp) return false;
        if (cos::utf8::is_white_space(*cp)) continue;
        return *cp == '=' || *cp == '+' || *cp == '-' || *cp == '@';
    }
    return false;
}

}  // namespace

MeasurementList list_measurements(const cos::Document& document) {
    MeasurementList list;
    std::size_t examined = 0;
    const std::vector<cos::PageEntry> pages = cos::walk_page_tree(document);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const cos::Object* annots = pages[page].dictionary.get("Annots");
        if (annots == nullptr) continue;
        const cos::SharedObject resolved = document.resolve(*annots);
        const cos::Array* array = resolved->as_array();
        if (array == nullptr) continue;
        for (std::size_t position = 0; position < array->size(); ++position) {
            if (++examined > kMaxListedAnnotationEntries) {
                list.truncated = true;
                return list;
            }
            const cos::SharedObject element = document.resolve((*array)[position]);
            const cos::Dictionary* dict = element->dict_of();
            if (dict == nullptr) continue;
            const auto kind = kind_of_intent(*dict);
            if (!kind) continue;
            auto saved = read_measurement_annotation(document, *dict, *kind, page, position);
            if (saved) {
                list.measurements.push_back(std::move(*saved));
            } else {
                list.unsupported.push_back({saved.error().message(), page, position});
            }
        }
    }
    return list;
}

std::string csv_field(std::string_view text) {
    std::string field = "\"";
    if (needs_formula_guard(text)) field += '\'';
    for (char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    field += '"';
    return field;
}

std::string measurements_csv(const std::vector<SavedMeasurement>& measurements) {
    std::string csv = "Page,Index,Type,Value,Unit,Label,Author,Scale\r\n";
    for (const SavedMeasurement& m : measurements) {
        csv += one_based(m.page_index) + ',' + one_based(m.annotation_index) + ',' +
               std::string(measurement_kind_text(m.value.kind)) + ',' +
               shortest_decimal(m.value.value) + ',' + csv_field(m.value.unit) + ',' +
               csv_field(m.label) + ',' + csv_field(m.author) + ',' + csv_field(m.scale.ratio) +
               "\r\n";
    }
    return csv;
}

}  // namespace kv::measure

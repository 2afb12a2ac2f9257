#include "annot/appearance/drawn_text.h"

#include <string_view>

#include "annot/appearance/fallback_fonts.h"
#include "fonts/standard_text.h"

namespace kv::annot {

namespace {

struct DrawnField {
    std::string_view subtype;
    std::string_view key;
    std::string_view description;
};

constexpr DrawnField kDrawnFields[] = {
    {"FreeText", "Contents", "the comment's text"},
    {"Line", "OVMeasureValue", "the measurement label"},
    {"Polygon", "OVMeasureValue", "the measurement label"},
    {"PolyLine", "OVMeasureValue", "the measurement label"},
    {"Stamp", "OVByLine", "the stamp's \"By\" line"},
    {"Redact", "OverlayText", "the redaction's overlay text"},
};

}  // namespace

std::optional<UndrawableChar> find_undrawable_char(const cos::Dictionary& annotation) {
    const cos::Object* subtype_object = annotation.get("Subtype");
    const auto subtype = subtype_object ? subtype_object->as_name() : std::nullopt;
    if (!subtype) return std::nullopt;
    const DrawnField* field = nullptr;
    for (const DrawnField& f : kDrawnFields) {
        if (f.subtype == *subtype) field = &f;
    }
    if (!field) return std::nullopt;
    if (field->subtype == "Stamp") {
        const cos::Object* flag = annotation.get("OVStamp");
        if (!flag || flag->as_bool() != std::optional<bool>(true)) return std::nullopt;
    }
    const cos::Object* value = annotation.get(field->key);
    if (!value || !value->is_string()) return std::nullopt;
    const std::string text = cos::decode_text_string(*value->as_string());
    const std::optional<char32_t> found = field->subtype == "FreeText"
                                              ? first_char_without_face(text)
                                              : fonts::first_non_winansi_char(text);
    if (!found) return std::nullopt;
    return UndrawableChar{std::string(field->description), *found};
}

}  // namespace kv::annot

// The measured value of a measuring line, polyline or polygon, written as a label centred
// near the top of its rectangle, over the shape.

#include "annot/appearance/kind_builders.h"
#include "annot/appearance/text_width.h"
#include "annot/dict_readers.h"
#include "annot/number_format.h"
#include "fonts/standard_text.h"

namespace kv::annot {

namespace {

constexpr double kLabelSize = 10;
constexpr double kLabelDrop = 12;
constexpr Rgb kLabelColour{0, 0.47, 0.84};

}  // namespace

void add_measurement_label(AppearanceContext& context) {
    const cos::Object* value = context.dict->get("OVMeasureValue");
    if (value == nullptr) return;
    const cos::PdfString* string = value->as_string();
    if (string == nullptr) return;
    const std::string text = cos::decode_text_string(*string);
    if (fonts::utf8_chars(text).size() > kMaxMeasureLabelChars) return;
    const double width = text_width(text, kLabelSize);
    const double x = (context.llx + context.urx - width) * 0.5;
    const double y = context.ury - kLabelDrop;
    const Rgb colour =
        context.colour.kind == ColourEntry::Kind::Rgb ? context.colour.colour : kLabelColour;
    context.content += fill_colour_operator(colour) + "BT /Helv " + format_number(kLabelSize) +
                       " Tf " + format_number(x) + ' ' + format_number(y) + " Td " +
                       fonts::literal_string(fonts::to_winansi_bytes(text)) + " Tj ET\n";
    context.resources.set(
        "Font", cos::Object::dictionary([] {
            cos::Dictionary font_map;
            font_map.set("Helv", cos::Object::dictionary(standard_font_dictionary("Helvetica")));
            return font_map;
        }()));
}

}  // namespace kv::annot

#include "annot/appearance/params.h"

#include <cmath>

#include "annot/dict_readers.h"
#include "annot/line_endings.h"
#include "fonts/text_util.h"

namespace kv::annot {

namespace {

std::int64_t rotation(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (value == nullptr) return 0;
    std::int64_t turn = 0;
    if (const auto i = value->as_integer()) {
        turn = *i;
    } else if (const auto r = value->as_real()) {
        const auto whole = cos::integral_real(*r);
        if (!whole) return 0;
        turn = *whole;
    } else {
        return 0;
    }
    std::int64_t reduced = turn % 360;
    if (reduced < 0) reduced += 360;
    return reduced / 90 * 90;
}

// A usable width: negative and not-a-number widths are 0.
double width_value(double w) {
    return (std::isnan(w) || w < 0) ? 0.0 : w;
}

}  // namespace

std::int64_t stamp_rotation(const cos::Dictionary& dict) {
    return rotation(dict, "OVStampRotate");
}

std::int64_t picture_rotation(const cos::Dictionary& dict) {
    return rotation(dict, "OVPictureRotate");
}

double border_width(const cos::Dictionary& dict) {
    if (const cos::Object* bs = dict.get("BS")) {
        if (const cos::Dictionary* style = bs->dict_of()) {
            if (const cos::Object* w = style->get("W")) {
                if (const auto number = w->as_number()) return width_value(*number);
            }
        }
    }
    if (const auto border = read_number_array(dict, "Border"); border && border->size() >= 3) {
        return width_value((*border)[2]);
    }
    return 1.0;
}

bool is_line_ending_name(std::string_view name) {
    return fonts::decode_utf8(name).has_value() && parse_line_ending(name).has_value();
}

}  // namespace kv::annot

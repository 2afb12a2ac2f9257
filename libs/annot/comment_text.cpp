// Changing a comment's text; a text box is fitted to its new text.

#include <algorithm>
#include <cmath>

#include "annot/appearance/default_appearance.h"
#include "annot/appearance/fallback_fonts.h"
#include "annot/appearance/text_width.h"
#include "annot/comment_dict.h"
#include "annot/comment_edits.h"
#include "annot/edit_support.h"
#include "annot/geometry.h"
#include "annot/regeneration.h"
#include "fonts/standard_text.h"

namespace kv::annot {

namespace {

// Width a text box is given when its stored width can't be used.
inline constexpr double kMinFittedWidth = 40;
inline constexpr double kMaxFittedWidth = 300;
inline constexpr double kLineHeight = 1.2;

// Twice the border and its padding: 2 * (W + 2), 6 without a numeric direct /BS /W.
double frame_allowance(const cos::Dictionary& dict) {
    const cos::Object* bs = dict.get("BS");
    const cos::Dictionary* bs_dict = bs != nullptr ? bs->dict_of() : nullptr;
    const cos::Object* w = bs_dict != nullptr ? bs_dict->get("W") : nullptr;
    const auto width = w != nullptr ? w->as_number() : std::nullopt;
    if (!width) return 6;
    return 2 * ((*width > 0 ? *width : 0.0) + 2);
}

std::vector<std::string_view> lines_at_line_feeds(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t lf = text.find('\n', start);
        std::string_view line =
            text.substr(start, lf == std::string_view::npos ? text.npos : lf - start);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return lines;
}

// The text box a free text's new text is fitted into; none when its /Rect (or, for a
// callout, its /RD) can't be read.
std::optional<Box> text_box(const cos::Dictionary& dict) {
    const auto rect = read_number_array(dict, "Rect");
    if (!rect || rect->size() != 4 ||
        !std::all_of(rect->begin(), rect->end(), [](double v) { return std::isfinite(v); })) {
        return std::nullopt;
    }
    std::vector<double> insets{0, 0, 0, 0};
    if (dict.contains_key("CL")) {
        const auto rd = valid_rect_differences(read_number_array(dict, "RD"));
        if (!rd) return std::nullopt;
        insets = *rd;
    }
    return Box{(*rect)[0] + insets[0], (*rect)[1] + insets[1], (*rect)[2] - insets[2],
               (*rect)[3] - insets[3]};
}

}  // namespace

tl::expected<void, AnnotError> set_annotation_contents(cos::Document& document,
                                                       std::uint64_t page_index,
                                                       std::uint64_t comment_index,
                                                       std::string_view text,
                                                       const EditMeta& meta) {
    auto ids = locate_annotation(document, page_index, comment_index);
    if (!ids) return tl::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    const bool free_text = detail::object_entries(document, id).get_name("Subtype") ==
                           std::optional<std::string_view>("FreeText");
    auto stored = detail::change_object(document, id, [&](cos::Dictionary& d) {
        d.set("Contents", cos::Object::string(cos::encode_text_string(text)));
        if (free_text) {
            refresh_free_text_style(d);
        } else {
            d.remove("RC");
        }
        set_modified_date(d, meta);
    });
    if (!stored || !free_text) return stored;

    const cos::Dictionary dict = detail::object_entries(document, id);
    const auto box = text_box(dict);
    if (!box) return regenerate_normal_appearance(document, id);

    const double f = frame_allowance(dict);
    const double s = parse_default_appearance(dict).font_size;
    const double left = std::min(box->x1, box->x2);
    const double top = std::max(box->y1, box->y2);
    double w = box->x2 - box->x1;
    if (!(std::isfinite(w) && w >= 1)) {
        double widest = 0;
        for (std::string_view line : lines_at_line_feeds(text))
            widest = std::max(widest, text_width(line, s));
        w = std::clamp(widest + f + 4, kMinFittedWidth, kMaxFittedWidth);
    }
    const double wrap_width = std::max(w - f, 1.0);
    const std::size_t lines = needs_fallback_font(text)
                                  ? wrap_text_lines(text, s, wrap_width).size()
                                  : fonts::wrap_text_to_width(text, s, wrap_width).size();
    const double n = static_cast<double>(std::max<std::size_t>(lines, 1));
    const double bottom = top - n * s * kLineHeight - f - 2;
    return move_annotation_to_rect(document, id, Corners{{left, bottom}, {left + w, top}}, meta,
                                   true);
}

}  // namespace kv::annot

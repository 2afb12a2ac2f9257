// Erasing parts of freehand drawings.

#include <algorithm>
#include <cmath>

#include "annot/comment_edits.h"
#include "annot/comment_updates.h"
#include "annot/edit_support.h"
#include "annot/point_arrays.h"
#include "annot/regeneration.h"

namespace kv::annot {

namespace {

// A long segment under a small eraser is cut into at most this many pieces.
inline constexpr double kMaxPiecesPerSegment = 2000;

std::vector<Point> resample(const Stroke& stroke, double step) {
    std::vector<Point> out;
    if (stroke.empty()) return out;
    for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
        const Point a = stroke[i];
        const Point b = stroke[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        double pieces = std::ceil(length / step);
        if (!(pieces >= 1)) pieces = 1;
        pieces = std::min(pieces, kMaxPiecesPerSegment);
        const auto count = static_cast<std::size_t>(pieces);
        for (std::size_t j = 0; j < count; ++j) {
            const double t = static_cast<double>(j) / pieces;
            out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
    }
    out.push_back(stroke.back());
    return out;
}

bool within_reach(const Point& p, const std::vector<Point>& eraser, double radius) {
    if (eraser.size() == 1) return std::hypot(p.x - eraser[0].x, p.y - eraser[0].y) <= radius;
    for (std::size_t k = 1; k < eraser.size(); ++k) {
        const Point a = eraser[k - 1];
        const Point b = eraser[k];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        if (std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) <= radius) return true;
    }
    return false;
}

double ink_margin(const cos::Dictionary& dict) {
    const cos::Object* bs = dict.get("BS");
    const cos::Dictionary* bs_dict = bs != nullptr ? bs->dict_of() : nullptr;
    const cos::Object* w = bs_dict != nullptr ? bs_dict->get("W") : nullptr;
    const auto width = w != nullptr ? w->as_number() : std::nullopt;
    return width ? *width * 0.5 + 1 : 1.5;
}

}  // namespace

tl::expected<bool, AnnotError> erase_ink(cos::Document& document, std::uint64_t page_index,
                                         std::uint64_t comment_index,
                                         const std::vector<Point>& eraser, double radius,
                                         const EditMeta& meta) {
    auto ids = locate_annotation(document, page_index, comment_index);
    if (!ids) return tl::unexpected(ids.error());
    const cos::ObjectId id = ids->annotation;
    if (detail::is_locked(document, id)) return tl::unexpected(detail::locked_error());
    const cos::Dictionary dict = detail::object_entries(document, id);
    if (dict.get_name("Subtype") != std::optional<std::string_view>("Ink"))
        return tl::unexpected(AnnotError::invalid("only drawings can be erased"));
    const bool path_ok = !eraser.empty() && std::isfinite(radius) && radius > 0 &&
                         std::all_of(eraser.begin(), eraser.end(), [](const Point& p) {
                             return detail::usable(p.x) && detail::usable(p.y);
                         });
    if (!path_ok) return tl::unexpected(AnnotError::invalid("invalid eraser path"));

    std::vector<Stroke> strokes;
    if (const cos::Object* ink = dict.get("InkList")) {
        const cos::SharedObject resolved = document.resolve(*ink);
        if (resolved && resolved->is_array())
            strokes = read_ink_strokes(*resolved->as_array(), document);
    }

    const double step = radius / 2;
    bool changed = false;
    std::vector<Stroke> output;
    for (const Stroke& stroke : strokes) {
        Stroke run;
        for (const Point& p : resample(stroke, step)) {
            if (!within_reach(p, eraser, radius)) {
                run.push_back(p);
                continue;
            }
            changed = true;
            if (run.size() >= 2) output.push_back(std::move(run));
            run.clear();
        }
        if (run.size() >= 2) output.push_back(std::move(run));
    }
    if (!changed) return false;
    if (output.empty()) {
        if (auto deleted = delete_annotation(document, page_index, comment_index); !deleted)
            return tl::unexpected(deleted.error());
        return true;
    }
    const double margin = ink_margin(dict);
    const auto box = points_bounding_box(output);
    const Box rect{box->x1 - margin, box->y1 - margin, box->x2 + margin, box->y2 + margin};
    if (auto written = write_ink_strokes(document, id, output, rect, meta); !written)
        return tl::unexpected(written.error());
    if (auto drawn = regenerate_appearance(document, id); !drawn)
        return tl::unexpected(drawn.error());
    return true;
}

}  // namespace kv::annot

#include "desktop-ui/canvas/comment_hit.h"

#include <algorithm>

namespace desktop_ui {
namespace {

bool is_text_markup(const std::string& subtype) {
    return subtype == "Highlight" || subtype == "Underline" || subtype == "StrikeOut" ||
           subtype == "Squiggly";
}

ScreenRect bounds_of(std::initializer_list<ScreenPoint> points) {
    ScreenRect r{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                 -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (const auto& p : points) {
        r.x0 = std::min(r.x0, p.x);
        r.y0 = std::min(r.y0, p.y);
        r.x1 = std::max(r.x1, p.x);
        r.y1 = std::max(r.y1, p.y);
    }
    return r;
}

}  // namespace

ScreenRect page_rect_to_screen(const PageHitContext& c, const std::array<float, 4>& rect) {
    const ScreenPoint a = page_to_screen_point(c.placement, c.geometry, {rect[0], rect[1]});
    const ScreenPoint b = page_to_screen_point(c.placement, c.geometry, {rect[2], rect[3]});
    return bounds_of({a, b});
}

std::vector<ScreenRect> annotation_screen_rects(const PageHitContext& c,
                                                const kv::render::CommentEntry& comment) {
    std::vector<ScreenRect> rects;
    if (is_text_markup(comment.subtype) && !comment.quad_points.empty()) {
        for (const auto& q : comment.quad_points) {
            float x0 = q[0], y0 = q[1], x1 = q[0], y1 = q[1];
            for (int i = 2; i < 8; i += 2) {
                x0 = std::min(x0, q[i]);
                x1 = std::max(x1, q[i]);
                y0 = std::min(y0, q[i + 1]);
                y1 = std::max(y1, q[i + 1]);
            }
            rects.push_back(page_rect_to_screen(c, {x0, y0, x1, y1}));
        }
        return rects;
    }
    rects.push_back(page_rect_to_screen(c, comment.rect));
    return rects;
}

const kv::render::CommentEntry* annotation_at_point(
    const PageHitContext& c, std::span<const kv::render::CommentEntry> comments, ScreenPoint p) {
    if (c.read_only || comments.empty()) return nullptr;
    const kv::render::CommentEntry* hit = nullptr;
    for (const auto& comment : comments) {
        if (comment.page != c.page || comment.in_reply_to || comment.subtype == "Popup") continue;
        const auto rects = annotation_screen_rects(c, comment);
        if (hits_any(p, rects)) hit = &comment;  // the last one is drawn on top
    }
    return hit;
}

std::optional<HandleSides> comment_handle_at(const PageHitContext& c,
                                             const kv::render::CommentEntry* selected,
                                             ScreenPoint p) {
    if (selected == nullptr || !c.may_annotate) return std::nullopt;
    const bool callout = selected->intent && (*selected->intent == "FreeTextCallout" ||
                                              *selected->intent == "/FreeTextCallout");
    if (!is_box_annotation(selected->subtype, callout)) return std::nullopt;
    return box_handle_at(p, page_rect_to_screen(c, selected->rect));
}

}  // namespace desktop_ui

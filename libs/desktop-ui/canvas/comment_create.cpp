#include "desktop-ui/canvas/comment_create.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "annot/appearance/text_width.h"
#include "desktop-ui/commands/comment_tools.h"
#include "desktop-ui/view/view_selection.h"
#include "engine/comment_edit_data.h"
#include "render/text/selection_rects.h"

namespace desktop_ui::page_tools {

namespace {

namespace k = kv::annot::kinds;
using kv::annot::AnnotStyle;
using kv::annot::Rgb;

constexpr Rgb kDefaultToolColour{1.0, 0.82, 0.0};
constexpr Rgb kShapeRed{0.89, 0.13, 0.13};
constexpr Rgb kBlack{0.0, 0.0, 0.0};
constexpr Rgb kBlue{0.0, 0.47, 0.84};

Rgb stamp_colour(std::size_t index) {
    constexpr Rgb kGreen{0.13, 0.55, 0.13};
    constexpr Rgb kRed{0.8, 0.1, 0.1};
    constexpr Rgb kStampBlue{0.1, 0.3, 0.7};
    constexpr Rgb kOrange{0.85, 0.35, 0.05};
    constexpr Rgb kTable[] = {kGreen,     kGreen,     kRed,  kStampBlue, kGreen,     kStampBlue,
                              kStampBlue, kStampBlue, kRed,  kRed,       kStampBlue, kRed,
                              kGreen,     kOrange,    kRed,  kOrange,    kOrange,    kGreen,
                              kRed,       kGreen,     kGreen};
    return index < std::size(kTable) ? kTable[index] : kStampBlue;
}

Rgb rgb_of(const CommentColor& c) {
    return {c[0], c[1], c[2]};
}

double distance(PdfPoint a, PdfPoint b) {
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

float screen_distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

kv::annot::Point point_of(PdfPoint p) {
    return {p[0], p[1]};
}

// A PDF point of the page on the screen.
Point to_screen(const CommentPageInput& page, PdfPoint p) {
    const auto x = static_cast<float>(p[0]), y = static_cast<float>(p[1]);
    const auto r = pdf_rect_to_screen(page.map, page.geometry, {x, y, x, y});
    return {r.min_x, r.min_y};
}

PdfPoint to_pdf(const CommentPageInput& page, Point screen) {
    return screen_to_pdf(page.map, page.geometry, screen);
}

Point clamp_into(const view::ScreenRect& r, Point p) {
    return {std::clamp(p.x, r.min_x, r.max_x), std::clamp(p.y, r.min_y, r.max_y)};
}

bool is_drag_tool(std::uint8_t tool) {
    using namespace comment_tool;
    return tool == kDrawing || tool == kLine || tool == kArrow || tool == kRectangle ||
           tool == kOval || tool == kCallout || tool == kEraser;
}

bool is_clicked_shape(std::uint8_t tool) {
    using namespace comment_tool;
    return tool == kPolygon || tool == kPolyline || tool == kCloud;
}

bool is_markup_tool(std::uint8_t tool) {
    using namespace comment_tool;
    return (tool >= kHighlight && tool <= kSquiggly) || tool == kReplace;
}

void open_composer(CommentTools& tools, view::DocView& view, CommentDraft draft) {
    tools.draft = std::move(draft);
    view.selected_comment.reset();
}

// The erase edits for the drawings under the eraser's path, the last comment
// first so that earlier positions on the page stay valid.
std::optional<kv::engine::DocumentEdit> eraser_edit(std::uint64_t page,
                                                    std::span<const PdfPoint> path,
                                                    std::span<const kv::render::CommentEntry> all) {
    if (path.empty()) return std::nullopt;
    double x0 = path[0][0], y0 = path[0][1], x1 = x0, y1 = y0;
    for (const auto& p : path) {
        x0 = std::min(x0, p[0]);
        y0 = std::min(y0, p[1]);
        x1 = std::max(x1, p[0]);
        y1 = std::max(y1, p[1]);
    }
    const double reach = kEraserWidth / 2;
    std::vector<std::uint64_t> hits;
    for (const auto& c : all) {
        if (c.page != page || c.subtype != "Ink" || c.locked) continue;
        const double cx0 = std::min(c.rect[0], c.rect[2]), cx1 = std::max(c.rect[0], c.rect[2]);
        const double cy0 = std::min(c.rect[1], c.rect[3]), cy1 = std::max(c.rect[1], c.rect[3]);
        if (cx1 < x0 - reach || cx0 > x1 + reach || cy1 < y0 - reach || cy0 > y1 + reach) continue;
        hits.push_back(c.annotation_index);
    }
    if (hits.empty()) return std::nullopt;
    std::sort(hits.rbegin(), hits.rend());
    std::vector<kv::engine::DocumentEdit> edits;
    for (const auto index : hits) {
        auto data = std::make_shared<kv::engine::AnnotationEditData>();
        data->page = page;
        data->comment = index;
        data->eraser_width = kEraserWidth;
        for (const auto& p : path) data->eraser_path.push_back(point_of(p));
        kv::engine::DocumentEdit e;
        e.kind = kv::engine::EditKind::EraseInk;
        e.pages = {page};
        e.objects = {index};
        e.annotation = std::move(data);
        edits.push_back(std::move(e));
    }
    if (edits.size() == 1) return std::move(edits.front());
    kv::engine::DocumentEdit batch;
    batch.kind = kv::engine::EditKind::Batch;
    batch.label = "Erase";
    batch.members = std::move(edits);
    return batch;
}

kv::engine::CommentKind comment_kind_of(const kv::annot::NewAnnotationKind& kind) {
    kv::engine::CommentKind out;
    out.kind = static_cast<std::uint8_t>(kind.index());
    if (const auto* m = std::get_if<k::TextMarkup>(&kind)) {
        out.sub_kind = static_cast<std::uint8_t>(m->markup);
    } else if (const auto* l = std::get_if<k::Line>(&kind)) {
        out.start_ending = static_cast<std::uint8_t>(l->start);
        out.end_ending = static_cast<std::uint8_t>(l->end);
    } else if (const auto* p = std::get_if<k::Polygon>(&kind)) {
        out.cloud = p->cloud;
    } else if (const auto* f = std::get_if<k::FillSignMark>(&kind)) {
        out.sub_kind = static_cast<std::uint8_t>(f->mark);
    } else if (const auto* s = std::get_if<k::Stamp>(&kind)) {
        out.sub_kind = static_cast<std::uint8_t>(std::min<std::size_t>(s->stamp, 255));
    }
    return out;
}

}  // namespace

AnnotStyle comment_style_for(std::span<const CommentStyle> styles, std::uint8_t tool) {
    const std::string_view id = comment_tool_id(tool);
    for (const auto& s : styles) {
        if (!id.empty() && s.tool == id) {
            AnnotStyle out;
            out.colour = rgb_of(s.color);
            out.opacity = s.opacity;
            out.width = s.width;
            if (s.fill) out.fill = rgb_of(*s.fill);
            return out;
        }
    }
    return AnnotStyle{std::nullopt, kDefaultToolColour, 1.0, 1.0};
}

AnnotStyle default_annotation_style(const kv::annot::NewAnnotationKind& kind) {
    AnnotStyle s;
    s.opacity = 1.0;
    s.width = 1.0;
    switch (kind.index()) {
        case 0:
            s.colour = kDefaultToolColour;
            break;
        case 1: {
            constexpr Rgb kMarkup[] = {
                {1.0, 0.94, 0.0}, {0.0, 0.47, 0.84}, {0.89, 0.13, 0.13}, {0.18, 0.62, 0.36}};
            s.colour = kMarkup[static_cast<std::size_t>(std::get<k::TextMarkup>(kind).markup) % 4];
            break;
        }
        case 2:
        case 3:
        case 4:
        case 14:
        case 15:
            s.colour = kShapeRed;
            s.width = 2.0;
            break;
        case 5:
            s.colour = {0.0, 0.4, 0.87};
            s.width = 2.0;
            break;
        case 6:
        case 7:
        case 11:
        case 12:
            s.colour = kBlack;
            s.width = 0.0;
            break;
        case 8:
        case 9:
            s.colour = kBlack;
            s.width = 1.5;
            break;
        case 10:
            s.colour = stamp_colour(std::get<k::Stamp>(kind).stamp);
            s.width = 2.0;
            break;
        case 13:
            s.colour = kShapeRed;
            s.fill = kBlack;
            break;
        case 16:
            s.colour = kBlack;
            break;
        default:
            s.colour = kBlue;
            break;
    }
    return s;
}

kv::engine::DocumentEdit add_comment_edit(std::uint64_t page, kv::annot::NewAnnotationKind kind,
                                          const AnnotStyle& style, std::string contents,
                                          const std::string& author) {
    kv::engine::DocumentEdit edit;
    edit.kind = kv::engine::EditKind::AddComment;
    edit.pages = {page};
    edit.comment = comment_kind_of(kind);
    auto data = std::make_shared<kv::engine::AnnotationEditData>();
    data->page = page;
    data->request =
        kv::annot::NewAnnotation{style, std::move(contents), author, std::move(kind), page};
    edit.annotation = std::move(data);
    return edit;
}

kv::engine::DocumentEdit new_annotation_edit(std::uint64_t page, kv::annot::NewAnnotationKind kind,
                                             std::string contents, const std::string& author) {
    const AnnotStyle style = default_annotation_style(kind);
    return add_comment_edit(page, std::move(kind), style, std::move(contents), author);
}

std::optional<kv::annot::NewAnnotationKind> comment_geometry(std::uint8_t tool,
                                                             std::span<const PdfPoint> points) {
    using namespace comment_tool;
    if (points.empty()) return std::nullopt;
    const PdfPoint first = points.front(), last = points.back();
    switch (tool) {
        case kDrawing: {
            kv::annot::Stroke stroke;
            for (const auto& p : points) stroke.push_back(point_of(p));
            return k::Pencil{{std::move(stroke)}};
        }
        case kLine:
        case kArrow: {
            if (distance(first, last) < kMinShapePoints) return std::nullopt;
            k::Line line;
            line.from = point_of(first);
            line.to = point_of(last);
            if (tool == kArrow) line.end = kv::annot::LineEnding::OpenArrow;
            return line;
        }
        case kRectangle:
        case kOval: {
            if (std::abs(first[0] - last[0]) < kMinShapePoints ||
                std::abs(first[1] - last[1]) < kMinShapePoints)
                return std::nullopt;
            const kv::annot::Corners rect{point_of(first), point_of(last)};
            if (tool == kRectangle) return k::Rectangle{rect};
            return k::Oval{rect};
        }
        case kPolygon:
        case kCloud: {
            if (points.size() < 3) return std::nullopt;
            k::Polygon polygon;
            polygon.cloud = tool == kCloud;
            for (const auto& p : points) polygon.points.push_back(point_of(p));
            return polygon;
        }
        case kPolyline: {
            if (points.size() < 2) return std::nullopt;
            k::PolyLine line;
            for (const auto& p : points) line.points.push_back(point_of(p));
            return line;
        }
        default:
            return std::nullopt;
    }
}

std::array<double, 4> free_text_box_size(PdfPoint anchor, std::string_view text, double font_size) {
    double widest = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        widest = std::max(widest, kv::annot::text_width(line, font_size));
        start = end + 1;
    }
    const double width = std::clamp(widest + 8, 40.0, 300.0);
    const auto lines = kv::annot::wrap_text_lines(text, font_size, width - 4);
    const double count = static_cast<double>(std::max<std::size_t>(lines.size(), 1));
    const double height = font_size * count * 1.2 + 6;
    return {anchor[0], anchor[1] - height, anchor[0] + width, anchor[1]};
}

std::optional<kv::engine::DocumentEdit> composer_edit(const CommentDraft& draft,
                                                      std::span<const CommentStyle> styles,
                                                      const std::string& author) {
    using namespace comment_tool;
    const bool blank = std::all_of(draft.text.begin(), draft.text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    });
    if (draft.kind == ComposerKind::EditComment) {
        auto data = std::make_shared<kv::engine::AnnotationEditData>();
        data->page = draft.page;
        data->comment = draft.annotation;
        data->text = draft.text;
        kv::engine::DocumentEdit edit;
        edit.kind = kv::engine::EditKind::EditComment;
        edit.pages = {draft.page};
        edit.objects = {draft.annotation};
        edit.annotation = std::move(data);
        return edit;
    }
    if (blank) return std::nullopt;
    const auto corner = [](std::array<double, 4> r) {
        return kv::annot::Corners{{r[0], r[1]}, {r[2], r[3]}};
    };
    switch (draft.kind) {
        case ComposerKind::StickyNote:
            return add_comment_edit(draft.page,
                                    k::StickyNote{kv::annot::NoteIcon::Note, point_of(draft.place)},
                                    comment_style_for(styles, kNote), draft.text, author);
        case ComposerKind::TextBox: {
            const auto r = free_text_box_size(draft.place, draft.text, kTextBoxFontSize);
            return add_comment_edit(draft.page, k::TextBox{kTextBoxFontSize, corner(r)},
                                    comment_style_for(styles, kTextBox), draft.text, author);
        }
        case ComposerKind::Callout: {
            const auto r = free_text_box_size(draft.place, draft.text, kCalloutFontSize);
            k::Callout callout;
            callout.ending = kv::annot::LineEnding::OpenArrow;
            callout.box_corner = {r[0], r[1]};
            callout.opposite_corner = {r[2], r[3]};
            callout.tip = point_of(draft.anchor);
            // The knee sits beside the box, level with its middle, on the tip's side.
            const double mid_y = (r[1] + r[3]) / 2;
            callout.knee = {draft.anchor[0] < r[0] ? r[0] : r[2], mid_y};
            if (draft.anchor[0] >= r[0] && draft.anchor[0] <= r[2]) callout.knee = {r[0], mid_y};
            callout.font_size = kCalloutFontSize;
            return add_comment_edit(draft.page, std::move(callout),
                                    comment_style_for(styles, kCallout), draft.text, author);
        }
        case ComposerKind::InsertedText: {
            const double h = std::max(draft.caret_height, 1.0);
            const double w = h * 0.6;
            const kv::annot::Corners rect{{draft.place[0] - w / 2, draft.place[1]},
                                          {draft.place[0] + w / 2, draft.place[1] + h}};
            return add_comment_edit(draft.page, k::Caret{rect}, comment_style_for(styles, kCaret),
                                    draft.text, author);
        }
        case ComposerKind::ReplacementText: {
            if (draft.quads.empty()) return std::nullopt;
            auto data = std::make_shared<kv::engine::AnnotationEditData>();
            data->page = draft.page;
            data->quads.assign(draft.quads.begin(), draft.quads.end());
            data->text = draft.text;
            data->author = author;
            data->strike_style = comment_style_for(styles, kReplace);
            data->caret_style = comment_style_for(styles, kCaret);
            kv::engine::DocumentEdit edit;
            edit.kind = kv::engine::EditKind::ReplaceText;
            edit.pages = {draft.page};
            edit.annotation = std::move(data);
            return edit;
        }
        case ComposerKind::EditComment:
            break;
    }
    return std::nullopt;
}

std::string_view composer_title(ComposerKind kind) {
    constexpr std::string_view kTitles[] = {"Sticky note",   "Text box",         "Callout",
                                            "Inserted text", "Replacement text", "Edit comment"};
    return kTitles[static_cast<std::size_t>(kind) % std::size(kTitles)];
}

std::string_view composer_hint(ComposerKind kind) {
    constexpr std::string_view kHints[] = {"Add a comment",  "Type text",        "Type text",
                                           "Text to insert", "Replacement text", "Add a comment"};
    return kHints[static_cast<std::size_t>(kind) % std::size(kHints)];
}

bool composer_can_post(const CommentDraft& draft) {
    if (draft.kind == ComposerKind::EditComment) return true;
    return std::any_of(draft.text.begin(), draft.text.end(),
                       [](char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; });
}

void finish_composer(CommentTools& tools, view::DocView& view, bool post, bool cancel,
                     std::span<const CommentStyle> styles, const std::string& author) {
    if (!tools.draft) return;
    if (post && composer_can_post(*tools.draft)) {
        if (auto edit = composer_edit(*tools.draft, styles, author))
            view.pending_edit = std::move(*edit);
        tools.draft.reset();
    } else if (cancel) {
        tools.draft.reset();
    }
}

kv::engine::DocumentEdit markup_edit(std::uint64_t page, std::uint8_t tool,
                                     std::vector<view::Quad> quads,
                                     std::span<const CommentStyle> styles,
                                     const std::string& author) {
    k::TextMarkup markup;
    markup.markup =
        static_cast<kv::annot::MarkupKind>(std::clamp<int>(tool - comment_tool::kHighlight, 0, 3));
    markup.quads.assign(quads.begin(), quads.end());
    return add_comment_edit(page, std::move(markup), comment_style_for(styles, tool), "", author);
}

std::vector<view::Quad> selection_quads(const view::DocView& view, std::uint64_t page,
                                        const view::ViewPage& geometry) {
    std::vector<view::Quad> quads;
    if (!view.text_selection || view.text_selection->page != page) return quads;
    const auto text = view.page_texts.find(page);
    if (text == view.page_texts.end() || !text->second) return quads;
    const kv::render::PageQuadFrame frame{
        geometry.page_box[0], geometry.page_box[1], geometry.page_box[2], geometry.page_box[3],
        geometry.width,       geometry.height,      geometry.rotation};
    for (const auto& box : view::selection_rects(view.text_selection->selection, *text->second)) {
        const auto corners =
            kv::render::image_rect_to_page_quad(frame, {box.x0, box.y0}, {box.x1, box.y1});
        view::Quad quad{};
        for (std::size_t i = 0; i < 4; ++i) {
            quad[2 * i] = corners[i].x;
            quad[2 * i + 1] = corners[i].y;
        }
        quads.push_back(quad);
    }
    return quads;
}

CommentStepResult comment_page_step(CommentTools& tools, view::DocView& view,
                                    const CommentPageInput& page, const PagePointer& in) {
    using namespace comment_tool;
    CommentStepResult out;
    auto& g = tools.gesture;
    const bool ours = g.state == CommentGesture::kCollecting && g.page == page.page;
    if (g.state == CommentGesture::kCollecting && page.escape) {
        g = CommentGesture{};
        tools.wait_for_release = true;
        return out;
    }
    if (!page.allowed || page.pointer_taken) return out;
    const std::string empty_author;
    const std::string& author = page.author ? *page.author : empty_author;
    const bool on_page = in.pointer && screen_rect_contains(page.map.screen_rect, *in.pointer);
    const std::uint8_t tool = page.tool;
    if (on_page && !is_markup_tool(tool))
        out.cursor = tool == kCaret ? CommentCursor::TextBeam : CommentCursor::Crosshair;

    const auto finish = [&] {
        CommentGesture done = std::move(g);
        g = CommentGesture{};
        if (done.kind == kEraser) {
            if (auto e = eraser_edit(page.page, done.points, page.comments))
                view.pending_edit = std::move(*e);
            return;
        }
        if (done.kind == kCallout) {
            if (done.points.size() == 2 &&
                distance(done.points[0], done.points[1]) >= kMinCalloutPoints) {
                CommentDraft draft;
                draft.kind = ComposerKind::Callout;
                draft.page = page.page;
                draft.anchor = done.points[0];
                draft.place = done.points[1];
                open_composer(tools, view, std::move(draft));
            }
            return;
        }
        if (auto shape = comment_geometry(done.kind, done.points)) {
            view.pending_edit =
                add_comment_edit(page.page, std::move(*shape),
                                 comment_style_for(page.styles, done.kind), "", author);
        }
    };

    if (tools.wait_for_release) return out;
    const bool clicked = in.clicked && !tools.ignore_next_click;
    if (in.clicked) tools.ignore_next_click = false;

    // Click tools.
    if (clicked && on_page && (tool == kNote || tool == kTextBox || tool == kCaret)) {
        CommentDraft draft;
        draft.page = page.page;
        draft.place = to_pdf(page, *in.pointer);
        draft.kind = tool == kNote      ? ComposerKind::StickyNote
                     : tool == kTextBox ? ComposerKind::TextBox
                                        : ComposerKind::InsertedText;
        open_composer(tools, view, std::move(draft));
        out.took_pointer = true;
        return out;
    }
    if (clicked && on_page && tool == kAttach) {
        tools.attachment = PendingAttachment{page.page, to_pdf(page, *in.pointer)};
        view.selected_comment.reset();
        out.took_pointer = true;
        return out;
    }

    // Drag tools.
    if (is_drag_tool(tool)) {
        if (in.drag_started && in.press_origin &&
            screen_rect_contains(page.map.screen_rect, *in.press_origin)) {
            g = CommentGesture{
                CommentGesture::kCollecting, tool, page.page, {to_pdf(page, *in.press_origin)}};
            view.selected_comment.reset();
        }
        const bool mine =
            g.state == CommentGesture::kCollecting && g.page == page.page && g.kind == tool;
        if (mine && (in.dragging || in.drag_stopped) && in.pointer) {
            const Point p = clamp_into(page.map.screen_rect, *in.pointer);
            if (tool == kDrawing || tool == kEraser) {
                if (screen_distance(to_screen(page, g.points.back()), p) >= kDrawStepPixels)
                    g.points.push_back(to_pdf(page, p));
            } else {
                g.points.resize(1);
                g.points.push_back(to_pdf(page, p));
            }
        }
        if (mine) out.took_pointer = true;
        if (mine && in.drag_stopped) {
            finish();
        } else if (clicked && on_page && tool == kDrawing && !mine) {
            // A click with the pen leaves a dot.
            g = CommentGesture{
                CommentGesture::kCollecting, tool, page.page, {to_pdf(page, *in.pointer)}};
            finish();
            out.took_pointer = true;
        }
    }

    // Clicked shapes.
    if (is_clicked_shape(tool)) {
        const bool mine = ours && g.kind == tool;
        if (in.toolkit_double_click && mine && on_page) {
            finish();
            tools.ignore_next_click = true;
            out.took_pointer = true;
        } else if (clicked && on_page) {
            const PdfPoint at = to_pdf(page, *in.pointer);
            if (!mine) {
                g = CommentGesture{CommentGesture::kCollecting, tool, page.page, {at}};
            } else if (tool != kPolyline && g.points.size() >= 3 &&
                       screen_distance(to_screen(page, g.points.front()), *in.pointer) <
                           kCloseShapePixels) {
                finish();
            } else if (screen_distance(to_screen(page, g.points.back()), *in.pointer) >=
                       kMinVertexPixels) {
                g.points.push_back(at);
            }
            out.took_pointer = true;
        } else if (page.enter && mine) {
            finish();
        }
    }

    // The shape in progress.
    if (g.state == CommentGesture::kCollecting && g.page == page.page && !g.points.empty()) {
        CommentPreview preview;
        preview.tool = g.kind;
        for (const auto& p : g.points) preview.points.push_back(to_screen(page, p));
        if (is_clicked_shape(g.kind) && on_page) preview.pointer = in.pointer;
        preview.close_marker = (g.kind == kPolygon || g.kind == kCloud) && g.points.size() >= 3;
        const AnnotStyle style = comment_style_for(page.styles, g.kind);
        preview.colour = {style.colour.r, style.colour.g, style.colour.b};
        const float scale = page.map.screen_rect.width() / std::max(page.geometry.width, 1.0f);
        preview.width = std::max(1.0f, static_cast<float>(style.width) * scale);
        if (g.kind == kEraser) preview.width = static_cast<float>(kEraserWidth);
        out.preview = std::move(preview);
    }
    return out;
}

bool comment_from_selection(CommentTools& tools, view::DocView& view,
                            const std::vector<view::ViewPage>& pages, std::uint8_t tool,
                            std::span<const CommentStyle> styles, const std::string& author) {
    using namespace comment_tool;
    if (!view.text_selection || view.text_selection->page >= pages.size()) return false;
    const std::uint64_t page = view.text_selection->page;
    auto quads = selection_quads(view, page, pages[page]);
    if (quads.empty()) return false;
    view.text_selection.reset();
    if (tool == kReplace || tool == kNote) {
        CommentDraft draft;
        draft.kind = tool == kReplace ? ComposerKind::ReplacementText : ComposerKind::StickyNote;
        draft.page = page;
        const auto& q = quads.back();
        draft.place = {std::max(q[2], q[6]), std::max(q[1], q[3])};
        if (tool == kReplace) draft.quads = std::move(quads);
        open_composer(tools, view, std::move(draft));
        return true;
    }
    view.pending_edit = markup_edit(page, tool, std::move(quads), styles, author);
    return true;
}

void comment_markup_step(CommentTools& tools, view::DocView& view, const CommentPageInput& page,
                         const PagePointer& in) {
    using namespace comment_tool;
    if (!page.allowed || !is_markup_tool(page.tool) || tools.wait_for_release) return;
    if (!in.drag_stopped && !in.toolkit_double_click) return;
    auto quads = selection_quads(view, page.page, page.geometry);
    if (quads.empty()) return;
    view.text_selection.reset();
    if (page.tool == kReplace) {
        CommentDraft draft;
        draft.kind = ComposerKind::ReplacementText;
        draft.page = page.page;
        const auto& q = quads.back();
        draft.place = {std::max(q[2], q[6]), std::max(q[1], q[3])};
        draft.quads = std::move(quads);
        open_composer(tools, view, std::move(draft));
        return;
    }
    static const std::string kNoAuthor;
    view.pending_edit = markup_edit(page.page, page.tool, std::move(quads), page.styles,
                                    page.author ? *page.author : kNoAuthor);
}

}  // namespace desktop_ui::page_tools

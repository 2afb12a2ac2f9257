#include "desktop-ui/canvas/comment_create.h"

#include <gtest/gtest.h>

#include "engine/comment_edit_data.h"

namespace desktop_ui::page_tools {
namespace {

namespace k = kv::annot::kinds;
namespace tool = comment_tool;

// A letter page at 1:1 from (100, 50): screen (x, y) is PDF (x - 100, 842 - y).
CommentPageInput letter_page(std::uint8_t t) {
    CommentPageInput page;
    page.page = 2;
    page.map = {{100, 50, 712, 842}, 612, 792, 0};
    page.tool = t;
    page.allowed = true;
    return page;
}

PagePointer at(Point p) {
    PagePointer in;
    in.pointer = p;
    in.press_origin = p;
    return in;
}

PagePointer click(Point p) {
    PagePointer in = at(p);
    in.clicked = true;
    in.drag_stopped = true;
    return in;
}

// Press at `from`, drag through `through`, release at the last point.
void drag(CommentTools& tools, view::DocView& view, const CommentPageInput& page, Point from,
          std::vector<Point> through) {
    PagePointer in = at(from);
    in.primary_pressed = true;
    comment_page_step(tools, view, page, in);
    for (std::size_t i = 0; i < through.size(); ++i) {
        PagePointer move{through[i], from};
        move.dragging = true;
        move.drag_started = i == 0;
        move.drag_stopped = i + 1 == through.size();
        if (move.drag_stopped) move.dragging = false;
        comment_page_step(tools, view, page, move);
    }
}

const kv::annot::NewAnnotation& request_of(const view::DocView& view) {
    return *view.pending_edit->annotation->request;
}

TEST(CommentCreate, RectangleDragMakesOneAddCommentEditWithTheSavedStyle) {
    CommentTools tools;
    view::DocView view;
    view.selected_comment = view::SelectedComment{2, 4};
    auto page = letter_page(tool::kRectangle);
    const std::string author = "Ann";
    page.author = &author;
    const std::vector<CommentStyle> styles{
        {"comment.square", {0.1, 0.2, 0.3}, 0.5, 3.0, CommentColor{1, 1, 1}}};
    page.styles = styles;
    // Released beyond the page's right edge: clamped to it.
    drag(tools, view, page, {200, 142}, {{300, 200}, {900, 242}});
    ASSERT_TRUE(view.pending_edit);
    EXPECT_EQ(view.pending_edit->kind, kv::engine::EditKind::AddComment);
    EXPECT_EQ(view.pending_edit->comment.kind, 2);
    const auto& r = request_of(view);
    EXPECT_EQ(r.page, 2u);
    EXPECT_EQ(r.author, "Ann");
    EXPECT_EQ(r.contents, "");
    EXPECT_EQ(r.style.colour, (kv::annot::Rgb{0.1, 0.2, 0.3}));
    EXPECT_DOUBLE_EQ(r.style.opacity, 0.5);
    EXPECT_DOUBLE_EQ(r.style.width, 3.0);
    ASSERT_TRUE(r.style.fill);
    const auto& rect = std::get<k::Rectangle>(r.kind).rect;
    EXPECT_NEAR(rect.a.x, 100, 1e-3);
    EXPECT_NEAR(rect.a.y, 700, 1e-3);
    EXPECT_NEAR(rect.b.x, 612, 1e-3);
    EXPECT_NEAR(rect.b.y, 600, 1e-3);
    EXPECT_FALSE(view.selected_comment) << "starting a shape clears the comment selection";
    EXPECT_EQ(tools.gesture.state, CommentGesture::kNone);
}

TEST(CommentCreate, ShapeGeometryLimits) {
    using P = std::vector<PdfPoint>;
    // A rectangle 1.5 points high is nothing, whatever its width.
    EXPECT_FALSE(comment_geometry(tool::kRectangle, P{{0, 0}, {300, 1.5}}));
    EXPECT_FALSE(comment_geometry(tool::kOval, P{{0, 0}, {1.9, 50}}));
    EXPECT_TRUE(comment_geometry(tool::kOval, P{{0, 0}, {2, 2}}));
    // A line of 2.0 points is made; 1.99 is not.
    EXPECT_TRUE(comment_geometry(tool::kLine, P{{0, 0}, {2, 0}}));
    EXPECT_FALSE(comment_geometry(tool::kLine, P{{0, 0}, {1.99, 0}}));
    const auto arrow = comment_geometry(tool::kArrow, P{{0, 0}, {10, 0}});
    ASSERT_TRUE(arrow);
    EXPECT_EQ(std::get<k::Line>(*arrow).end, kv::annot::LineEnding::OpenArrow);
    EXPECT_EQ(std::get<k::Line>(*arrow).start, kv::annot::LineEnding::None);
    // Polygons need three vertices, connected lines two.
    EXPECT_FALSE(comment_geometry(tool::kPolygon, P{{0, 0}, {10, 0}}));
    EXPECT_TRUE(comment_geometry(tool::kPolyline, P{{0, 0}, {10, 0}}));
    const auto cloud = comment_geometry(tool::kCloud, P{{0, 0}, {10, 0}, {5, 5}});
    ASSERT_TRUE(cloud);
    EXPECT_TRUE(std::get<k::Polygon>(*cloud).cloud);
    // One point of the pen is a dot.
    const auto dot = comment_geometry(tool::kDrawing, P{{4, 4}});
    ASSERT_TRUE(dot);
    EXPECT_EQ(std::get<k::Pencil>(*dot).strokes.at(0).size(), 1u);
}

TEST(CommentCreate, DefaultStylesAndLooks) {
    // Without saved styles every tool is yellow, width 1.
    const auto s = comment_style_for({}, tool::kUnderline);
    EXPECT_EQ(s.colour, (kv::annot::Rgb{1.0, 0.82, 0.0}));
    EXPECT_DOUBLE_EQ(s.width, 1.0);
    EXPECT_FALSE(s.fill);
    // The default look by kind.
    struct Case {
        kv::annot::NewAnnotationKind kind;
        kv::annot::Rgb colour;
        double width;
    };
    const Case cases[] = {
        {k::TextMarkup{kv::annot::MarkupKind::StrikeOut, {}}, {0.89, 0.13, 0.13}, 1.0},
        {k::Pencil{}, {0.0, 0.4, 0.87}, 2.0},
        {k::Typewriter{}, {0, 0, 0}, 0.0},
        {k::Stamp{21, {}, {}}, {0.1, 0.3, 0.7}, 2.0},
        {k::Stamp{40, {}, {}}, {0.1, 0.3, 0.7}, 2.0},
        {k::Stamp{13, {}, {}}, {0.85, 0.35, 0.05}, 2.0},
        {k::Caret{}, {0.0, 0.47, 0.84}, 1.0},
    };
    for (const auto& c : cases) {
        const auto style = default_annotation_style(c.kind);
        EXPECT_EQ(style.colour, c.colour) << c.kind.index();
        EXPECT_DOUBLE_EQ(style.width, c.width) << c.kind.index();
    }
    const auto redaction = default_annotation_style(k::Redaction{});
    EXPECT_EQ(redaction.fill, (kv::annot::Rgb{0, 0, 0}));
    const auto edit =
        new_annotation_edit(1, k::Line{{}, kv::annot::LineEnding::OpenArrow, {}, {}}, "x", "Bo");
    EXPECT_EQ(edit.comment.kind, 4);
    EXPECT_EQ(edit.comment.end_ending, 4) << "the undo label tells an arrow by its ending";
}

TEST(CommentCreate, ClickedShapesCloseNearTheFirstVertexAndIgnoreTinySteps) {
    CommentTools tools;
    view::DocView view;
    auto page = letter_page(tool::kCloud);
    for (Point p : {Point{200, 200}, Point{300, 200}, Point{300, 300}})
        comment_page_step(tools, view, page, click(p));
    // 1.9 px from the last vertex adds nothing.
    comment_page_step(tools, view, page, click({301.9f, 300}));
    EXPECT_EQ(tools.gesture.points.size(), 3u);
    EXPECT_FALSE(view.pending_edit);
    // 5.9 px from the first closes the cloud without adding the click.
    comment_page_step(tools, view, page, click({205.9f, 200}));
    ASSERT_TRUE(view.pending_edit);
    const auto& polygon = std::get<k::Polygon>(request_of(view).kind);
    EXPECT_TRUE(polygon.cloud);
    EXPECT_EQ(polygon.points.size(), 3u);

    // With two vertices the same click near the first adds a vertex.
    CommentTools two;
    view::DocView other;
    comment_page_step(two, other, page, click({200, 200}));
    comment_page_step(two, other, page, click({300, 200}));
    comment_page_step(two, other, page, click({205.9f, 200}));
    EXPECT_EQ(two.gesture.points.size(), 3u);
    EXPECT_FALSE(other.pending_edit);
}

TEST(CommentCreate, EnterFinishesConnectedLinesButNotATwoPointPolygon) {
    for (const auto& [t, made] : {std::pair{tool::kPolyline, true}, {tool::kPolygon, false}}) {
        CommentTools tools;
        view::DocView view;
        auto page = letter_page(t);
        comment_page_step(tools, view, page, click({200, 200}));
        comment_page_step(tools, view, page, click({300, 200}));
        page.enter = true;
        comment_page_step(tools, view, page, at({320, 320}));
        EXPECT_EQ(view.pending_edit.has_value(), made) << int(t);
        EXPECT_EQ(tools.gesture.state, CommentGesture::kNone);
    }
}

TEST(CommentCreate, DrawingKeepsPointsOneAndAHalfPixelsApartAndEscapeDropsIt) {
    CommentTools tools;
    view::DocView view;
    auto page = letter_page(tool::kDrawing);
    PagePointer in = at({200, 200});
    comment_page_step(tools, view, page, in);
    PagePointer move{Point{201.4f, 200}, Point{200, 200}};
    move.drag_started = move.dragging = true;
    comment_page_step(tools, view, page, move);
    EXPECT_EQ(tools.gesture.points.size(), 1u);
    move.drag_started = false;
    move.pointer = Point{201.5f, 200};
    comment_page_step(tools, view, page, move);
    EXPECT_EQ(tools.gesture.points.size(), 2u);
    page.escape = true;
    comment_page_step(tools, view, page, move);
    EXPECT_EQ(tools.gesture.state, CommentGesture::kNone);
    EXPECT_TRUE(tools.wait_for_release);
    page.escape = false;
    move.dragging = false;
    move.drag_stopped = true;
    comment_page_step(tools, view, page, move);
    EXPECT_FALSE(view.pending_edit) << "the dropped drawing makes nothing on release";
}

TEST(CommentCreate, ClickToolsOpenTheComposerAndPostingMakesTheEdit) {
    CommentTools tools;
    view::DocView view;
    auto page = letter_page(tool::kNote);
    comment_page_step(tools, view, page, click({150, 142}));
    ASSERT_TRUE(tools.draft);
    EXPECT_EQ(tools.draft->kind, ComposerKind::StickyNote);
    EXPECT_NEAR(tools.draft->place[0], 50, 1e-3);
    EXPECT_NEAR(tools.draft->place[1], 700, 1e-3);
    EXPECT_FALSE(view.pending_edit);
    // Blank text posts nothing; text makes a note with it.
    tools.draft->text = " \n ";
    EXPECT_FALSE(composer_edit(*tools.draft, {}, "Ann"));
    tools.draft->text = "Check this";
    const auto edit = composer_edit(*tools.draft, {}, "Ann");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->annotation->request->contents, "Check this");
    EXPECT_TRUE(std::holds_alternative<k::StickyNote>(edit->annotation->request->kind));

    // A callout dragged 7.9 points opens nothing; 8.1 points opens its composer.
    for (const auto& [length, opens] : {std::pair{7.9f, false}, {8.1f, true}}) {
        CommentTools callout;
        view::DocView v;
        drag(callout, v, letter_page(tool::kCallout), {200, 200}, {{200 + length, 200}});
        EXPECT_EQ(callout.draft.has_value(), opens) << length;
    }
    // The attachment tool leaves its point for the file picker.
    CommentTools attach;
    comment_page_step(attach, view, letter_page(tool::kAttach), click({110, 832}));
    ASSERT_TRUE(attach.attachment);
    EXPECT_NEAR(attach.attachment->at[0], 10, 1e-3);
    EXPECT_NEAR(attach.attachment->at[1], 10, 1e-3);
}

TEST(CommentCreate, TextBoxSize) {
    // An empty text at 12 points: 40 wide, 12 * 1.2 + 6 high, hanging from the anchor.
    const auto r = free_text_box_size({100, 500}, "", 12);
    EXPECT_DOUBLE_EQ(r[0], 100);
    EXPECT_DOUBLE_EQ(r[2], 140);
    EXPECT_DOUBLE_EQ(r[3], 500);
    EXPECT_NEAR(r[1], 500 - 20.4, 1e-9);
    // A long line is capped at 300 points and wraps onto more lines.
    const auto wide = free_text_box_size({0, 0}, std::string(200, 'w'), 12);
    EXPECT_DOUBLE_EQ(wide[2], 300);
    EXPECT_GT(-wide[1], 30);
}

TEST(CommentCreate, MarkupFromTheSelectionOfAnotherToolIsIgnored) {
    CommentTools tools;
    view::DocView view;
    auto page = letter_page(tool::kHighlight);
    PagePointer stop = at({200, 200});
    stop.drag_stopped = true;
    comment_markup_step(tools, view, page, stop);
    EXPECT_FALSE(view.pending_edit) << "no selection, nothing to mark";
    const auto edit =
        markup_edit(0, tool::kSquiggly, {view::Quad{0, 10, 5, 10, 0, 0, 5, 0}}, {}, "Ann");
    EXPECT_EQ(edit.comment.kind, 1);
    EXPECT_EQ(edit.comment.sub_kind, 3);
    EXPECT_EQ(std::get<k::TextMarkup>(edit.annotation->request->kind).quads.size(), 1u);
}

}  // namespace
}  // namespace desktop_ui::page_tools

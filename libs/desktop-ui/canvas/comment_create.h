#pragma once
// Turning pointer input on one page into a new comment: clicks and drags of
// the comment tools become one add-comment edit in the view's pending edit,
// or open the composer for the comments that carry text. Also the builders of
// add-comment edits with the default look of each kind or a saved style.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "annot/new_comment.h"
#include "desktop-ui/canvas/select_input.h"
#include "desktop-ui/canvas/select_mapping.h"
#include "desktop-ui/settings_record.h"
#include "desktop-ui/view/doc_view.h"
#include "engine/document_edit.h"
#include "inspect/inspect_structure.h"

namespace desktop_ui::page_tools {

// The comment tools, numbered as the comment tool commands are.
namespace comment_tool {
inline constexpr std::uint8_t kNote = 0;
inline constexpr std::uint8_t kTextBox = 1;
inline constexpr std::uint8_t kHighlight = 2;
inline constexpr std::uint8_t kUnderline = 3;
inline constexpr std::uint8_t kStrikeout = 4;
inline constexpr std::uint8_t kSquiggly = 5;
inline constexpr std::uint8_t kDrawing = 6;
inline constexpr std::uint8_t kLine = 7;
inline constexpr std::uint8_t kArrow = 8;
inline constexpr std::uint8_t kRectangle = 9;
inline constexpr std::uint8_t kOval = 10;
inline constexpr std::uint8_t kPolygon = 11;
inline constexpr std::uint8_t kPolyline = 12;
inline constexpr std::uint8_t kCloud = 13;
inline constexpr std::uint8_t kCallout = 14;
inline constexpr std::uint8_t kCaret = 15;
inline constexpr std::uint8_t kReplace = 16;
inline constexpr std::uint8_t kAttach = 17;
inline constexpr std::uint8_t kEraser = 18;
}  // namespace comment_tool

// Geometry limits, points of the page unless named pixels.
inline constexpr double kMinShapePoints = 2.0;
inline constexpr double kMinCalloutPoints = 8.0;
inline constexpr double kDefaultCaretHeight = 8.0;
inline constexpr float kDrawStepPixels = 1.5f;
inline constexpr float kCloseShapePixels = 6.0f;
inline constexpr float kMinVertexPixels = 2.0f;
inline constexpr double kTextBoxFontSize = 12.0;
inline constexpr double kCalloutFontSize = 10.0;
inline constexpr double kEraserWidth = 12.0;

using PdfPoint = std::array<double, 2>;

// The shape being drawn on one page of a view.
struct CommentGesture {
    static constexpr std::uint8_t kNone = 255;
    static constexpr std::uint8_t kCollecting = 0;
    std::uint8_t state = kNone;
    std::uint8_t kind = 0;  // comment tool
    std::uint64_t page = 0;
    std::vector<PdfPoint> points;  // PDF points of the page
};

enum class ComposerKind : std::uint8_t {
    StickyNote = 0,
    TextBox = 1,
    Callout = 2,
    InsertedText = 3,
    ReplacementText = 4,
    EditComment = 5,
};

// The comment composer's draft: opened by the tools, edited and posted or
// cancelled by the document view.
struct CommentDraft {
    ComposerKind kind = ComposerKind::StickyNote;
    std::uint64_t page = 0;
    PdfPoint place{0, 0};   // note point, box corner, caret point
    PdfPoint anchor{0, 0};  // callout: where its line starts
    double caret_height = kDefaultCaretHeight;
    std::vector<view::Quad> quads;  // replacement text: the marked text
    std::uint64_t annotation = 0;   // edit comment: the comment's position on its page
    std::string text;
    bool focus_request = true;
};

// Where the file attachment tool was clicked; the document view asks for the file.
struct PendingAttachment {
    std::uint64_t page = 0;
    PdfPoint at{0, 0};
};

// What the comment tools of one view keep between frames.
struct CommentTools {
    CommentGesture gesture;
    std::optional<CommentDraft> draft;
    std::optional<PendingAttachment> attachment;
    // Escape dropped a gesture: nothing starts until every button is up.
    bool wait_for_release = false;
    // The release after a double-click that finished a shape is no new click.
    bool ignore_next_click = false;
};

// Colour, opacity, width and fill of a tool: the saved style or the defaults.
kv::annot::AnnotStyle comment_style_for(std::span<const CommentStyle> styles, std::uint8_t tool);

// The default look of a new comment by its kind.
kv::annot::AnnotStyle default_annotation_style(const kv::annot::NewAnnotationKind& kind);

// The add-comment edit of a new comment on a page.
kv::engine::DocumentEdit add_comment_edit(std::uint64_t page, kv::annot::NewAnnotationKind kind,
                                          const kv::annot::AnnotStyle& style, std::string contents,
                                          const std::string& author);
// The same with the kind's default look.
kv::engine::DocumentEdit new_annotation_edit(std::uint64_t page, kv::annot::NewAnnotationKind kind,
                                             std::string contents, const std::string& author);

// The shape a finished gesture of a drawing tool makes, or none when it is
// too small or has too few points.
std::optional<kv::annot::NewAnnotationKind> comment_geometry(std::uint8_t tool,
                                                             std::span<const PdfPoint> points);

// The rectangle (x0, y0, x1, y1) of a text box hanging from its top-left corner.
std::array<double, 4> free_text_box_size(PdfPoint anchor, std::string_view text, double font_size);

// The edit a posted composer makes; none when the text is blank (except when
// editing an existing comment, whose text may be emptied).
std::optional<kv::engine::DocumentEdit> composer_edit(const CommentDraft& draft,
                                                      std::span<const CommentStyle> styles,
                                                      const std::string& author);

// The composer's titles and hints (English; translated when drawn).
std::string_view composer_title(ComposerKind kind);
std::string_view composer_hint(ComposerKind kind);
// Whether Post is enabled for the typed text.
bool composer_can_post(const CommentDraft& draft);

// What the user did with the composer this frame: Post turns the draft into
// the view's pending edit and closes it, Cancel closes it.
void finish_composer(CommentTools& tools, view::DocView& view, bool post, bool cancel,
                     std::span<const CommentStyle> styles, const std::string& author);

// A text markup (highlight, underline, strike-out, squiggly) over quadrilaterals.
kv::engine::DocumentEdit markup_edit(std::uint64_t page, std::uint8_t tool,
                                     std::vector<view::Quad> quads,
                                     std::span<const CommentStyle> styles,
                                     const std::string& author);

// The comment tool as one page sees it this frame.
struct CommentPageInput {
    std::uint64_t page = 0;
    PageMapping map;
    view::ViewPage geometry;
    const kv::render::PageText* text = nullptr;  // null: not cached
    std::uint8_t tool = 0;
    bool allowed = false;  // annotating is allowed and the comment tool is active
    bool pointer_taken = false;
    bool escape = false;
    bool enter = false;
    std::span<const CommentStyle> styles;
    const std::string* author = nullptr;
    // The document's comments (the eraser looks for drawings among them).
    std::span<const kv::render::CommentEntry> comments;
};

enum class CommentCursor : std::uint8_t { Unchanged, Crosshair, TextBeam };

// A shape in progress, in screen points, for drawing.
struct CommentPreview {
    std::uint8_t tool = 0;
    std::vector<Point> points;
    std::optional<Point> pointer;  // clicked shapes follow the pointer
    bool close_marker = false;     // a ring on the first vertex of a closable shape
    std::array<double, 3> colour{1.0, 0.82, 0.0};
    float width = 1;  // pixels
};

struct CommentStepResult {
    CommentCursor cursor = CommentCursor::Unchanged;
    bool took_pointer = false;
    std::optional<CommentPreview> preview;
};

// Runs the shape and click tools on one page before text selection.
CommentStepResult comment_page_step(CommentTools& tools, view::DocView& view,
                                    const CommentPageInput& page, const PagePointer& input);

// After text selection: a finished selection with a markup or replace tool
// becomes a markup edit or the replacement composer.
void comment_markup_step(CommentTools& tools, view::DocView& view, const CommentPageInput& page,
                         const PagePointer& input);

// The text-selection action bar's comment actions: highlight, underline and
// strike-out become a markup edit; replace text and add comment open the
// composer at the end of the selection. The selection is cleared. False when
// the selection has nothing to mark.
bool comment_from_selection(CommentTools& tools, view::DocView& view,
                            const std::vector<view::ViewPage>& pages, std::uint8_t tool,
                            std::span<const CommentStyle> styles, const std::string& author);

// The quadrilaterals of the view's text selection on this page in PDF user
// space (upper-left, upper-right, lower-left, lower-right); empty when the
// selection is elsewhere or empty.
std::vector<view::Quad> selection_quads(const view::DocView& view, std::uint64_t page,
                                        const view::ViewPage& geometry);

}  // namespace desktop_ui::page_tools

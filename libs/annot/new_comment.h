#pragma once

// The request to create one new comment of any of the 19 kinds, and the operation that
// validates it, builds its dictionary, stores it with its appearance and appends it to
// its page's /Annots.

#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <variant>
#include <vector>

#include "annot/annot_error.h"
#include "annot/appearance/form.h"
#include "annot/dict_readers.h"
#include "annot/line_endings.h"
#include "annot/note_icons.h"
#include "annot/page_annotations.h"
#include "annot/point_arrays.h"
#include "cos/document.h"

namespace kv::annot {

struct AnnotStyle {
    // Interior or background colour.
    std::optional<Rgb> fill;
    Rgb colour;
    double opacity = 1;
    // Border or line width in points.
    double width = 1;
};

// A rectangle as two opposite corners in any order.
struct Corners {
    Point a;
    Point b;
};

enum class MarkupKind : std::uint8_t { Highlight, Underline, StrikeOut, Squiggly };
enum class FillSignMarkKind : std::uint8_t { Check, Cross, Dot, Line };
enum class OverlayFont : std::uint8_t { Helv, TiRo, Cour };
enum class AttachmentIcon : std::uint8_t { PushPin, Paperclip, Graph, Tag };

// The kinds of new comment with their geometry and settings, in tag order.
namespace kinds {
struct StickyNote {
    NoteIcon icon = NoteIcon::Note;
    Point at;  // top-left corner of the icon
};
struct TextMarkup {
    MarkupKind markup = MarkupKind::Highlight;
    std::vector<Quad> quads;
};
struct Rectangle {
    Corners rect;
};
struct Oval {
    Corners rect;
};
struct Line {
    LineEnding start = LineEnding::None;
    LineEnding end = LineEnding::None;
    Point from;
    Point to;
};
struct Pencil {
    std::vector<Stroke> strokes;
};
struct TextBox {
    double font_size = 12;
    Corners rect;
};
struct Typewriter {
    double font_size = 12;
    Corners rect;
};
struct FillSignMark {
    FillSignMarkKind mark = FillSignMarkKind::Check;
    Corners rect;
};
struct DrawnSignature {
    std::vector<Stroke> strokes;
};
struct Stamp {
    std::size_t stamp = 0;  // standard stamp 0 to 21
    Corners rect;
    std::optional<std::string> by_line;
};
struct TypedSignature {
    Corners rect;
    std::vector<Stroke> outlines;  // points in 0..1 of the rectangle
};
struct PictureStamp {
    bool is_image = true;
    Corners rect;
    cos::ObjectId picture;  // already stored in the document
    double picture_width = 0;
    double picture_height = 0;
    std::string label;
};
struct Redaction {
    double font_size = 12;
    Rgb overlay_colour;
    std::uint8_t alignment = 0;  // 0 left, 1 centre, 2 right
    OverlayFont overlay_font = OverlayFont::Helv;
    bool repeat = false;
    std::vector<Quad> quads;
    std::string overlay_text;
};
struct Polygon {
    bool cloud = false;
    std::vector<Point> points;
};
struct PolyLine {
    LineEnding start = LineEnding::None;
    LineEnding end = LineEnding::None;
    std::vector<Point> points;
};
struct Callout {
    LineEnding ending = LineEnding::None;
    Point box_corner;
    Point opposite_corner;
    Point knee;
    Point tip;  // where the line ending touches
    double font_size = 12;
};
struct Caret {
    Corners rect;
};
struct FileAttachment {
    AttachmentIcon icon = AttachmentIcon::PushPin;
    Point at;  // top-left corner of the icon
    std::string file_name;
    std::vector<std::uint8_t> data;
};
}  // namespace kinds

using NewAnnotationKind =
    std::variant<kinds::StickyNote, kinds::TextMarkup, kinds::Rectangle, kinds::Oval, kinds::Line,
                 kinds::Pencil, kinds::TextBox, kinds::Typewriter, kinds::FillSignMark,
                 kinds::DrawnSignature, kinds::Stamp, kinds::TypedSignature, kinds::PictureStamp,
                 kinds::Redaction, kinds::Polygon, kinds::PolyLine, kinds::Callout, kinds::Caret,
                 kinds::FileAttachment>;

struct NewAnnotation {
    AnnotStyle style;
    std::string contents;
    std::string author;
    NewAnnotationKind kind;
    std::uint64_t page = 0;
};

// Coordinates at or beyond this magnitude are refused.
inline constexpr double kMaxCoordinate = 10'000'000;
// A sticky note's and an attachment's icon is this many points square.
inline constexpr double kIconSide = 20;

// The checks of a request in their order, and the rectangle (left, bottom, right, top)
// of the new comment; nothing is stored.
tl::expected<Box, AnnotError> validate_new_annotation(const NewAnnotation& request);

// Validates, builds, stores, draws and lists the comment; gives its position in the
// page's /Annots.
tl::expected<std::uint64_t, AnnotError> create_annotation(cos::Document& document,
                                                          const NewAnnotation& request,
                                                          const EditMeta& meta);

// The /Subtype and /Subj of a request's kind.
std::string_view new_annotation_subtype(const NewAnnotationKind& kind);
std::string_view new_annotation_subject(const NewAnnotationKind& kind);

}  // namespace kv::annot

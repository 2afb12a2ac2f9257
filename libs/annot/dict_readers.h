#pragma once

// Small readers of annotation dictionaries shared by the comment operations and the
// appearance writers. Each takes the first entry with its key and falls back to
// "nothing" instead of failing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.h"
#include "cos/object.h"

namespace kv::annot {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
using Stroke = std::vector<Point>;

// Smallest box, as (x1, y1, x2, y2), holding every point of every stroke.
struct Box {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// The numbers of a direct Array whose elements are all numbers (possibly none); none for
// an absent key, another kind (a Reference is not followed) or a non-number element.
std::optional<std::vector<double>> read_number_array(const cos::Dictionary& dict,
                                                     std::string_view key);

// A copy of an Array's elements; none for any other kind.
std::optional<cos::Array> array_elements(const cos::Object& object);

// The text of the entry, loaded through a Reference: a String decoded as a text string or
// a Name's bytes as lossy UTF-8, trimmed of NULs and then white space. Empty, absent or of
// another kind: none.
std::optional<std::string> entry_text(const cos::Dictionary& dict, const cos::Document& document,
                                      std::string_view key);

// One float per element of the entry's Array (entry and elements followed through
// References; non-numbers are 0); an empty list when the entry is not an Array.
std::vector<float> entry_floats(const cos::Dictionary& dict, std::string_view key,
                                const cos::Document& document);

std::optional<Box> points_bounding_box(const std::vector<Stroke>& strokes);

// "x1 y1 x2 y2 x3 y3 c\n".
std::string curve_operator_text(double x1, double y1, double x2, double y2, double x3, double y3);

// << /Type /Font /Subtype /Type1 /BaseFont /<name> /Encoding /WinAnsiEncoding >>
cos::Dictionary standard_font_dictionary(std::string_view base_font);

// Trailing CRs dropped, & < > " escaped, wrapped as <p dir="ltr">...</p>.
std::string rich_text_paragraph(std::string_view text);

// NUL characters, then white space, trimmed from both ends.
std::string trim_comment_text(std::string_view text);

}  // namespace kv::annot

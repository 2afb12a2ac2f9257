#pragma once

// Builders and readers of comment dictionaries shared by the creation and edit
// operations: the common keys of a new comment, colour and number arrays, line endings,
// point lists and the free-text rich-text entries.

#include <optional>
#include <string_view>
#include <vector>

#include "annot/appearance/form.h"
#include "annot/dict_readers.h"
#include "annot/line_endings.h"
#include "annot/page_annotations.h"
#include "cos/object.h"

namespace kv::annot {

// A new comment's common keys, in this order: Type, Subtype, Rect (four Reals as given),
// Contents (always), T (non-empty author), M and CreationDate (with a date), NM (non-empty
// unique name), P, F 4.
cos::Dictionary new_annotation_dictionary(std::string_view subtype, double x1, double y1, double x2,
                                          double y2, cos::ObjectId page, std::string_view contents,
                                          std::string_view author, const EditMeta& meta);

// One Real per value, in order.
cos::Object real_array(const std::vector<double>& values);

// Three Reals, each clamped to 0..1 (a component that is not a number becomes 0).
cos::Object colour_array(const Rgb& colour);

// A component clamped to 0..1; not-a-number becomes 0 so no non-number is ever written.
double clamp_unit(double value);

// The endings of a comment: [start, end] of a Line or PolyLine ([None, None] without
// /LE), the one ending of a FreeText callout (one with /CL); none otherwise or when /LE
// is unreadable.
std::optional<std::vector<LineEnding>> read_line_endings(const cos::Dictionary& dict);

// Two Names, start first.
cos::Object line_endings_array(LineEnding start, LineEnding end);

// The numbers of a direct Array (non-numbers skipped) as points: none unless there are at
// least four numbers, an even count, all finite.
std::optional<std::vector<Point>> point_list(const cos::Dictionary& dict, std::string_view key);

// The numbers among the objects, in order.
std::vector<double> numbers_of(const std::vector<cos::Object>& objects);

// /DS and /RC of a FreeText rewritten from its /Contents, /DA and /Q.
void refresh_free_text_style(cos::Dictionary& dict);

}  // namespace kv::annot

#pragma once

// The builders of the drawn (non-text) kinds, called by the appearance generator's
// dispatch. Each appends to the context's content, or makes the form itself, or declines.

#include <optional>
#include <vector>

#include "annot/appearance/generator.h"

namespace kv::annot {

KindOutcome text_markup_appearance(AppearanceContext& context);
KindOutcome line_appearance(AppearanceContext& context);
KindOutcome square_circle_appearance(AppearanceContext& context);
KindOutcome polygon_appearance(AppearanceContext& context);
KindOutcome ink_appearance(AppearanceContext& context);
KindOutcome note_appearance(AppearanceContext& context);
KindOutcome attachment_appearance(AppearanceContext& context);
KindOutcome caret_appearance(AppearanceContext& context);
KindOutcome redaction_appearance(AppearanceContext& context);

// The label of a measuring Line, Polygon or PolyLine, drawn over its shape.
void add_measurement_label(AppearanceContext& context);

// The numbers of /QuadPoints: a non-empty multiple of eight, all finite; else none.
std::optional<std::vector<double>> read_quad_points(const cos::Dictionary& dict);

// Longest measurement label, in characters.
inline constexpr std::size_t kMaxMeasureLabelChars = 256;

}  // namespace kv::annot

#pragma once

// The builders of the text-bearing kinds that the appearance generator dispatches to:
// free text (text boxes, typewriter text, callouts) and stamps (standard, picture,
// outline and fill-and-sign marks).

#include "annot/appearance/generator.h"

namespace kv::annot {

// Draws a FreeText comment and makes its form (box: the rectangle).
KindOutcome free_text_appearance(AppearanceContext& context);

// Draws a Stamp comment: outline, picture and standard stamps make their own form; the
// fill-and-sign marks only append to the content and leave the form to the frame.
KindOutcome stamp_appearance(AppearanceContext& context);

}  // namespace kv::annot

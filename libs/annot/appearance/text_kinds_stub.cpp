#include "annot/appearance/text_kinds.h"

// Placeholders until the text kinds are drawn: these kinds are declined, so comments of
// them keep whatever appearance they have.

namespace kv::annot {

KindOutcome free_text_appearance(AppearanceContext&) {
    return KindOutcome::declined();
}

KindOutcome stamp_appearance(AppearanceContext&) {
    return KindOutcome::declined();
}

}  // namespace kv::annot

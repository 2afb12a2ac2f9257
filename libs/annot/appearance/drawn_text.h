#pragma once
// The texts that generated appearances draw with the standard fonts (a text box's text, a
// measurement label, a standard stamp's "By" line, a redaction's overlay text) and the
// first character in them that the appearance fonts cannot draw.

#include <optional>
#include <string>

#include "cos/object.h"

namespace kv::annot {

struct UndrawableChar {
    std::string field_description;  // where the text is, e.g. "the measurement label"
    char32_t character = 0;
};

// Reads the comment's drawn text field (direct strings only) and reports its first
// character that cannot be drawn; nothing when there is none or the kind draws no text.
std::optional<UndrawableChar> find_undrawable_char(const cos::Dictionary& annotation);

}  // namespace kv::annot

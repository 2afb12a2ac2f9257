#pragma once
// Small shared conversions: the edit that saves changed structure-tag
// attributes, and the labels of the four lock levels.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/document_edit.h"

namespace desktop_ui {

// A structure element's attributes as the tag panel edits them: 0 the tag
// type (always present), then title, actual text, alternate text, language.
struct TagAttributes {
    std::uint32_t object = 0;
    std::uint16_t generation = 0;
    std::array<std::optional<std::string>, 5> values;
};

// One set-attribute edit per changed attribute, grouped under "Change tag
// properties" when there are several; none when nothing changed. An emptied
// attribute is removed, but only when it was set.
std::optional<kv::engine::DocumentEdit> tag_properties_edit(const TagAttributes& start,
                                                            const TagAttributes& edited);

// "All", "Included", "Limited", "Locked" (English; translated by the caller).
std::string_view lock_level_label_english(std::uint8_t level);

}  // namespace desktop_ui

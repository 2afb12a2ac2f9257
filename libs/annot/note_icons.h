#pragma once

// The icons a sticky note (Text comment) can show, by their /Name.

#include <cstdint>
#include <optional>
#include <string_view>

#include "cos/object.h"

namespace kv::annot {

enum class NoteIcon : std::uint8_t { Comment, Note, Help, Insert, Key, NewParagraph, Paragraph };

inline constexpr std::size_t kNoteIconCount = 7;

// The icon whose name is exactly these bytes; none otherwise.
std::optional<NoteIcon> parse_note_icon(std::string_view name);
std::string_view note_icon_name(NoteIcon icon);
// The first /Name entry parsed; Note when missing, not a Name or unknown.
NoteIcon note_icon(const cos::Dictionary& dict);

}  // namespace kv::annot

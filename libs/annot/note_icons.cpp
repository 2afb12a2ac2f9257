#include "annot/note_icons.h"

#include <array>

namespace kv::annot {

namespace {

constexpr std::array<std::string_view, kNoteIconCount> kNames = {
    "Comment", "Note", "Help", "Insert", "Key", "NewParagraph", "Paragraph"};

}  // namespace

std::optional<NoteIcon> parse_note_icon(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<NoteIcon>(i);
    }
    return std::nullopt;
}

std::string_view note_icon_name(NoteIcon icon) {
    return kNames[static_cast<std::size_t>(icon)];
}

NoteIcon note_icon(const cos::Dictionary& dict) {
    const auto name = dict.get_name("Name");
    if (!name) return NoteIcon::Note;
    return parse_note_icon(*name).value_or(NoteIcon::Note);
}

}  // namespace kv::annot

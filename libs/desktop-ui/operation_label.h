#pragma once
// Translating operation labels that carry a variable part ("Fill in " + a
// field name, "Undo " + an operation), and small text helpers around the
// names the user sees.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace desktop_ui {

class Translator;

// An undo entry as the document engine names it.
struct UndoEntry {
    std::string label;  // English
    std::optional<std::string> name;
};

// The label with its first "{...}" replaced by the entry's name, when the
// entry has a name and the label has such a placeholder.
std::string fill_undo_name(const UndoEntry& entry, std::string_view label);

std::string translate_operation_label(const Translator& translator, std::string_view label);
std::string undo_redo_label(const Translator& translator, std::string_view label);
std::string undo_label_text(const Translator& translator, const UndoEntry& entry);
std::string lowercase_unless_german(const Translator& translator, std::string_view text);

// The same, in the calling thread's current locale.
std::string translate_operation_label(std::string_view label);
std::string undo_redo_label(std::string_view label);
std::string undo_label_text(const UndoEntry& entry);
std::string lowercase_unless_german(std::string_view text);

struct NamedFile {
    std::string name;                                         // the display name
    tl::expected<std::vector<uint8_t>, std::string> content;  // bytes, or the read error's text
};

// Reads a picked file with the name to show for it.
NamedFile read_named_file(const std::filesystem::path& path);

// Longest stem kept for an output file name, in bytes.
inline constexpr size_t kSafeStemMaxBytes = 200;

// A text usable as the stem of an output file name; may be empty (callers
// then use "document").
std::string safe_file_stem(std::string_view name);

}  // namespace desktop_ui

#pragma once
// Lists that dialogs and views build from larger tables: the keyboard
// shortcuts, the document information edits of the properties window, the
// fields a form action names, the OCR languages offered, a comment's review
// history and the edits that move form field widgets. Each keeps source order
// and cannot fail.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/document_edit.h"

namespace desktop_ui {

class Translator;
struct CommandSpec;

// (shortcut text, translated label without trailing "…") of every command
// that has a shortcut, in table order.
std::vector<std::pair<std::string, std::string>> command_shortcut_rows(
    std::span<const CommandSpec> table, const Translator& tr);

inline constexpr std::array<std::string_view, 4> kDocumentInfoKeys{"Title", "Author", "Subject",
                                                                   "Keywords"};

// The current text of an information entry; none when missing, not a text,
// or no document is loaded.
using InfoLookup = std::function<std::optional<std::string>(std::string_view key)>;

// One edit per key whose text changes other than by surrounding white
// space; the edit carries the new text as typed.
std::vector<kv::engine::DocumentEdit> document_info_edits(
    const std::array<std::string, 4>& new_texts, const InfoLookup& current);

struct FieldWidgets {
    std::string full_name;
    std::vector<std::array<double, 4>> widget_rects;  // x0, y0, x1, y1
};

// Full names of the fields that a listed name names or contains ("a" takes
// "a" and "a.b", not "ab"); nothing for an empty list.
std::vector<std::string> fields_in_name_list(std::span<const FieldWidgets> fields,
                                             std::span<const std::string> names);

enum class OcrQuality : std::uint8_t { Fast, Best, Other };

struct OcrLanguageRecord {
    std::string code;
    std::string name;
    std::string native_name;
    bool flag = false;
    OcrQuality quality = OcrQuality::Other;
};

// Languages offered for `chosen` quality; "osd" never; other-quality data
// only when `keep_other`.
std::vector<std::tuple<std::string, std::string, std::string, bool>> ocr_language_choices(
    std::span<const OcrLanguageRecord> records, OcrQuality chosen, bool keep_other);

// A comment row as the review history reads it.
struct ReplyRow {
    std::optional<std::string> name;
    std::optional<std::string> in_reply_to;
    std::optional<std::string> state;
    std::optional<std::string> author;
    std::optional<std::string> modified;
};

// (state, author, date) of the replies to `shown_name` that set a review
// state, oldest first; nothing when the comment has no name.
std::vector<std::tuple<std::string, std::string, std::string>> comment_replies(
    std::span<const ReplyRow> rows, const std::optional<std::string>& shown_name);

struct PlacedWidgetRect {
    std::optional<std::string> field;
    std::size_t widget = 0;
    std::array<double, 4> rect{0, 0, 0, 0};
};

// Differences up to this many points are not a move.
inline constexpr double kWidgetRectTolerance = 1e-6;

// A field-properties edit for every placed rectangle that moves or resizes an
// existing widget: `name` the field, `target` the widget index, `rect` the
// new rectangle; nothing else changes.
std::vector<kv::engine::DocumentEdit> field_rect_edits(std::span<const PlacedWidgetRect> placed,
                                                       std::span<const FieldWidgets> fields);

}  // namespace desktop_ui

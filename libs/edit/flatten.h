#pragma once
// Flattening: the normal appearance of each chosen comment or form-field
// widget is drawn into the page content as a form XObject, and the annotation
// leaves the page (its pop-up and replies with it).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "edit/edit_error.h"

namespace kv::edit {

enum class CommentScope : std::uint8_t { NoComments = 0, AllComments = 1, FillAndSignOnly = 2 };

// Draws and removes the chosen annotations of the listed pages; returns how
// many appearances were drawn.
tl::expected<std::uint64_t, EditError> flatten_page_items(cos::Document& document,
                                                          std::span<const std::uint64_t> pages,
                                                          CommentScope comments,
                                                          bool include_fields);

// Whether flattening takes this annotation (hidden ones aside).
bool should_flatten(const cos::Document& document, const cos::Dictionary& annotation,
                    CommentScope comments, bool include_fields);

// The appearance stream flattening draws: /N itself, or the /AS state of /N.
std::optional<cos::ObjectId> normal_appearance(const cos::Document& document,
                                               const cos::Dictionary& annotation);

// All elements must be numbers; none otherwise.
std::optional<std::vector<double>> read_number_array(const cos::Document& document,
                                                     const cos::Object* value);

// How the refusal message shows a character.
std::string escape_for_message(char32_t ch);

// A fill-and-sign mark: text, check marks, signatures and initials placed by
// the fill-and-sign tools.
bool is_fill_sign_item(const cos::Document& document, const cos::Dictionary& annotation);

// A number of a drawing matrix: enough digits that small scales survive (a
// tiny scale must not round to 0 and make the drawing vanish).
std::string format_matrix_number(double value);

}  // namespace kv::edit

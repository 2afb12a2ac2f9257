#pragma once
// The comment list of an open document with display dates, the names under which the
// summary shows each kind of comment, and the comment summary as text and as a PDF.

#include <cstdint>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "engine/engine_error.h"
#include "engine/session.h"
#include "inspect/inspect_structure.h"

namespace kv::engine {

enum class SummaryOrder : std::uint8_t { Page = 0, Author = 1, Date = 2, Type = 3 };

// Replies below this depth are left out of a summary.
inline constexpr std::size_t kMaxSummaryReplyDepth = 64;

// Every comment of the document in reading order, each date in its display form.
std::vector<render::CommentEntry> read_comment_list(const cos::Document& document);

// "Sticky Note", "Pencil" ...; an unknown subtype as it is.
std::string_view subtype_display_name(std::string_view subtype);
// The intent first ("Cloud", "Callout", "Typewriter"), else the subtype's name.
std::string_view comment_display_name(const render::CommentEntry& comment);

// The replies to the comment named `name`, each indented by four blanks per level.
void write_comment_replies(std::string& out, const std::vector<render::CommentEntry>& comments,
                           std::string_view name, std::size_t depth);

// The plain-text summary of the comments, sorted as asked.
std::string comment_summary_text(std::string_view title,
                                 const std::vector<render::CommentEntry>& comments,
                                 SummaryOrder order);

// The summary of an open document's comments laid out as a new US Letter PDF.
tl::expected<SharedBytes, EngineError> create_comment_summary_document(DocumentSession& session,
                                                                       DocumentId id,
                                                                       SummaryOrder order);

// Plain text laid out on pages in 11-point Helvetica; characters Helvetica can't draw are
// written as [U+XXXX] after a note saying so. Gives the new document.
cos::Document text_to_pdf_lenient(std::string_view title, std::string_view text, double width,
                                  double height, double font_size);

}  // namespace kv::engine

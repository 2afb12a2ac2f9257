#pragma once
// Opening an earlier revision of an incrementally saved file as a new,
// unsaved document of the same session.

#include <cstdint>
#include <string>
#include <tl/expected.hpp>

#include "engine/session.h"

namespace kv::engine {

// Revisions count from 1 for the oldest. The answer is the new document's id
// or the text to show after "Couldn't open revision {n}: ".
tl::expected<DocumentId, std::string> open_revision(DocumentSession& session, DocumentId id,
                                                    std::uint64_t revision);

// "report.pdf" becomes "report (revision 2).pdf"; only exact trailing ".pdf"
// endings are removed (every one of them).
std::string revision_title(std::string title, std::uint64_t revision);

}  // namespace kv::engine

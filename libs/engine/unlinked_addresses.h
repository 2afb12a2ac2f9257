#pragma once
// Web and e-mail addresses in the page text of an open document that no link covers yet.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "annot/links/links.h"
#include "engine/session.h"

namespace kv::engine {

struct LinkCandidate {
    // One area per text line the address covers, in page space (x0, y0, x1, y1).
    std::vector<std::array<double, 4>> rects;
    std::uint64_t page = 0;
    // The link target ("http://..." or "mailto:...").
    std::string target;
};

// Pages in order and addresses in text order; an unknown document gives none.
std::vector<LinkCandidate> find_unlinked_web_addresses(DocumentSession& session, DocumentId id);
// The same for one open document, read as it is now.
std::vector<LinkCandidate> find_unlinked_web_addresses(const OpenDocument& open);

// The candidates as the addresses the create-links edit takes.
std::vector<annot::AddressLink> address_links(const std::vector<LinkCandidate>& candidates);

}  // namespace kv::engine

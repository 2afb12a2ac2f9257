#pragma once
// The universal search's hits in the active document: the query found in
// the page text extracted so far (nothing is extracted here), at most
// eight hits, each titled with its page and a snippet around it; cached
// until the query, the language, the document or a page's text changes.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/render_types.h"

namespace desktop_ui {
class Translator;
}

namespace desktop_ui::search {

inline constexpr size_t kMaxDocumentHits = 8;

struct DocumentHit {
    std::string title;  // "Page {label} · snippet"
    std::uint64_t document = 0;
    std::uint64_t page = 0;
    size_t start = 0, end = 0;  // character range in the page text
};

struct DocumentHitCache {
    std::uint64_t signature = 0;
    bool filled = false;
    std::vector<DocumentHit> hits;
};

// The characters [first, end) of a page's text with a line break before a
// character that starts a line and a blank before one that starts a word.
std::string page_text_to_string(const kv::render::PageText& page, size_t first, size_t end);

// The hits of `query` in the extracted pages of document `document`.
const std::vector<DocumentHit>& document_hits(
    DocumentHitCache& cache, std::uint64_t document,
    const std::unordered_map<std::uint64_t, kv::render::SharedPageText>& page_texts,
    std::string_view query, const Translator& tr);

// Whether the hit's page still holds its exact range for the query.
bool document_hit_still_valid(const DocumentHit& hit, const kv::render::PageText& page,
                              std::string_view query);

}  // namespace desktop_ui::search

#include "desktop-ui/search/document_hits.h"

#include <algorithm>

#include "desktop-ui/search/universal_search.h"
#include "desktop-ui/translate.h"
#include "render/text/text_search.h"

namespace desktop_ui::search {
namespace {

constexpr size_t kSnippetBefore = 24;
constexpr size_t kSnippetAfter = 32;

std::vector<kv::render::CharRange> matches(const kv::render::PageText& page, std::string_view query,
                                           size_t limit) {
    kv::render::SearchOptions options;
    options.max_matches = limit;
    return kv::render::find_text_matches(page, query, options);
}

}  // namespace

std::string page_text_to_string(const kv::render::PageText& page, size_t first, size_t end) {
    std::string out;
    end = std::min(end, page.chars.size());
    for (size_t i = first; i < end; ++i) {
        if (i > first) {
            const bool new_line =
                i < page.line_ids.size() && page.line_ids[i] != page.line_ids[i - 1];
            if (new_line) {
                out.push_back('\n');
            } else if (i < page.space_before.size() && page.space_before[i] != 0) {
                out.push_back(' ');
            }
        }
        out += page.chars[i].text;
    }
    return out;
}

const std::vector<DocumentHit>& document_hits(
    DocumentHitCache& cache, std::uint64_t document,
    const std::unordered_map<std::uint64_t, kv::render::SharedPageText>& page_texts,
    std::string_view query, const Translator& tr) {
    std::vector<std::uint64_t> pages;
    for (const auto& [index, text] : page_texts) {
        if (text) pages.push_back(index);
    }
    std::sort(pages.begin(), pages.end());
    Signature sig;
    sig.add(query);
    sig.add_byte(0xFF);
    sig.add(tr.locale().code);
    sig.add_byte(0xFF);
    sig.add_u64(document);
    for (auto index : pages) {
        sig.add_u64(index);
        sig.add_u64(reinterpret_cast<std::uintptr_t>(page_texts.at(index).get()));
    }
    if (cache.filled && cache.signature == sig.value()) return cache.hits;

    cache.hits.clear();
    for (auto index : pages) {
        if (cache.hits.size() >= kMaxDocumentHits) break;
        const auto& page = *page_texts.at(index);
        for (const auto& [start, end] :
             matches(page, query, kMaxDocumentHits - cache.hits.size())) {
            const size_t from = start > kSnippetBefore ? start - kSnippetBefore : 0;
            const size_t to = std::min(end + kSnippetAfter, page.chars.size());
            const auto snippet = collapse_white_space(page_text_to_string(page, from, to));
            cache.hits.push_back(
                {document_hit_title(tr, index, snippet), document, index, start, end});
        }
    }
    cache.signature = sig.value();
    cache.filled = true;
    return cache.hits;
}

bool document_hit_still_valid(const DocumentHit& hit, const kv::render::PageText& page,
                              std::string_view query) {
    const auto found = matches(page, query, kMaxDocumentHits);
    return std::find(found.begin(), found.end(), kv::render::CharRange{hit.start, hit.end}) !=
           found.end();
}

}  // namespace desktop_ui::search

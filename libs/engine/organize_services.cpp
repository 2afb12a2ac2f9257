#include "engine/organize_services.h"

#include <algorithm>
#include <charconv>

#include "engine/edit_rules.h"
#include "engine/session_time.h"
#include "organize/combine.h"
#include "organize/extract_pages.h"
#include "organize/outline_listing.h"
#include "organize/pages.h"

namespace kv::engine {
namespace {

EngineError organize_error(const organize::OrganizeError& error) {
    return EngineError::wrapped(EngineError::Kind::Organize, error.message());
}

// The editable document of an open one, when splitting and extracting are
// allowed: an unrestricted document, or one whose permissions let pages be
// modified or assembled.
tl::expected<const cos::Document*, EngineError> pages_source(DocumentSession& session,
                                                             DocumentId id, const char* action) {
    OpenDocument* open = find_document(session, id);
    if (open == nullptr) return tl::unexpected(EngineError::no_such_document());
    if (!open->document)
        return tl::unexpected(EngineError::not_editable(open->read_only_reason.value_or("")));
    if (const auto& security = open->document->read_security(); security && security->restricted) {
        const auto p = static_cast<std::uint32_t>(security->dictionary.p);
        if ((p & (kPermModify | kPermAssemble)) == 0)
            return tl::unexpected(EngineError::permission_denied(action));
    }
    return &*open->document;
}

tl::expected<std::vector<SplitPart>, EngineError> split_ranges_of(DocumentSession& session,
                                                                  const cos::Document& document,
                                                                  const organize::SplitPlan& plan) {
    auto count = organize::page_count(document);
    if (!count) return tl::unexpected(organize_error(count.error()));
    std::vector<SplitPart> parts;
    for (const auto& [start, end] : organize::split_ranges(*count, plan)) {
        std::vector<std::uint64_t> pages;
        for (std::uint64_t i = start; i < end; ++i) pages.push_back(i);
        auto part = organize::extract_pages(document, pages);
        if (!part) return tl::unexpected(organize_error(part.error()));
        auto bytes = write_document_bytes(session, *part);
        if (!bytes) return tl::unexpected(bytes.error());
        parts.push_back({start + 1, end, std::move(*bytes)});
    }
    return parts;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

tl::expected<std::vector<SplitPart>, EngineError> split_into_parts(
    DocumentSession& session, DocumentId id, const organize::SplitPlan& plan) {
    auto document = pages_source(session, id, "splitting the document");
    if (!document) return tl::unexpected(document.error());
    return split_ranges_of(session, **document, plan);
}

tl::expected<std::vector<SplitPart>, EngineError> split_document_part(
    DocumentSession& session, DocumentId id, const std::vector<std::uint64_t>& starts) {
    return split_into_parts(session, id, organize::SplitStarts{starts});
}

tl::expected<std::vector<SplitPart>, EngineError> split_document_by_size(DocumentSession& session,
                                                                         DocumentId id,
                                                                         std::uint64_t max_bytes) {
    auto document = pages_source(session, id, "splitting the document");
    if (!document) return tl::unexpected(document.error());
    auto count = organize::page_count(**document);
    if (!count) return tl::unexpected(organize_error(count.error()));
    // Each page is measured as a document of its own, so shared resources
    // count once per page: the estimate errs towards smaller parts.
    std::vector<std::uint64_t> starts;
    std::uint64_t running = 0;
    for (std::uint64_t page = 0; page < *count; ++page) {
        auto single = organize::extract_pages(**document, {page});
        if (!single) return tl::unexpected(organize_error(single.error()));
        auto bytes = write_document_bytes(session, *single);
        if (!bytes) return tl::unexpected(bytes.error());
        const std::uint64_t size = (*bytes)->size();
        if (running > 0 && running + size > max_bytes) {
            starts.push_back(page);
            running = 0;
        }
        running += size;
    }
    return split_ranges_of(session, **document, organize::SplitStarts{starts});
}

tl::expected<SharedBytes, EngineError> extract_pages(DocumentSession& session, DocumentId id,
                                                     const std::vector<std::uint64_t>& pages) {
    auto document = pages_source(session, id, "extracting pages");
    if (!document) return tl::unexpected(document.error());
    auto extracted = organize::extract_pages(**document, pages);
    if (!extracted) return tl::unexpected(organize_error(extracted.error()));
    return write_document_bytes(session, *extracted);
}

std::vector<std::pair<std::uint64_t, std::string>> bookmark_titles_by_page(DocumentSession& session,
                                                                           DocumentId id) {
    std::vector<std::pair<std::uint64_t, std::string>> titles;
    OpenDocument* open = find_document(session, id);
    if (open == nullptr) return titles;
    if (open->document) {
        for (const organize::OutlineItem& item :
             organize::list_outline_items(*open->document, 0, 0).items) {
            if (item.page && !item.title.empty()) titles.emplace_back(*item.page, item.title);
        }
    } else {
        for (const auto& entry : open->inspection.outline) {
            if (entry.destination && !entry.title.empty())
                titles.emplace_back(entry.destination->page, entry.title);
        }
    }
    std::stable_sort(titles.begin(), titles.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    titles.erase(std::unique(titles.begin(), titles.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 titles.end());
    return titles;
}

std::vector<std::vector<organize::RenamedField>> check_files_to_combine(
    const std::vector<CombineInput>& inputs,
    const std::vector<std::optional<std::string>>& passwords) {
    std::vector<std::optional<cos::Document>> opened;
    std::vector<const cos::Document*> documents;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        auto loaded = load_document_from_bytes(inputs[i].name, inputs[i].bytes,
                                               i < passwords.size() ? passwords[i] : std::nullopt);
        opened.push_back(loaded ? std::optional<cos::Document>(std::move(*loaded)) : std::nullopt);
    }
    for (const auto& document : opened)
        if (document) documents.push_back(&*document);
    const auto plans = organize::preview_field_renames(documents);
    std::vector<std::vector<organize::RenamedField>> result;
    std::size_t next = 0;
    for (const auto& document : opened)
        result.push_back(document && next < plans.size() ? plans[next++]
                                                         : std::vector<organize::RenamedField>{});
    return result;
}

tl::expected<SharedBytes, EngineError> combine_files(
    const DocumentSession& session, const std::vector<CombineInput>& inputs,
    const std::vector<std::uint64_t>& source_ids,
    const std::vector<std::optional<std::string>>& passwords, bool keep_field_names) {
    // Each input is opened once, or shares the document of an earlier input
    // with the same source id; inputs past the id list stand alone.
    std::vector<std::unique_ptr<cos::Document>> opened;
    std::vector<organize::CombineInput> selections;
    std::vector<std::pair<std::uint64_t, const cos::Document*>> by_source;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const cos::Document* document = nullptr;
        if (i < source_ids.size()) {
            for (const auto& [source, known] : by_source)
                if (source == source_ids[i]) document = known;
        }
        if (document == nullptr) {
            auto loaded =
                load_document_from_bytes(inputs[i].name, inputs[i].bytes,
                                         i < passwords.size() ? passwords[i] : std::nullopt);
            if (!loaded) return tl::unexpected(loaded.error());
            opened.push_back(std::make_unique<cos::Document>(std::move(*loaded)));
            document = opened.back().get();
            if (i < source_ids.size()) by_source.emplace_back(source_ids[i], document);
        }
        organize::CombineInput selection;
        selection.name = inputs[i].name;
        selection.document = document;
        selection.document_key = reinterpret_cast<std::uintptr_t>(document);
        if (inputs[i].page_range && !trimmed(*inputs[i].page_range).empty()) {
            auto count = organize::page_count(*document);
            if (!count) return tl::unexpected(organize_error(count.error()));
            auto pages = parse_page_range(*inputs[i].page_range, *count);
            if (!pages)
                return tl::unexpected(EngineError::wrapped(EngineError::Kind::PageRange,
                                                           inputs[i].name + ": " + pages.error()));
            selection.pages = std::move(*pages);
        }
        selections.push_back(std::move(selection));
    }
    auto combined = organize::combine_selections(selections, keep_field_names
                                                                 ? organize::FieldRenaming::Skip
                                                                 : organize::FieldRenaming::Rename);
    if (!combined) return tl::unexpected(organize_error(combined.error()));
    return write_document_bytes(session, combined->document);
}

tl::expected<std::vector<std::uint64_t>, std::string> parse_page_range(std::string_view text,
                                                                       std::uint64_t page_count) {
    std::vector<std::uint64_t> pages;
    const auto number = [](std::string_view part) -> std::optional<std::uint64_t> {
        part = trimmed(part);
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || end != part.data() + part.size() || value == 0)
            return std::nullopt;
        return value;
    };
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string_view part = trimmed(text.substr(at, comma - at));
        at = comma + 1;
        if (part.empty()) continue;
        const std::size_t dash = part.find('-');
        std::optional<std::uint64_t> first, last;
        if (dash == std::string_view::npos) {
            first = last = number(part);
        } else {
            const auto left = trimmed(part.substr(0, dash));
            const auto right = trimmed(part.substr(dash + 1));
            first = left.empty() ? std::optional<std::uint64_t>(1) : number(left);
            last = right.empty() ? std::optional<std::uint64_t>(page_count) : number(right);
        }
        if (!first || !last) return tl::unexpected(std::string("the page range is not valid"));
        for (std::uint64_t page = *first; page <= std::min(*last, page_count); ++page)
            pages.push_back(page - 1);
    }
    if (pages.empty()) return tl::unexpected(std::string("there are no pages to print"));
    return pages;
}

}  // namespace kv::engine

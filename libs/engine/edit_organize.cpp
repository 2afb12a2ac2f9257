#include "engine/edit_organize.h"

#include <algorithm>
#include <cmath>

#include "organize/page_operations.h"
#include "organize/pages.h"

namespace kv::engine {
namespace {

// Largest page side a blank page may have, in points (200 inches).
constexpr double kMaxBlankPageSide = 14400;

EngineError wrap(const organize::OrganizeError& error) {
    return EngineError::wrapped(EngineError::Kind::Organize, error.message());
}

tl::expected<void, EngineError> wrapped(tl::expected<void, organize::OrganizeError> done) {
    if (!done) return tl::unexpected(wrap(done.error()));
    return {};
}

}  // namespace

tl::expected<void, EngineError> organize_rotate_pages(cos::Document& document,
                                                      const DocumentEdit& edit) {
    return wrapped(organize::rotate_pages(document, edit.pages, edit.degrees));
}

tl::expected<void, EngineError> organize_delete_pages(cos::Document& document,
                                                      const DocumentEdit& edit) {
    return wrapped(organize::delete_pages(document, edit.pages));
}

tl::expected<void, EngineError> organize_move_pages(cos::Document& document,
                                                    const DocumentEdit& edit) {
    // The edit names the page before which the block goes in the current
    // order; the block move counts only the pages that stay in place.
    auto count = organize::page_count(document);
    if (!count) return tl::unexpected(wrap(count.error()));
    if (edit.target > *count)
        return tl::unexpected(wrap(organize::OrganizeError::page_does_not_exist(edit.target)));
    std::uint64_t position = edit.target;
    std::vector<std::uint64_t> sorted = edit.pages;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (std::uint64_t index : sorted) {
        if (index < edit.target) --position;
    }
    return wrapped(organize::move_page_block(document, edit.pages, position));
}

tl::expected<void, EngineError> organize_insert_blank_page(cos::Document& document,
                                                           const DocumentEdit& edit) {
    if (!(edit.width > 0) || !(edit.height > 0) || edit.width > kMaxBlankPageSide ||
        edit.height > kMaxBlankPageSide) {
        return tl::unexpected(EngineError::wrapped(
            EngineError::Kind::Organize, "the page size must be between 0 and 14400 points"));
    }
    auto inserted = organize::insert_blank_page(document, edit.target, edit.width, edit.height);
    if (!inserted) return tl::unexpected(wrap(inserted.error()));
    return {};
}

}  // namespace kv::engine

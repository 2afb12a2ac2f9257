#include "engine/edit_organize.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/session.h"
#include "organize/document_info.h"
#include "organize/insert_pages.h"
#include "organize/outline_editor.h"
#include "organize/page_boxes_writer.h"
#include "organize/page_labels.h"
#include "organize/page_labels_writer.h"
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

// The other file's bytes: as the edit carries them, else read from the file
// its name gives (empty when it cannot be read, which the loader refuses).
SharedBytes other_file_bytes(const DocumentEdit& edit) {
    if (edit.other_bytes) return edit.other_bytes;
    std::ifstream in(edit.name, std::ios::binary);
    return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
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

tl::expected<void, EngineError> organize_duplicate_pages(cos::Document& document,
                                                         const DocumentEdit& edit) {
    return wrapped(organize::duplicate_pages(document, edit.pages));
}

tl::expected<void, EngineError> organize_replace_pages(cos::Document& document,
                                                       const DocumentEdit& edit) {
    auto other = load_document_from_bytes(edit.name, other_file_bytes(edit), edit.other_password);
    if (!other) return tl::unexpected(other.error());
    // Without a list, the pages of the other file from `target` on replace
    // the listed pages one for one.
    std::vector<std::uint64_t> taken;
    if (edit.other_pages) {
        taken = *edit.other_pages;
    } else {
        for (std::uint64_t i = 0; i < edit.pages.size(); ++i) taken.push_back(edit.target + i);
    }
    return wrapped(organize::replace_pages(document, edit.pages, *other, taken));
}

tl::expected<void, EngineError> organize_insert_pages_from(cos::Document& document,
                                                           const DocumentEdit& edit,
                                                           EditContext& context) {
    auto other = load_document_from_bytes(edit.name, other_file_bytes(edit), edit.other_password);
    if (!other) return tl::unexpected(other.error());
    std::vector<std::uint64_t> pages;
    if (edit.other_pages) {
        pages = *edit.other_pages;
    } else {
        auto count = organize::page_count(*other);
        if (!count) return tl::unexpected(wrap(count.error()));
        for (std::uint64_t i = 0; i < *count; ++i) pages.push_back(i);
    }
    auto count = organize::page_count(document);
    if (!count) return tl::unexpected(wrap(count.error()));
    const bool labels_readable = organize::read_page_labels(document).has_value();
    auto inserted = organize::import_pages_and_deduplicate(
        document, *other, pages, edit.target,
        edit.flag ? organize::FieldRenaming::Skip : organize::FieldRenaming::Rename);
    if (!inserted) return tl::unexpected(wrap(inserted.error()));
    // The pages after the insertion keep their labels; the new ones continue
    // the range they land in.
    if (labels_readable) {
        const std::uint64_t at = std::min(edit.target, *count);
        std::vector<std::optional<std::uint64_t>> old_index;
        for (std::uint64_t i = 0; i < *count; ++i) {
            if (i == at)
                old_index.insert(old_index.end(), inserted->new_pages.size(), std::nullopt);
            old_index.push_back(i);
        }
        if (at == *count)
            old_index.insert(old_index.end(), inserted->new_pages.size(), std::nullopt);
        if (auto shifted = organize::shift_page_labels(document, old_index); !shifted)
            return tl::unexpected(wrap(shifted.error()));
    }
    context.renamed_fields.clear();
    for (const organize::RenamedField& renamed : inserted->field_renames)
        context.renamed_fields.emplace_back(renamed.old_name, renamed.new_name);
    return {};
}

tl::expected<void, EngineError> organize_set_page_boxes(cos::Document& document,
                                                        const DocumentEdit& edit) {
    const auto box = static_cast<std::size_t>(edit.box);
    if (box > static_cast<std::size_t>(organize::PageBox::Art))
        return tl::unexpected(
            EngineError::wrapped(EngineError::Kind::Organize, "unknown page box"));
    const organize::BoxRect rect{edit.rect[0], edit.rect[1], edit.rect[2], edit.rect[3]};
    return wrapped(
        organize::set_page_boxes(document, edit.pages, static_cast<organize::PageBox>(box), rect));
}

tl::expected<void, EngineError> organize_number_pages(cos::Document& document,
                                                      const DocumentEdit& edit) {
    if (edit.pages.empty())
        return tl::unexpected(wrap(organize::OrganizeError::page_does_not_exist(0)));
    const std::uint64_t first = edit.pages.front();
    const std::uint64_t last = edit.pages.size() > 1 ? edit.pages[1] : first;
    return wrapped(organize::set_page_labels(document, first, last, edit.label_style,
                                             edit.label_prefix, edit.label_first));
}

tl::expected<void, EngineError> organize_set_initial_view(cos::Document& document,
                                                          const DocumentEdit& edit) {
    return wrapped(organize::set_viewer_preferences(document, edit.initial_view));
}

tl::expected<void, EngineError> organize_edit_bookmark(cos::Document& document,
                                                       const DocumentEdit& edit) {
    const std::uint64_t page = edit.pages.empty() ? 0 : edit.pages.front();
    tl::expected<void, organize::OutlineError> done;
    switch (edit.kind) {
        case EditKind::AddBookmark:
            if (auto added = organize::add_bookmark(document, edit.bookmark_parent, edit.target,
                                                    edit.name, page);
                !added)
                done = tl::unexpected(added.error());
            break;
        case EditKind::RenameBookmark:
            done = organize::rename_bookmark(document, edit.bookmark_path, edit.name);
            break;
        case EditKind::DeleteBookmark:
            done = organize::delete_bookmark(document, edit.bookmark_path);
            break;
        case EditKind::MoveBookmark:
            if (auto moved = organize::move_bookmark(document, edit.bookmark_path,
                                                     edit.bookmark_parent, edit.target);
                !moved)
                done = tl::unexpected(moved.error());
            break;
        case EditKind::SetBookmarkDestination:
            done = organize::set_bookmark_destination(document, edit.bookmark_path, page);
            break;
        default:
            break;
    }
    if (!done)
        return tl::unexpected(
            EngineError::wrapped(EngineError::Kind::Outline, done.error().message()));
    return {};
}

tl::expected<void, EngineError> organize_set_document_info(cos::Document& document,
                                                           const DocumentEdit& edit) {
    if (edit.key.empty())
        return tl::unexpected(EngineError::wrapped(EngineError::Kind::Organize,
                                                   "the document information key is empty"));
    return wrapped(organize::write_document_info(document, edit.key, edit.value.value_or("")));
}

}  // namespace kv::engine

#include "organize/insert_pages.h"

#include "organize/dedup.h"

namespace kv::organize {

tl::expected<InsertedPages, OrganizeError> import_pages_and_deduplicate(
    cos::Document& target, const cos::Document& source,
    const std::vector<std::uint64_t>& page_indexes, std::uint64_t position,
    FieldRenaming renaming) {
    const std::vector<std::uint32_t> before = target.object_numbers();
    const std::uint32_t first_new = before.empty() ? 1 : before.back() + 1;
    auto imported = import_pages(target, source, page_indexes, position, renaming);
    if (!imported) return tl::unexpected(imported.error());
    std::vector<cos::ObjectId> created;
    for (std::uint32_t number : target.object_numbers()) {
        if (number >= first_new) created.push_back({number, target.generation_of(number)});
    }
    deduplicate_objects(target, created, ExistingObjects::Include);
    return InsertedPages{std::move(imported->new_pages), std::move(imported->field_renames)};
}

tl::expected<std::vector<cos::ObjectId>, OrganizeError> import_page_copies(
    cos::Document& target, const cos::Document& source,
    const std::vector<std::uint64_t>& page_indexes, std::uint64_t position) {
    auto inserted =
        import_pages_and_deduplicate(target, source, page_indexes, position, FieldRenaming::Skip);
    if (!inserted) return tl::unexpected(inserted.error());
    return std::move(inserted->new_pages);
}

}  // namespace kv::organize

#include "organize/combine_builder.h"

#include "organize/dedup.h"
#include "organize/page_import.h"
#include "organize/pages.h"

namespace kv::organize {

tl::expected<void, OrganizeError> append_document_pages(
    CombineBuilder& builder, std::string_view title, const cos::Document& source,
    const std::optional<std::vector<std::uint64_t>>& pages) {
    auto source_pages = collect_pages(source);
    if (!source_pages) return tl::unexpected(source_pages.error());
    std::vector<std::uint64_t> indexes;
    if (pages) {
        for (std::uint64_t index : *pages) {
            if (index >= source_pages->size())
                return tl::unexpected(OrganizeError::page_does_not_exist(index));
        }
        indexes = *pages;
    } else {
        for (std::uint64_t i = 0; i < source_pages->size(); ++i) indexes.push_back(i);
    }
    auto end = page_count(builder.combined_document);
    if (!end) return tl::unexpected(end.error());
    auto imported =
        import_pages(builder.combined_document, source, indexes, *end,
                     builder.keep_field_names ? FieldRenaming::Skip : FieldRenaming::Rename);
    if (!imported) return tl::unexpected(imported.error());
    builder.field_renames.insert(builder.field_renames.end(), imported->field_renames.begin(),
                                 imported->field_renames.end());
    if (!imported->new_pages.empty()) {
        builder.file_bookmarks.push_back(
            {std::string(title), imported->new_pages.front(),
             capture_outline(builder.combined_document, source, imported->page_map)});
    }
    collect_embedded_files(builder.combined_document, source, builder.attachment_entries);
    OutputIdentity identity = read_output_identity(source);
    if (!builder.first_identity) {
        if (identity.output_intents)
            builder.identity_source = std::make_shared<const cos::Document>(source);
        builder.identity_objects = std::move(imported->object_map);
        builder.first_identity = std::move(identity);
    } else if (!same_output_identity(*builder.first_identity, identity)) {
        builder.all_same_identity = false;
    }
    return {};
}

tl::expected<CombineResult, OrganizeError> finish_combine(CombineBuilder builder) {
    cos::Document& document = builder.combined_document;
    if (builder.first_identity && builder.all_same_identity) {
        if (auto done =
                apply_output_identity(document, builder.identity_source, *builder.first_identity,
                                      std::move(builder.identity_objects));
            !done)
            return tl::unexpected(done.error());
    }
    deduplicate_objects(document, all_object_ids(document), ExistingObjects::Ignore);
    if (auto done = write_combined_outline(document, builder.file_bookmarks); !done)
        return tl::unexpected(done.error());
    if (auto done = write_embedded_files(document, std::move(builder.attachment_entries)); !done)
        return tl::unexpected(done.error());
    return CombineResult{std::move(document), std::move(builder.field_renames)};
}

tl::expected<cos::Document, OrganizeError> combine_documents(CombineBuilder builder) {
    auto finished = finish_combine(std::move(builder));
    if (!finished) return tl::unexpected(finished.error());
    return std::move(finished->document);
}

}  // namespace kv::organize

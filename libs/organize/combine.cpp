#include "organize/combine.h"

#include <memory>

#include "organize/dedup.h"
#include "organize/document_info.h"
#include "organize/embedded_files.h"
#include "organize/joined_outline.h"
#include "organize/pages.h"

namespace kv::organize {

using cos::ObjectId;

namespace {

struct Group {
    std::uint64_t key = 0;
    const cos::Document* document = nullptr;
    std::string name;
    std::vector<std::uint64_t> indexes;
    std::vector<ObjectId> new_pages;
};

struct Part {
    std::size_t group = 0;
    std::size_t start = 0;
    std::size_t count = 0;
};

}  // namespace

tl::expected<Combined, OrganizeError> combine_selections(const std::vector<CombineInput>& inputs,
                                                         FieldRenaming renaming) {
    std::vector<Group> groups;
    std::vector<Part> parts;
    for (const CombineInput& input : inputs) {
        std::size_t g = 0;
        while (g < groups.size() && groups[g].key != input.document_key) ++g;
        if (g == groups.size())
            groups.push_back({input.document_key, input.document, input.name, {}, {}});
        auto count = page_count(*groups[g].document);
        if (!count) return tl::unexpected(count.error());
        std::vector<std::uint64_t> indexes;
        if (input.pages) {
            for (std::uint64_t index : *input.pages) {
                if (index >= *count)
                    return tl::unexpected(OrganizeError::page_does_not_exist(index));
            }
            indexes = *input.pages;
        } else {
            for (std::uint64_t i = 0; i < *count; ++i) indexes.push_back(i);
        }
        parts.push_back({g, groups[g].indexes.size(), indexes.size()});
        groups[g].indexes.insert(groups[g].indexes.end(), indexes.begin(), indexes.end());
    }

    Combined combined{cos::Document::create(), {}};
    cos::Document& result = combined.document;
    std::vector<InputOutline> outlines;
    std::vector<NameTreeEntry> files;
    // The PDF/X identity of the first document, kept only while every other one agrees.
    std::optional<OutputIdentity> identity;
    std::shared_ptr<const cos::Document> identity_source;
    ObjectIdMap identity_objects;
    bool identities_agree = true;
    for (Group& group : groups) {
        auto end = page_count(result);
        if (!end) return tl::unexpected(end.error());
        auto imported = import_pages(result, *group.document, group.indexes, *end, renaming);
        if (!imported) return tl::unexpected(imported.error());
        group.new_pages = imported->new_pages;
        combined.field_renames.insert(combined.field_renames.end(), imported->field_renames.begin(),
                                      imported->field_renames.end());
        if (!imported->new_pages.empty()) {
            outlines.push_back(
                {group.name, imported->new_pages.front(),
                 capture_outline(result, *group.document, std::move(imported->page_map))});
        }
        collect_embedded_files(result, *group.document, files);
        OutputIdentity read = read_output_identity(*group.document);
        if (!identity) {
            identity = std::move(read);
            identity_source = std::make_shared<const cos::Document>(*group.document);
            identity_objects = std::move(imported->object_map);
        } else if (!same_output_identity(*identity, read)) {
            identities_agree = false;
        }
    }

    std::vector<PageItem> order;
    for (const Part& part : parts) {
        const Group& group = groups[part.group];
        for (std::size_t i = 0; i < part.count; ++i) {
            order.push_back(PageItem{group.new_pages[part.start + i], {}});
        }
    }
    if (auto written = write_flat_page_tree(result, order); !written) {
        return tl::unexpected(written.error());
    }

    if (identity && identities_agree) {
        auto applied =
            apply_output_identity(result, identity_source, *identity, std::move(identity_objects));
        if (!applied) return tl::unexpected(applied.error());
    }
    if (auto written = write_combined_outline(result, outlines); !written) {
        return tl::unexpected(written.error());
    }
    if (auto written = write_embedded_files(result, std::move(files)); !written) {
        return tl::unexpected(written.error());
    }
    // Merging comes last: the bookmarks and the embedded-file tree hold references to copied
    // objects (a file's data, a link's action) that a merge may replace, and only what is in
    // the document has its references rewritten.
    deduplicate_objects(result, all_object_ids(result), ExistingObjects::Ignore);
    return combined;
}

}  // namespace kv::organize

#include "organize/page_import.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "organize/copy_objects.h"
#include "organize/form_resources.h"
#include "organize/pages.h"
#include "organize/registration.h"

namespace kv::organize {

using cos::Array;
using cos::Dictionary;
using cos::Object;
using cos::ObjectId;

namespace {

// Ancestors read while merging inherited resources into a page.
constexpr std::size_t kMaxResourceAncestors = 256;

constexpr std::array<std::string_view, 4> kInheritable{"Resources", "MediaBox", "CropBox",
                                                       "Rotate"};
constexpr std::array<std::string_view, 5> kDroppedPageKeys{"B", "Thumb", "Parent", "PieceInfo",
                                                           "StructParents"};

using IdToId = std::unordered_map<ObjectId, ObjectId, ObjectIdHash>;

// The page's own resources with what its ancestors define added (nearest definition wins at
// both levels), or none when no ancestor adds anything to the page's own (or first
// inherited) resources.
std::optional<Dictionary> merged_resources(const cos::Document& source, const Dictionary& page) {
    std::optional<Dictionary> resources;
    if (const Object* own = page.get("Resources")) resources = source.resolve_dict(*own);
    bool changed = false;
    ObjectIdSet visited;
    std::optional<ObjectId> parent = page.get_reference("Parent");
    while (parent) {
        if (!visited.insert(*parent).second || visited.size() > kMaxResourceAncestors) break;
        const cos::SharedObject node = source.get_object(parent->number);
        const Dictionary* dict = node->dict_of();
        if (dict == nullptr) break;
        if (const Object* value = dict->get("Resources")) {
            if (auto inherited = source.resolve_dict(*value)) {
                if (!resources) {
                    resources = std::move(*inherited);
                } else {
                    for (const auto& [category, entry] : *inherited) {
                        const Object* mine = resources->get(category);
                        if (mine == nullptr) {
                            resources->set(category, entry);
                            changed = true;
                            continue;
                        }
                        auto my_names = source.resolve_dict(*mine);
                        auto their_names = source.resolve_dict(entry);
                        if (!my_names || !their_names) continue;
                        bool added = false;
                        for (const auto& [name, item] : *their_names) {
                            if (my_names->contains_key(name)) continue;
                            my_names->set(name, item);
                            added = true;
                        }
                        if (added) {
                            resources->set(category, Object::dictionary(std::move(*my_names)));
                            changed = true;
                        }
                    }
                }
            }
        }
        parent = dict->get_reference("Parent");
    }
    if (!changed) return std::nullopt;
    return resources;
}

// Appends `widget` to the /Kids of the target field `field`.
tl::expected<void, OrganizeError> add_kid(cos::Document& target, ObjectId field, ObjectId widget) {
    Object object = *target.get_object(field.number);
    const Dictionary* current = object.dict_of();
    if (current != nullptr) {
        if (auto kids_ref = current->get_reference("Kids")) {
            const cos::SharedObject kids = target.get_object(kids_ref->number);
            Array items = kids->is_array() ? *kids->as_array() : Array{};
            items.push_back(Object::reference(widget));
            target.set_object(kids_ref->number, kids_ref->generation,
                              Object::array(std::move(items)));
            return {};
        }
    }
    Dictionary* dict = dict_of_mut(object);
    if (dict == nullptr) return tl::unexpected(OrganizeError::not_dictionary(field));
    Array items;
    if (const Object* kids = dict->get("Kids"); kids != nullptr && kids->is_array()) {
        items = *kids->as_array();
    }
    items.push_back(Object::reference(widget));
    dict->set("Kids", Object::array(std::move(items)));
    target.set_object(field.number, field.generation, std::move(object));
    return {};
}

void append_lists(ImportContext& into, ImportContext& from) {
    into.annotations.insert(into.annotations.end(), from.annotations.begin(),
                            from.annotations.end());
    into.root_fields.insert(into.root_fields.end(), from.root_fields.begin(),
                            from.root_fields.end());
    into.ocgs.insert(into.ocgs.end(), from.ocgs.begin(), from.ocgs.end());
}

// Steps of an import after its checks: copies the pages and registers what they brought.
tl::expected<ImportResult, OrganizeError> copy_pages(cos::Document& target,
                                                     const cos::Document& source,
                                                     const std::vector<PageItem>& source_pages,
                                                     const std::vector<std::uint64_t>& page_indexes,
                                                     ObjectId root, FieldRenaming renaming);

tl::expected<std::vector<PageItem>, OrganizeError> checked_source_pages(
    const cos::Document& source, const std::vector<std::uint64_t>& page_indexes) {
    auto source_pages = collect_pages(source);
    if (!source_pages) return tl::unexpected(source_pages.error());
    for (std::uint64_t index : page_indexes) {
        if (index >= source_pages->size()) {
            return tl::unexpected(OrganizeError::page_does_not_exist(index));
        }
    }
    return source_pages;
}

}  // namespace

tl::expected<ImportResult, OrganizeError> import_pages(
    cos::Document& target, const cos::Document& source,
    const std::vector<std::uint64_t>& page_indexes, std::uint64_t position,
    FieldRenaming renaming) {
    auto source_pages = checked_source_pages(source, page_indexes);
    if (!source_pages) return tl::unexpected(source_pages.error());
    auto target_pages = collect_pages(target);
    if (!target_pages) return tl::unexpected(target_pages.error());
    auto root = pages_root(target);
    if (!root) return tl::unexpected(root.error());
    auto result = copy_pages(target, source, *source_pages, page_indexes, *root, renaming);
    if (!result) return result;
    const std::size_t at =
        static_cast<std::size_t>(std::min<std::uint64_t>(position, target_pages->size()));
    std::vector<PageItem> inserted;
    for (ObjectId id : result->new_pages) inserted.push_back(PageItem{id, {}});
    target_pages->insert(target_pages->begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(),
                         inserted.end());
    if (auto written = write_flat_page_tree(target, *target_pages); !written) {
        return tl::unexpected(written.error());
    }
    return result;
}

tl::expected<ImportResult, OrganizeError> import_pages_unplaced(
    cos::Document& target, const cos::Document& source,
    const std::vector<std::uint64_t>& page_indexes, FieldRenaming renaming) {
    auto source_pages = checked_source_pages(source, page_indexes);
    if (!source_pages) return tl::unexpected(source_pages.error());
    auto root = pages_root(target);
    if (!root) return tl::unexpected(root.error());
    return copy_pages(target, source, *source_pages, page_indexes, *root, renaming);
}

namespace {

tl::expected<ImportResult, OrganizeError> copy_pages(cos::Document& target,
                                                     const cos::Document& source,
                                                     const std::vector<PageItem>& source_pages,
                                                     const std::vector<std::uint64_t>& page_indexes,
                                                     ObjectId root, FieldRenaming renaming) {
    ImportContext main(std::make_shared<const cos::Document>(source));
    // The copier needs the source's pages to keep unselected ones out; the list is at hand.
    main.source_pages.emplace();
    for (const PageItem& page : source_pages) main.source_pages->insert(page.id);
    for (std::uint64_t index : page_indexes) {
        const ObjectId page = source_pages[static_cast<std::size_t>(index)].id;
        if (!main.page_map.contains(page)) main.page_map.emplace(page, target.add_object(Object()));
    }

    ImportResult result;
    ObjectIdMap copied_pages;
    IdToId annotation_pages;
    for (std::uint64_t index : page_indexes) {
        const PageItem& entry = source_pages[static_cast<std::size_t>(index)];
        const bool repeated = copied_pages.contains(entry.id);
        ObjectId page_id = main.page_map.at(entry.id);
        std::optional<ImportContext> second;
        if (repeated) {
            page_id = target.add_object(Object());
            second.emplace(main.source);
            second->page_map = main.page_map;
            second->source_pages = main.source_pages;
        }

        const cos::SharedObject source_page = source.get_object(entry.id.number);
        const Dictionary own = source_page->dict_of() ? *source_page->dict_of() : Dictionary();
        const std::optional<Dictionary> merged = merged_resources(source, own);

        Dictionary page;
        for (const auto& [key, value] : own) {
            if (std::find(kDroppedPageKeys.begin(), kDroppedPageKeys.end(), key) !=
                kDroppedPageKeys.end()) {
                continue;
            }
            if (key == "Resources" && merged) continue;
            if (key != "Annots") {
                page.set(key, copy_object(main, target, value));
                continue;
            }
            const cos::SharedObject annots = source.resolve(value);
            Array kept;
            if (const Array* items = annots->as_array()) {
                for (const Object& item : *items) {
                    const cos::SharedObject loaded = source.resolve(item);
                    const Dictionary* annot = loaded->dict_of();
                    const bool widget = annot != nullptr &&
                                        annot->get_name("Subtype") == std::string_view("Widget");
                    const auto field =
                        annot != nullptr ? annot->get_reference("Parent") : std::nullopt;
                    std::optional<ObjectId> copied;
                    if (repeated && widget && field && main.object_map.contains(*field)) {
                        // Another widget of a field the first copy already brought in.
                        const ObjectId id = target.add_object(Object());
                        target.set_object(id.number, id.generation,
                                          copy_object(main, target, *loaded, id));
                        if (auto added = add_kid(target, main.object_map.at(*field), id); !added) {
                            return tl::unexpected(added.error());
                        }
                        copied = id;
                    } else {
                        ImportContext& copier = (second && !(widget && annot != nullptr &&
                                                             !annot->contains_key("Parent")))
                                                    ? *second
                                                    : main;
                        if (auto ref = item.as_reference()) {
                            copied = import_object(copier, target, *ref);
                        } else if (item.is_dictionary()) {
                            const ObjectId id = target.add_object(Object());
                            target.set_object(id.number, id.generation,
                                              copy_object(copier, target, item, id));
                            copied = id;
                        }
                    }
                    if (!copied) continue;
                    annotation_pages[*copied] = page_id;
                    kept.push_back(Object::reference(*copied));
                }
            }
            page.set("Annots", Object::array(std::move(kept)));
        }
        if (merged) page.set("Resources", copy_object(main, target, Object::dictionary(*merged)));
        for (std::string_view key : kInheritable) {
            if (page.contains_key(key)) continue;
            if (const Object* value = entry.inherited_value(key)) {
                page.set(key, copy_object(main, target, *value));
            }
        }
        page.set("Type", Object::name("Page"));
        page.set("Parent", Object::reference(root));
        target.set_object(page_id.number, page_id.generation, Object::dictionary(std::move(page)));

        if (second) append_lists(main, *second);
        copied_pages[entry.id] = page_id;
        result.new_pages.push_back(page_id);
    }

    fix_imported_annotations(main, target, annotation_pages);
    if (renaming == FieldRenaming::Rename) {
        auto renamed = rename_imported_fields(target, main.root_fields);
        if (!renamed) return tl::unexpected(renamed.error());
        result.field_renames = std::move(*renamed);
    }
    if (auto added = add_fields_to_acroform(target, main.root_fields); !added) {
        return tl::unexpected(added.error());
    }
    merge_form_resources(target, main, main.root_fields);
    if (auto registered = register_copied_ocgs(target, source, main.ocgs); !registered) {
        return tl::unexpected(registered.error());
    }

    result.page_map = std::move(main.page_map);
    result.object_map = std::move(main.object_map);
    return result;
}

}  // namespace

}  // namespace kv::organize

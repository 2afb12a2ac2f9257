#include "organize/joined_outline.h"

#include <cmath>
#include <memory>

#include "organize/copy_objects.h"
#include "organize/outline_editor.h"

namespace kv::organize {

using cos::Dictionary;
using cos::Object;
using cos::ObjectId;

namespace {

std::optional<Object> loaded_entry(const cos::Document& document, const Dictionary& dict,
                                   std::string_view key) {
    const Object* value = dict.get(key);
    if (value == nullptr) return std::nullopt;
    return *document.resolve(*value);
}

std::vector<CapturedBookmark> capture_level(cos::Document& target, ImportContext& context,
                                            std::optional<ObjectId> first, std::uint64_t depth,
                                            std::uint64_t& budget) {
    std::vector<CapturedBookmark> items;
    if (depth > kMaxCapturedDepth) return items;
    const cos::Document& source = *context.source;
    ObjectIdSet visited;
    for (std::optional<ObjectId> current = first; current;) {
        if (!visited.insert(*current).second || budget == 0) break;
        --budget;
        const cos::SharedObject loaded = source.get_object(current->number);
        const Dictionary* item = loaded->dict_of();
        if (item == nullptr) break;
        current = item->get_reference("Next");

        CapturedBookmark bookmark;
        bookmark.title = loaded_entry(source, *item, "Title");
        bookmark.colour = loaded_entry(source, *item, "C");
        bookmark.flags = loaded_entry(source, *item, "F");
        std::optional<Object> destination;
        if (const Object* dest = item->get("Dest")) {
            destination = *dest;
        } else if (auto action = loaded_entry(source, *item, "A")) {
            if (const Dictionary* a = action->dict_of()) {
                if (a->get_name("S") == std::string_view("GoTo")) {
                    if (const Object* d = a->get("D")) destination = *d;
                } else {
                    // A web link or another action keeps working in the joined document.
                    bookmark.action = copy_object(context, target, Object::dictionary(*a));
                }
            }
        }
        if (destination)
            bookmark.destination = resolve_copied_destination(context, *destination, 0);
        if (const Object* count = item->get("Count")) {
            if (auto i = count->as_integer()) {
                bookmark.open = *i > 0;
            } else if (auto r = count->as_real()) {
                bookmark.open = std::isfinite(*r) && std::trunc(*r) == *r && *r > 0;
            }
        }
        bookmark.children =
            capture_level(target, context, item->get_reference("First"), depth + 1, budget);
        items.push_back(std::move(bookmark));
    }
    return items;
}

struct LevelWritten {
    std::optional<ObjectId> first;
    std::optional<ObjectId> last;
    std::int64_t count = 0;
};

tl::expected<LevelWritten, OrganizeError> write_items(cos::Document& target, ObjectId parent,
                                                      const std::vector<CapturedBookmark>& items) {
    LevelWritten level;
    for (const CapturedBookmark& item : items) {
        const ObjectId id = target.add_object(Object());
        Dictionary dict;
        if (item.title) dict.set("Title", *item.title);
        if (item.colour) dict.set("C", *item.colour);
        if (item.flags) dict.set("F", *item.flags);
        if (item.destination) {
            dict.set("Dest", *item.destination);
        } else if (item.action) {
            dict.set("A", *item.action);
        }
        dict.set("Parent", Object::reference(parent));
        if (level.last) {
            dict.set("Prev", Object::reference(*level.last));
            Object previous = *target.get_object(level.last->number);
            Dictionary* previous_dict = dict_of_mut(previous);
            if (previous_dict == nullptr) {
                return tl::unexpected(OrganizeError::not_dictionary(*level.last));
            }
            previous_dict->set("Next", Object::reference(id));
            target.set_object(level.last->number, level.last->generation, std::move(previous));
        }
        auto children = write_items(target, id, item.children);
        if (!children) return tl::unexpected(children.error());
        if (children->first) {
            dict.set("First", Object::reference(*children->first));
            dict.set("Last", Object::reference(*children->last));
            dict.set("Count", Object::integer(item.open ? children->count : -children->count));
        }
        target.set_object(id.number, id.generation, Object::dictionary(std::move(dict)));
        if (!level.first) level.first = id;
        level.last = id;
        ++level.count;
    }
    return level;
}

}  // namespace

std::vector<CapturedBookmark> capture_outline(cos::Document& target, const cos::Document& source,
                                              ObjectIdMap page_map) {
    const auto root = source.trailer().get_reference("Root");
    if (!root) return {};
    const cos::SharedObject catalog = source.get_object(root->number);
    const Dictionary* catalog_dict = catalog->dict_of();
    if (catalog_dict == nullptr) return {};
    const Object* outlines_value = catalog_dict->get("Outlines");
    if (outlines_value == nullptr) return {};
    const cos::SharedObject outlines = source.resolve(*outlines_value);
    const Dictionary* outlines_dict = outlines->dict_of();
    if (outlines_dict == nullptr) return {};
    const auto first = outlines_dict->get_reference("First");
    if (!first) return {};
    ImportContext context(std::make_shared<const cos::Document>(source));
    context.page_map = std::move(page_map);
    std::uint64_t budget = kMaxCapturedBookmarks;
    return capture_level(target, context, first, 0, budget);
}

tl::expected<void, OrganizeError> write_combined_outline(cos::Document& target,
                                                         const std::vector<InputOutline>& inputs) {
    if (inputs.empty()) return {};
    const ObjectId root = target.add_object(Object());
    std::vector<ObjectId> tops;
    for (std::size_t i = 0; i < inputs.size(); ++i) tops.push_back(target.add_object(Object()));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        Dictionary dict;
        dict.set("Title", Object::string(cos::encode_text_string(inputs[i].name)));
        dict.set("Parent", Object::reference(root));
        dict.set("Dest",
                 Object::array({Object::reference(inputs[i].first_page), Object::name("Fit")}));
        if (i > 0) dict.set("Prev", Object::reference(tops[i - 1]));
        if (i + 1 < inputs.size()) dict.set("Next", Object::reference(tops[i + 1]));
        auto children = write_items(target, tops[i], inputs[i].bookmarks);
        if (!children) return tl::unexpected(children.error());
        if (children->first) {
            dict.set("First", Object::reference(*children->first));
            dict.set("Last", Object::reference(*children->last));
            dict.set("Count", Object::integer(-children->count));
        }
        target.set_object(tops[i].number, tops[i].generation, Object::dictionary(std::move(dict)));
    }
    Dictionary root_dict;
    root_dict.set("Type", Object::name("Outlines"));
    root_dict.set("First", Object::reference(tops.front()));
    root_dict.set("Last", Object::reference(tops.back()));
    root_dict.set("Count", Object::integer(static_cast<std::int64_t>(inputs.size())));
    target.set_object(root.number, root.generation, Object::dictionary(std::move(root_dict)));

    const auto catalog_id = target.trailer().get_reference("Root");
    if (!catalog_id) return tl::unexpected(OrganizeError::no_page_tree());
    Object catalog = *target.get_object(catalog_id->number);
    Dictionary* catalog_dict = dict_of_mut(catalog);
    if (catalog_dict == nullptr) return tl::unexpected(OrganizeError::not_dictionary(*catalog_id));
    catalog_dict->set("Outlines", Object::reference(root));
    catalog_dict->set("PageMode", Object::name("UseOutlines"));
    target.set_object(catalog_id->number, catalog_id->generation, std::move(catalog));

    // An open bookmark's /Count is the number of its visible descendants, not of its
    // children: let the outline editor count them.
    if (auto counted = recompute_outline_counts(target); !counted) {
        return tl::unexpected(counted.error().organize_error());
    }
    return {};
}

}  // namespace kv::organize

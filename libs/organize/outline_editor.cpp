#include "organize/outline_editor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "organize/pages.h"

namespace kv::organize {

using cos::Dictionary;
using cos::Object;
using cos::ObjectId;

namespace {

bool is_blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
}

std::int64_t saturating_count(std::uint64_t value) {
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(value, std::numeric_limits<std::int64_t>::max()));
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

tl::expected<void, OutlineError> write(cos::Document& document, ObjectId id, std::string_view key,
                                       std::optional<Object> value) {
    auto written = set_entry(document, id, key, std::move(value));
    if (!written) return tl::unexpected(OutlineError(written.error()));
    return {};
}

bool is_open_count(const Object* count) {
    if (count == nullptr) return false;
    if (auto i = count->as_integer()) return *i >= 1;
    if (auto r = count->as_real()) {
        return std::isfinite(*r) && std::trunc(*r) == *r && *r >= 1;
    }
    return false;
}

}  // namespace

std::optional<ObjectId> outline_root(const cos::Document& document) {
    const auto root = document.trailer().get_reference("Root");
    if (!root) return std::nullopt;
    const cos::SharedObject catalog = document.get_object(root->number);
    const Dictionary* dict = catalog->dict_of();
    if (dict == nullptr) return std::nullopt;
    return dict->get_reference("Outlines");
}

std::vector<ObjectId> outline_children(const cos::Document& document, ObjectId node,
                                       ObjectIdSet& visited) {
    std::vector<ObjectId> children;
    const cos::SharedObject parent = document.get_object(node.number);
    const Dictionary* dict = parent->dict_of();
    if (dict == nullptr) return children;
    std::optional<ObjectId> next = dict->get_reference("First");
    while (next) {
        if (visited.contains(*next)) break;
        const cos::SharedObject child = document.get_object(next->number);
        const Dictionary* child_dict = child->dict_of();
        if (child_dict == nullptr) break;
        visited.insert(*next);
        children.push_back(*next);
        next = child_dict->get_reference("Next");
    }
    return children;
}

bool outline_item_open(const Dictionary& item) {
    return is_open_count(item.get("Count"));
}

tl::expected<ResolvedBookmark, OutlineError> resolve_bookmark_path(const cos::Document& document,
                                                                   const BookmarkPath& path) {
    const auto root = outline_root(document);
    if (!root || path.empty()) return tl::unexpected(OutlineError::not_found(path));
    ObjectIdSet visited{*root};
    ObjectId parent = *root;
    ObjectId current = *root;
    for (std::uint64_t index : path) {
        const std::vector<ObjectId> children = outline_children(document, current, visited);
        if (index >= children.size()) return tl::unexpected(OutlineError::not_found(path));
        parent = current;
        current = children[static_cast<std::size_t>(index)];
    }
    return ResolvedBookmark{current, parent};
}

tl::expected<ObjectId, OutlineError> bookmark_parent(cos::Document& document,
                                                     const BookmarkPath& path) {
    if (!path.empty()) {
        auto resolved = resolve_bookmark_path(document, path);
        if (!resolved) return tl::unexpected(resolved.error());
        return resolved->bookmark;
    }
    if (auto root = outline_root(document)) return *root;
    const auto catalog_id = document.trailer().get_reference("Root");
    if (!catalog_id) return tl::unexpected(OutlineError(OrganizeError::no_page_tree()));
    Object catalog = *document.get_object(catalog_id->number);
    Dictionary* catalog_dict = dict_of_mut(catalog);
    if (catalog_dict == nullptr) {
        return tl::unexpected(OutlineError(cos::CosError::not_dictionary(*catalog_id)));
    }
    Dictionary root;
    root.set("Type", Object::name("Outlines"));
    const ObjectId root_id = document.add_object(std::move(root));
    catalog_dict->set("Outlines", Object::reference(root_id));
    document.set_object(catalog_id->number, catalog_id->generation, std::move(catalog));
    return root_id;
}

tl::expected<void, cos::CosError> set_entry(cos::Document& document, ObjectId id,
                                            std::string_view key, std::optional<Object> value) {
    Object object = *document.get_object(id.number);
    const Dictionary* current_dict = object.dict_of();
    const Object* current = current_dict != nullptr ? current_dict->get(key) : nullptr;
    if (!value && current == nullptr) return {};
    if (value && current != nullptr && *current == *value) return {};
    Dictionary* dict = dict_of_mut(object);
    if (dict == nullptr) return tl::unexpected(cos::CosError::not_dictionary(id));
    if (value) {
        dict->set(key, std::move(*value));
    } else {
        dict->remove(key);
    }
    document.set_object(id.number, id.generation, std::move(object));
    return {};
}

tl::expected<void, OutlineError> relink_children(cos::Document& document, ObjectId parent,
                                                 const std::vector<ObjectId>& children) {
    if (children.empty()) {
        if (auto r = write(document, parent, "First", std::nullopt); !r) return r;
        return write(document, parent, "Last", std::nullopt);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const ObjectId child = children[i];
        if (auto r = write(document, child, "Parent", Object::reference(parent)); !r) return r;
        std::optional<Object> prev;
        if (i > 0) prev = Object::reference(children[i - 1]);
        if (auto r = write(document, child, "Prev", std::move(prev)); !r) return r;
        std::optional<Object> next;
        if (i + 1 < children.size()) next = Object::reference(children[i + 1]);
        if (auto r = write(document, child, "Next", std::move(next)); !r) return r;
    }
    if (auto r = write(document, parent, "First", Object::reference(children.front())); !r)
        return r;
    return write(document, parent, "Last", Object::reference(children.back()));
}

Object xyz_destination(ObjectId page) {
    return Object::array({Object::reference(page), Object::name("XYZ"), Object::null(),
                          Object::null(), Object::null()});
}

tl::expected<Object, OrganizeError> page_destination(const cos::Document& document,
                                                     std::uint64_t page) {
    auto pages = collect_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    if (page >= pages->size()) return tl::unexpected(OrganizeError::page_does_not_exist(page));
    return xyz_destination((*pages)[static_cast<std::size_t>(page)].id);
}

tl::expected<void, OutlineError> recompute_outline_counts(cos::Document& document) {
    const auto root = outline_root(document);
    if (!root) return {};
    struct Frame {
        ObjectId id;
        std::vector<ObjectId> children;
        std::size_t next = 0;
        std::uint64_t visible = 0;
    };
    ObjectIdSet visited{*root};
    std::vector<Frame> stack;
    stack.push_back({*root, outline_children(document, *root, visited)});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.children.size()) {
            const ObjectId child = top.children[top.next++];
            std::vector<ObjectId> grandchildren = outline_children(document, child, visited);
            stack.push_back({child, std::move(grandchildren)});
            continue;
        }
        // All children done: write this node's count and report it to its parent.
        const Frame done = std::move(top);
        stack.pop_back();
        std::optional<Object> count;
        bool open = false;
        if (!done.children.empty()) {
            const std::int64_t g = saturating_count(done.visible);
            if (stack.empty()) {
                count = Object::integer(g);
            } else {
                const cos::SharedObject node = document.get_object(done.id.number);
                const Dictionary* dict = node->dict_of();
                open = dict != nullptr && outline_item_open(*dict);
                count = Object::integer(open ? g : -g);
            }
        }
        if (auto r = write(document, done.id, "Count", std::move(count)); !r) return r;
        if (!stack.empty()) {
            Frame& parent = stack.back();
            parent.visible =
                saturating_add(parent.visible, open ? saturating_add(done.visible, 1) : 1);
        }
    }
    return {};
}

tl::expected<BookmarkPath, OutlineError> add_bookmark(cos::Document& document,
                                                      const BookmarkPath& parent_path,
                                                      std::uint64_t position,
                                                      std::string_view title, std::uint64_t page) {
    if (is_blank(title)) return tl::unexpected(OutlineError::empty_title());
    auto destination = page_destination(document, page);
    if (!destination) return tl::unexpected(OutlineError(destination.error()));
    auto parent = bookmark_parent(document, parent_path);
    if (!parent) return tl::unexpected(parent.error());
    ObjectIdSet visited{*parent};
    std::vector<ObjectId> children = outline_children(document, *parent, visited);
    Dictionary item;
    item.set("Title", Object::string(cos::encode_text_string(title)));
    item.set("Dest", std::move(*destination));
    const ObjectId id = document.add_object(std::move(item));
    const std::size_t at =
        static_cast<std::size_t>(std::min<std::uint64_t>(position, children.size()));
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), id);
    if (auto r = relink_children(document, *parent, children); !r) return tl::unexpected(r.error());
    if (!parent_path.empty()) {
        const cos::SharedObject node = document.get_object(parent->number);
        const Dictionary* dict = node->dict_of();
        if (dict == nullptr || !outline_item_open(*dict)) {
            if (auto r = write(document, *parent, "Count", Object::integer(1)); !r) {
                return tl::unexpected(r.error());
            }
        }
    }
    if (auto r = recompute_outline_counts(document); !r) return tl::unexpected(r.error());
    BookmarkPath result = parent_path;
    result.push_back(at);
    return result;
}

tl::expected<void, OutlineError> rename_bookmark(cos::Document& document, const BookmarkPath& path,
                                                 std::string_view title) {
    if (is_blank(title)) return tl::unexpected(OutlineError::empty_title());
    auto resolved = resolve_bookmark_path(document, path);
    if (!resolved) return tl::unexpected(resolved.error());
    return write(document, resolved->bookmark, "Title",
                 Object::string(cos::encode_text_string(title)));
}

tl::expected<BookmarkPath, OutlineError> move_bookmark(cos::Document& document,
                                                       const BookmarkPath& path,
                                                       const BookmarkPath& new_parent,
                                                       std::uint64_t position) {
    if (new_parent.size() >= path.size() &&
        std::equal(path.begin(), path.end(), new_parent.begin())) {
        return tl::unexpected(OutlineError::move_into_itself());
    }
    auto resolved = resolve_bookmark_path(document, path);
    if (!resolved) return tl::unexpected(resolved.error());
    ObjectIdSet old_visited{resolved->parent};
    std::vector<ObjectId> old_children = outline_children(document, resolved->parent, old_visited);
    std::erase(old_children, resolved->bookmark);
    if (auto r = relink_children(document, resolved->parent, old_children); !r) {
        return tl::unexpected(r.error());
    }
    // Removing the bookmark shifts its later siblings (and what lies below them) up by one.
    BookmarkPath adjusted = new_parent;
    const std::size_t level = path.size() - 1;
    if (adjusted.size() >= path.size() &&
        std::equal(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(level),
                   adjusted.begin()) &&
        adjusted[level] > path[level]) {
        --adjusted[level];
    }
    auto parent = bookmark_parent(document, adjusted);
    if (!parent) return tl::unexpected(parent.error());
    ObjectIdSet visited{*parent};
    std::vector<ObjectId> children = outline_children(document, *parent, visited);
    const std::size_t at =
        static_cast<std::size_t>(std::min<std::uint64_t>(position, children.size()));
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), resolved->bookmark);
    if (auto r = relink_children(document, *parent, children); !r) return tl::unexpected(r.error());
    if (auto r = recompute_outline_counts(document); !r) return tl::unexpected(r.error());
    adjusted.push_back(at);
    return adjusted;
}

tl::expected<void, OutlineError> delete_bookmark(cos::Document& document,
                                                 const BookmarkPath& path) {
    auto resolved = resolve_bookmark_path(document, path);
    if (!resolved) return tl::unexpected(resolved.error());
    ObjectIdSet visited{resolved->parent};
    std::vector<ObjectId> children = outline_children(document, resolved->parent, visited);
    std::erase(children, resolved->bookmark);
    if (auto r = relink_children(document, resolved->parent, children); !r) return r;
    return recompute_outline_counts(document);
}

tl::expected<void, OutlineError> set_bookmark_destination(cos::Document& document,
                                                          const BookmarkPath& path,
                                                          std::uint64_t page) {
    auto destination = page_destination(document, page);
    if (!destination) return tl::unexpected(OutlineError(destination.error()));
    auto resolved = resolve_bookmark_path(document, path);
    if (!resolved) return tl::unexpected(resolved.error());
    if (auto r = write(document, resolved->bookmark, "Dest", std::move(*destination)); !r) return r;
    return write(document, resolved->bookmark, "A", std::nullopt);
}

}  // namespace kv::organize

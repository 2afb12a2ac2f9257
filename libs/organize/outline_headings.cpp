#include "organize/outline_headings.h"

#include "organize/object_ids.h"
#include "organize/outline_editor.h"
#include "organize/pages.h"

namespace kv::organize {

using cos::Dictionary;
using cos::Object;
using cos::ObjectId;

tl::expected<BookmarkPath, OutlineError> outline_from_headings(
    cos::Document& document, std::string_view title, const std::vector<HeadingEntry>& headings) {
    if (headings.empty()) return tl::unexpected(OutlineError::no_headings());
    auto pages = collect_pages(document);
    if (!pages) return tl::unexpected(OutlineError(pages.error()));
    std::vector<ObjectId> heading_pages;
    for (const HeadingEntry& heading : headings) {
        if (heading.page >= pages->size()) {
            return tl::unexpected(OutlineError(OrganizeError::page_does_not_exist(heading.page)));
        }
        heading_pages.push_back((*pages)[static_cast<std::size_t>(heading.page)].id);
    }

    struct Entry {
        ObjectId bookmark;
        int level = 0;
        std::vector<ObjectId> children;
    };
    Dictionary top;
    top.set("Title", Object::string(cos::encode_text_string(title)));
    const ObjectId top_id = document.add_object(std::move(top));
    std::vector<Entry> stack{{top_id, 0, {}}};
    std::vector<Entry> finished;
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const HeadingEntry& heading = headings[i];
        Dictionary item;
        item.set("Title", Object::string(cos::encode_text_string(heading.title)));
        item.set("Dest", xyz_destination(heading_pages[i]));
        if (heading.element) item.set("SE", Object::reference(*heading.element));
        const ObjectId id = document.add_object(std::move(item));
        while (stack.size() > 1 && stack.back().level >= heading.level) {
            finished.push_back(std::move(stack.back()));
            stack.pop_back();
        }
        stack.back().children.push_back(id);
        stack.push_back({id, heading.level, {}});
    }
    for (Entry& entry : stack) finished.push_back(std::move(entry));
    for (const Entry& entry : finished) {
        if (auto r = relink_children(document, entry.bookmark, entry.children); !r) {
            return tl::unexpected(r.error());
        }
        if (!entry.children.empty() && entry.bookmark != top_id) {
            if (auto r = set_entry(document, entry.bookmark, "Count", Object::integer(1)); !r) {
                return tl::unexpected(OutlineError(r.error()));
            }
        }
    }
    auto root = bookmark_parent(document, {});
    if (!root) return tl::unexpected(root.error());
    ObjectIdSet visited{*root};
    std::vector<ObjectId> children = outline_children(document, *root, visited);
    children.insert(children.begin(), top_id);
    if (auto r = relink_children(document, *root, children); !r) return tl::unexpected(r.error());
    if (auto r = set_entry(document, top_id, "Count", Object::integer(1)); !r) {
        return tl::unexpected(OutlineError(r.error()));
    }
    if (auto r = recompute_outline_counts(document); !r) return tl::unexpected(r.error());
    return BookmarkPath{0};
}

}  // namespace kv::organize

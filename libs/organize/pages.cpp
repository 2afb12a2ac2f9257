#include "organize/pages.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "cos/page_tree.h"
#include "organize/object_ids.h"
#include "organize/page_labels.h"

namespace kv::organize {
namespace {

constexpr std::array<std::string_view, 4> kInheritable{"Resources", "MediaBox", "CropBox",
                                                       "Rotate"};

}  // namespace

const cos::Object* PageItem::inherited_value(std::string_view key) const {
    for (const auto& [name, value] : inherited) {
        if (name == key) return &value;
    }
    return nullptr;
}

tl::expected<cos::ObjectId, OrganizeError> pages_root(const cos::Document& document) {
    const auto root = document.trailer().get_reference("Root");
    if (!root) return tl::unexpected(OrganizeError::no_page_tree());
    const cos::SharedObject catalog = document.get_object(root->number);
    const cos::Dictionary* dict = catalog->dict_of();
    if (dict == nullptr) return tl::unexpected(OrganizeError::no_page_tree());
    const auto pages = dict->get_reference("Pages");
    if (!pages) return tl::unexpected(OrganizeError::no_page_tree());
    return *pages;
}

tl::expected<std::vector<PageItem>, OrganizeError> collect_pages(const cos::Document& document) {
    if (auto root = pages_root(document); !root) return tl::unexpected(root.error());
    std::vector<PageItem> items;
    for (cos::PageEntry& entry : cos::walk_page_tree(document)) {
        PageItem item{entry.id, {}};
        // The walk leaves the page's own value first and appends an inherited
        // one only where the page has none, so the first entry is the one
        // that applies.
        for (std::string_view key : kInheritable) {
            if (const cos::Object* value = entry.dictionary.get(key))
                item.inherited.emplace_back(std::string(key), *value);
        }
        items.push_back(std::move(item));
    }
    return items;
}

tl::expected<std::uint64_t, OrganizeError> page_count(const cos::Document& document) {
    auto pages = collect_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    return static_cast<std::uint64_t>(pages->size());
}

tl::expected<void, OrganizeError> write_flat_page_tree(cos::Document& document,
                                                       const std::vector<PageItem>& pages) {
    auto root = pages_root(document);
    if (!root) return tl::unexpected(root.error());
    cos::Array kids;
    kids.reserve(pages.size());
    for (const PageItem& item : pages) {
        cos::Object page = *document.get_object(item.id.number);
        cos::Dictionary* dict = dict_of_mut(page);
        if (dict == nullptr) return tl::unexpected(OrganizeError::not_dictionary(item.id));
        for (std::string_view key : kInheritable) {
            if (dict->contains_key(key)) continue;
            if (const cos::Object* value = item.inherited_value(key)) dict->set(key, *value);
        }
        dict->set("Parent", cos::Object::reference(*root));
        document.set_object(item.id.number, item.id.generation, std::move(page));
        kids.push_back(cos::Object::reference(item.id));
    }
    cos::Object node = *document.get_object(root->number);
    cos::Dictionary* dict = dict_of_mut(node);
    if (dict == nullptr) return tl::unexpected(OrganizeError::not_dictionary(*root));
    dict->set("Type", cos::Object::name("Pages"));
    dict->set("Kids", cos::Object::array(std::move(kids)));
    dict->set("Count", cos::Object::integer(static_cast<std::int64_t>(pages.size())));
    for (std::string_view key : {"Resources", "MediaBox", "CropBox", "Rotate", "Parent"})
        dict->remove(key);
    document.set_object(root->number, root->generation, std::move(node));
    return {};
}

tl::expected<void, OrganizeError> move_page_block(cos::Document& document,
                                                  const std::vector<std::uint64_t>& indices,
                                                  std::uint64_t position) {
    auto pages = collect_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    for (std::uint64_t index : indices) {
        if (index >= pages->size())
            return tl::unexpected(OrganizeError::page_does_not_exist(index));
    }
    std::vector<std::uint64_t> sorted = indices;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<PageItem> block, rest;
    std::vector<std::optional<std::uint64_t>> block_old, rest_old;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pages->size(); ++i) {
        if (next < sorted.size() && sorted[next] == i) {
            block.push_back(std::move((*pages)[i]));
            block_old.push_back(i);
            ++next;
        } else {
            rest.push_back(std::move((*pages)[i]));
            rest_old.push_back(i);
        }
    }
    const std::size_t at = static_cast<std::size_t>(std::min<std::uint64_t>(position, rest.size()));
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(at),
                std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
    rest_old.insert(rest_old.begin() + static_cast<std::ptrdiff_t>(at), block_old.begin(),
                    block_old.end());
    // Labels stay with the pages they were on; a label tree the reader
    // refuses is left as it is.
    const bool labels_readable = read_page_labels(document).has_value();
    if (auto done = write_flat_page_tree(document, rest); !done) return done;
    if (!labels_readable) return {};
    return shift_page_labels(document, rest_old);
}

}  // namespace kv::organize

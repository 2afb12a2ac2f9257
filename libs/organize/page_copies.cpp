#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "organize/insert_pages.h"
#include "organize/page_labels.h"
#include "organize/page_operations.h"
#include "organize/pages.h"

namespace kv::organize {

tl::expected<void, OrganizeError> duplicate_pages(cos::Document& document,
                                                  const std::vector<std::uint64_t>& indexes) {
    auto pages = collect_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    for (std::uint64_t index : indexes) {
        if (index >= pages->size())
            return tl::unexpected(OrganizeError::page_does_not_exist(index));
    }
    if (indexes.empty()) return {};
    std::vector<std::uint64_t> sorted = indexes;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const std::uint64_t after = sorted.back() + 1;
    const bool labels_readable = read_page_labels(document).has_value();
    const cos::Document source = document;
    auto copies = import_page_copies(document, source, sorted, after);
    if (!copies) return tl::unexpected(copies.error());
    if (!labels_readable) return {};
    // The copies continue the labels of the pages before them.
    std::vector<std::optional<std::uint64_t>> old_index;
    for (std::uint64_t i = 0; i < pages->size(); ++i) {
        if (i == after) old_index.insert(old_index.end(), sorted.size(), std::nullopt);
        old_index.push_back(i);
    }
    if (after == pages->size()) old_index.insert(old_index.end(), sorted.size(), std::nullopt);
    return shift_page_labels(document, old_index);
}

tl::expected<void, OrganizeError> replace_pages(cos::Document& document,
                                                const std::vector<std::uint64_t>& targets,
                                                const cos::Document& source,
                                                const std::vector<std::uint64_t>& source_pages) {
    auto pages = collect_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    for (std::uint64_t index : targets) {
        if (index >= pages->size())
            return tl::unexpected(OrganizeError::page_does_not_exist(index));
    }
    if (source_pages.size() != targets.size() || targets.empty())
        return tl::unexpected(OrganizeError::operation_failed(
            fmt::format("{} pages can't replace {}", source_pages.size(), targets.size())));
    const std::uint64_t old_count = pages->size();
    auto added = import_page_copies(document, source, source_pages, old_count);
    if (!added) return tl::unexpected(added.error());

    auto now = collect_pages(document);
    if (!now) return tl::unexpected(now.error());
    static constexpr const char* kReplaced[] = {"Contents", "Resources", "MediaBox", "CropBox",
                                                "BleedBox", "TrimBox",   "ArtBox",   "Rotate"};
    for (std::size_t i = 0; i < added->size() && i < targets.size(); ++i) {
        const cos::ObjectId new_id = (*added)[i];
        const auto item = std::find_if(now->begin(), now->end(),
                                       [&](const PageItem& p) { return p.id == new_id; });
        const cos::SharedObject new_page = document.get_object(new_id.number);
        const cos::Dictionary empty;
        const cos::Dictionary& from = new_page->dict_of() ? *new_page->dict_of() : empty;

        const PageItem& target_item = (*pages)[targets[i]];
        cos::Object target = *document.get_object(target_item.id.number);
        cos::Dictionary* dict = dict_of_mut(target);
        if (dict == nullptr) return tl::unexpected(OrganizeError::not_dictionary(target_item.id));
        for (const char* key : kReplaced) {
            const cos::Object* value = from.get(key);
            if (value == nullptr && item != now->end()) value = item->inherited_value(key);
            if (value != nullptr) {
                dict->set(key, *value);
            } else {
                dict->remove(key);
            }
        }
        document.set_object(target_item.id.number, target_item.id.generation, std::move(target));
    }
    std::vector<std::uint64_t> appended;
    for (std::uint64_t i = 0; i < added->size(); ++i) appended.push_back(old_count + i);
    return delete_pages(document, appended);
}

}  // namespace kv::organize

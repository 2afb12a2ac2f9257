#include <optional>

#include "organize/page_labels.h"
#include "organize/page_operations.h"
#include "organize/pages.h"

namespace kv::organize {
namespace {

std::int64_t normalised(std::int64_t degrees) {
    return ((degrees % 360) + 360) % 360;
}

// An integer, or an integral finite real; anything else counts as none.
std::optional<std::int64_t> rotation_value(const cos::Object* value) {
    if (value == nullptr) return std::nullopt;
    if (const auto i = value->as_integer()) return *i;
    if (const auto r = value->as_real()) return cos::integral_real(*r);
    return std::nullopt;
}

}  // namespace

tl::expected<void, OrganizeError> rotate_pages(cos::Document& document,
                                               const std::vector<std::uint64_t>& indexes,
                                               std::int64_t degrees) {
    if (degrees % 90 != 0)
        return tl::unexpected(
            OrganizeError::operation_failed("rotation must be a multiple of 90 degrees"));
    auto pages = collect_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    for (std::uint64_t index : indexes) {
        if (index >= pages->size())
            return tl::unexpected(OrganizeError::page_does_not_exist(index));
    }
    const std::int64_t base = normalised(degrees);
    for (std::uint64_t index : indexes) {
        const PageItem& item = (*pages)[index];
        cos::Object page = *document.get_object(item.id.number);
        cos::Dictionary* dict = dict_of_mut(page);
        if (dict == nullptr) return tl::unexpected(OrganizeError::not_dictionary(item.id));
        // The page's own value wins; a repeated index sees the value written
        // for it just before.
        std::optional<std::int64_t> current = rotation_value(dict->get("Rotate"));
        if (!current && dict->get("Rotate") == nullptr)
            current = rotation_value(item.inherited_value("Rotate"));
        const std::int64_t turned = (normalised(current.value_or(0)) + base) % 360;
        dict->set("Rotate", cos::Object::integer(turned));
        document.set_object(item.id.number, item.id.generation, std::move(page));
    }
    return {};
}

tl::expected<std::int64_t, OrganizeError> page_rotation(const cos::Document& document,
                                                        std::uint64_t index) {
    auto pages = collect_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    if (index >= pages->size()) return tl::unexpected(OrganizeError::page_does_not_exist(index));
    return normalised(rotation_value((*pages)[index].inherited_value("Rotate")).value_or(0));
}

tl::expected<cos::ObjectId, OrganizeError> insert_blank_page(cos::Document& document,
                                                             std::uint64_t position, double width,
                                                             double height) {
    auto pages = collect_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    auto root = pages_root(document);
    if (!root) return tl::unexpected(root.error());
    cos::Dictionary page;
    page.set("Type", cos::Object::name("Page"));
    page.set("Parent", cos::Object::reference(*root));
    page.set("MediaBox", cos::Object::array({cos::Object::integer(0), cos::Object::integer(0),
                                             cos::Object::real(width), cos::Object::real(height)}));
    page.set("Resources", cos::Object::dictionary({}));
    const cos::ObjectId id = document.add_object(std::move(page));
    const std::size_t at =
        static_cast<std::size_t>(std::min<std::uint64_t>(position, pages->size()));
    std::vector<std::optional<std::uint64_t>> old_index;
    for (std::uint64_t i = 0; i < pages->size(); ++i) old_index.push_back(i);
    old_index.insert(old_index.begin() + static_cast<std::ptrdiff_t>(at), std::nullopt);
    pages->insert(pages->begin() + static_cast<std::ptrdiff_t>(at), PageItem{id, {}});
    const bool labels_readable = read_page_labels(document).has_value();
    if (auto done = write_flat_page_tree(document, *pages); !done)
        return tl::unexpected(done.error());
    if (labels_readable) {
        if (auto done = shift_page_labels(document, old_index); !done)
            return tl::unexpected(done.error());
    }
    return id;
}

}  // namespace kv::organize

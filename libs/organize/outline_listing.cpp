#include "organize/outline_listing.h"

#include <cmath>

#include "cos/utf8.h"
#include "organize/outline_editor.h"
#include "organize/outline_walker.h"
#include "organize/pages.h"

namespace kv::organize {

using cos::Dictionary;
using cos::Object;

namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Cuts leading and trailing characters for which `cut` holds.
template <typename Pred>
std::string trim(const std::string& text, Pred cut) {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool seen_kept = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const auto c = cos::utf8::next(text, i);
        const bool removable = c && cut(*c);
        if (!removable) {
            if (!seen_kept) begin = at;
            seen_kept = true;
            end = i;
        }
    }
    if (!seen_kept) return {};
    return text.substr(begin, end - begin);
}

std::string title_of(const cos::Document& document, const Dictionary& item) {
    const Object* value = item.get("Title");
    if (value == nullptr) return {};
    const cos::SharedObject title = document.resolve(*value);
    if (const cos::PdfString* s = title->as_string()) return cos::decode_text_string(*s);
    if (auto name = title->as_name()) return cos::utf8::lossy(cos::utf8::as_bytes(*name));
    return {};
}

bool count_open(const Dictionary& item) {
    const Object* count = item.get("Count");
    if (count == nullptr) return false;
    if (auto i = count->as_integer()) return *i > 0;
    if (auto r = count->as_real()) return std::isfinite(*r) && std::trunc(*r) == *r && *r > 0;
    return false;
}

}  // namespace

std::string clean_title(std::string title) {
    title = trim(title, [](char32_t c) { return c == 0; });
    return trim(title, is_white_space);
}

std::optional<std::uint64_t> resolve_destination_page(const cos::Document& document,
                                                      const PageIndexMap& pages,
                                                      DestinationIndex& names,
                                                      const Object& destination,
                                                      std::uint64_t nesting) {
    if (nesting > kMaxListedDestinationNesting) return std::nullopt;
    Object value = destination;
    if (auto ref = destination.as_reference()) {
        value = *document.get_object(ref->number);
        if (value.is_reference()) return std::nullopt;
    }
    if (value.is_string() || value.is_name()) {
        const bool is_string = value.is_string();
        const std::string key =
            is_string ? std::string(value.as_string()->view()) : std::string(*value.as_name());
        auto found = lookup_named_destination(
            document, names, key,
            is_string ? DestinationNameKind::String : DestinationNameKind::Name);
        if (!found) return std::nullopt;
        return resolve_destination_page(document, pages, names, *found, nesting + 1);
    }
    if (const cos::Array* items = value.as_array()) {
        if (items->empty()) return std::nullopt;
        const Object& first = items->front();
        if (auto n = first.as_integer()) {
            if (*n >= 0 && static_cast<std::uint64_t>(*n) < pages.size()) return *n;
            return std::nullopt;
        }
        if (auto ref = first.as_reference()) {
            if (auto it = pages.find(*ref); it != pages.end()) return it->second;
        }
        return std::nullopt;
    }
    if (const Dictionary* dict = value.as_dictionary()) {
        if (const Object* d = dict->get("D")) {
            return resolve_destination_page(document, pages, names, *d, nesting + 1);
        }
    }
    return std::nullopt;
}

OutlineListing list_outline_items(const cos::Document& document, std::uint64_t max_depth,
                                  std::uint64_t skip, std::uint64_t max_count) {
    OutlineListing listing;
    const auto root = outline_root(document);
    if (!root) return listing;
    const cos::SharedObject root_object = document.get_object(root->number);
    if (root_object->dict_of() == nullptr || !root_object->dict_of()->get_reference("First")) {
        return listing;
    }
    OutlineWalker walker = OutlineWalker::over(document, *root, max_depth);
    for (std::uint64_t i = 0; i < skip; ++i) {
        if (!next_outline_item(walker)) return listing;
    }
    PageIndexMap pages;
    if (auto list = collect_pages(document)) {
        for (std::size_t i = 0; i < list->size(); ++i) pages[(*list)[i].id] = i;
    }
    DestinationIndex names;
    while (listing.items.size() < max_count) {
        const auto id = next_outline_item(walker);
        if (!id) return listing;
        const cos::SharedObject object = document.get_object(id->number);
        const Dictionary& item = *object->dict_of();
        OutlineItem entry;
        entry.id = *id;
        for (const OutlineLevel& level : walker.stack) entry.path.push_back(level.count - 1);
        entry.title = clean_title(title_of(document, item));
        entry.open = count_open(item);
        if (const Object* dest = item.get("Dest")) {
            entry.page = resolve_destination_page(document, pages, names, *dest);
        }
        if (!entry.page) {
            if (const Object* action = item.get("A")) {
                const cos::SharedObject a = document.resolve(*action);
                if (const Dictionary* a_dict = a->dict_of()) {
                    if (const Object* d = a_dict->get("D")) {
                        entry.page = resolve_destination_page(document, pages, names, *d);
                    }
                }
            }
        }
        listing.items.push_back(std::move(entry));
    }
    if (next_outline_item(walker)) {
        listing.has_more = true;
        listing.next_offset = skip > std::numeric_limits<std::uint64_t>::max() - max_count
                                  ? std::numeric_limits<std::uint64_t>::max()
                                  : skip + max_count;
    }
    return listing;
}

}  // namespace kv::organize

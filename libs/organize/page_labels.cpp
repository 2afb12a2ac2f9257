#include "organize/page_labels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "cos/page_labels.h"
#include "organize/stored_entry.h"

namespace kv::organize {
namespace {

OrganizeError label_error(std::string_view reason) {
    return OrganizeError::operation_failed("Page labels could not be processed: " +
                                           std::string(reason));
}

// Follows a value's reference chain to the first value that is no reference.
tl::expected<cos::SharedObject, OrganizeError> follow(const cos::Document& document,
                                                      const cos::Object& value) {
    if (!value.is_reference()) return std::make_shared<const cos::Object>(value);
    ObjectIdSet chain{*value.as_reference()};
    cos::SharedObject current = document.get_object(value.as_reference()->number);
    while (current->is_reference()) {
        const cos::ObjectId next = *current->as_reference();
        if (chain.size() >= kMaxLabelReferenceChain || !chain.insert(next).second)
            return tl::unexpected(
                label_error("a number tree reference is cyclic or too deeply nested"));
        current = document.get_object(next.number);
    }
    return current;
}

std::optional<std::int64_t> integral(const cos::Object& value) {
    if (const auto i = value.as_integer()) return *i;
    if (const auto r = value.as_real()) return cos::integral_real(*r);
    return std::nullopt;
}

LabelStyle style_of(const cos::Object* value) {
    const auto name = value ? value->as_name() : std::nullopt;
    if (!name || name->size() != 1) return LabelStyle::None;
    switch ((*name)[0]) {
        case 'D':
            return LabelStyle::Decimal;
        case 'R':
            return LabelStyle::UpperRoman;
        case 'r':
            return LabelStyle::LowerRoman;
        case 'A':
            return LabelStyle::UpperLetters;
        case 'a':
            return LabelStyle::LowerLetters;
        default:
            return LabelStyle::None;
    }
}

tl::expected<void, OrganizeError> read_label_range(LabelReadContext& context,
                                                   const cos::Object& value, std::uint64_t start) {
    const cos::Dictionary* dict = value.dict_of();
    if (dict == nullptr) return {};
    std::string prefix;
    if (const cos::Object* p = dict->get("P")) {
        auto resolved = follow(*context.document, *p);
        if (!resolved) return tl::unexpected(resolved.error());
        if (const cos::PdfString* s = (*resolved)->as_string()) {
            if (s->bytes.size() > kMaxRawLabelPrefix)
                return tl::unexpected(label_error("a raw prefix exceeds 2050 bytes"));
            prefix = cos::decode_text_string(*s);
        }
    }
    if (prefix.size() > kMaxLabelText)
        return tl::unexpected(label_error("a decoded prefix exceeds 1024 UTF-8 bytes"));
    if (context.prefix_budget < prefix.size())
        return tl::unexpected(label_error("decoded prefixes exceed 4 MiB in total"));
    context.prefix_budget -= prefix.size();

    const LabelStyle style = style_of(dict->get("S"));
    std::uint64_t first = 1;
    if (const cos::Object* st = dict->get("St")) {
        if (const auto v = st->as_integer()) {
            first = *v >= 2 ? static_cast<std::uint64_t>(*v) : 1;
        } else if (const auto r = st->as_real()) {
            const auto whole = cos::integral_real(*r);
            first = whole && *whole >= 2 ? static_cast<std::uint64_t>(*whole) : 1;
        }
    }
    constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
    if (first > kMax32) {
        if (style != LabelStyle::None)
            return tl::unexpected(
                label_error("a first number exceeds the supported integer range"));
        first = kMax32;
    }
    context.ranges.push_back({std::move(prefix), start, static_cast<std::uint32_t>(first), style});
    return {};
}

tl::expected<void, OrganizeError> read_nums_array(LabelReadContext& context,
                                                  const cos::Object& value) {
    const cos::Array* items = value.as_array();
    if (items == nullptr) return {};
    const std::uint64_t charge = (items->size() + 1) / 2;
    if (context.units < charge)
        return tl::unexpected(label_error("the number tree has too many entries"));
    context.units -= charge;
    for (std::size_t i = 0; i + 1 < items->size(); i += 2) {
        const auto key = integral((*items)[i]);
        if (!key || *key < 0) continue;
        auto entry = follow(*context.document, (*items)[i + 1]);
        if (!entry) return tl::unexpected(entry.error());
        if (auto done = read_label_range(context, **entry, static_cast<std::uint64_t>(*key)); !done)
            return done;
    }
    return {};
}

tl::expected<void, OrganizeError> read_kids_array(LabelReadContext& context,
                                                  const cos::Object& value) {
    const cos::Array* items = value.as_array();
    if (items == nullptr) return {};
    if (context.units < items->size())
        return tl::unexpected(label_error("the number tree has too many entries"));
    context.units -= items->size();
    if (!items->empty() && context.depth >= kMaxLabelTreeDepth)
        return tl::unexpected(label_error("the number tree is too deep"));
    for (const cos::Object& kid : *items) {
        ++context.depth;
        auto done = visit_number_tree_node(context, kid);
        --context.depth;
        if (!done) return done;
    }
    return {};
}

void append_range(std::vector<LabelRange>& out, LabelRange range) {
    // A range that only continues the one before it says nothing new.
    if (!out.empty()) {
        const LabelRange& last = out.back();
        if (last.style == range.style && last.prefix == range.prefix &&
            (range.style == LabelStyle::None
                 ? last.first == range.first
                 : static_cast<std::uint64_t>(last.first) + (range.start - last.start) ==
                       range.first))
            return;
    }
    out.push_back(std::move(range));
}

}  // namespace

tl::expected<void, OrganizeError> visit_number_tree_node(LabelReadContext& context,
                                                         const cos::Object& node) {
    if (context.units == 0)
        return tl::unexpected(label_error("the number tree has too many entries"));
    --context.units;
    if (context.depth > kMaxLabelTreeDepth)
        return tl::unexpected(label_error("the number tree is too deep"));
    if (const auto ref = node.as_reference()) {
        if (!context.visited.insert(*ref).second)
            return tl::unexpected(
                label_error("the number tree repeats a node or contains a cycle"));
        auto resolved = follow(*context.document, node);
        if (!resolved) return tl::unexpected(resolved.error());
        return read_number_tree_node(context, **resolved);
    }
    return read_number_tree_node(context, node);
}

tl::expected<void, OrganizeError> read_number_tree_node(LabelReadContext& context,
                                                        const cos::Object& node) {
    const cos::Dictionary* dict = node.dict_of();
    if (dict == nullptr) return {};
    if (const cos::Object* nums = dict->get("Nums")) {
        auto value = follow(*context.document, *nums);
        if (!value) return tl::unexpected(value.error());
        if (auto done = read_nums_array(context, **value); !done) return done;
    }
    if (const cos::Object* kids = dict->get("Kids")) {
        auto value = follow(*context.document, *kids);
        if (!value) return tl::unexpected(value.error());
        return read_kids_array(context, **value);
    }
    return {};
}

tl::expected<std::vector<LabelRange>, OrganizeError> read_page_labels(
    const cos::Document& document) {
    const auto root = document.trailer().get_reference("Root");
    if (!root) return std::vector<LabelRange>{};
    const cos::SharedObject catalog = document.get_object(root->number);
    const cos::Dictionary* dict = catalog->dict_of();
    const cos::Object* tree = dict ? dict->get("PageLabels") : nullptr;
    if (tree == nullptr) return std::vector<LabelRange>{};
    LabelReadContext context;
    context.document = &document;
    if (auto done = visit_number_tree_node(context, *tree); !done)
        return tl::unexpected(done.error());
    return std::move(context.ranges);
}

LabelRange label_range_at(const std::vector<LabelRange>& ranges, std::uint64_t page) {
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        if (it->start <= page) return *it;
    }
    return LabelRange{};
}

tl::expected<std::uint32_t, OrganizeError> label_number_in_range(const LabelRange& range,
                                                                 std::uint64_t page) {
    if (range.style == LabelStyle::None) return range.first;
    if (page >= range.start && page - range.start < (1ull << 32)) {
        const std::uint64_t number = range.first + (page - range.start);
        if (number > std::numeric_limits<std::uint32_t>::max())
            return tl::unexpected(label_error("a page number overflows"));
        return static_cast<std::uint32_t>(number);
    }
    return tl::unexpected(label_error("a page number is too large"));
}

void ranges_after_page(const std::vector<LabelRange>& ranges, std::uint64_t page,
                       std::vector<LabelRange>& out) {
    for (const LabelRange& range : ranges) {
        if (range.start > page + 1) out.push_back(range);
    }
}

tl::expected<std::string, OrganizeError> label_number_text(LabelStyle style, std::uint32_t number,
                                                           std::uint64_t limit) {
    std::optional<std::string> text;
    switch (style) {
        case LabelStyle::Decimal:
            text = std::to_string(number);
            break;
        case LabelStyle::LowerRoman:
        case LabelStyle::UpperRoman:
            text = cos::format_roman(number, limit);
            break;
        case LabelStyle::LowerLetters:
        case LabelStyle::UpperLetters:
            text = cos::format_letters(number, limit);
            break;
        case LabelStyle::None:
            text = std::string();
            break;
    }
    if (!text || text->size() > limit)
        return tl::unexpected(label_error("a label exceeds 1024 UTF-8 bytes"));
    if (style == LabelStyle::UpperRoman || style == LabelStyle::UpperLetters) {
        for (char& c : *text) c = static_cast<char>(c - 'a' + 'A');
    }
    return std::move(*text);
}

std::string label_number_or_decimal(LabelStyle style, std::uint32_t number) {
    auto text = label_number_text(style, number, kMaxLabelText);
    return text ? std::move(*text) : std::to_string(number);
}

tl::expected<void, OrganizeError> write_page_labels(cos::Document& document,
                                                    const std::vector<LabelRange>& ranges) {
    const auto root = document.trailer().get_reference("Root");
    if (!root) return tl::unexpected(OrganizeError::no_page_tree());
    cos::Array nums;
    for (const LabelRange& range : ranges) {
        const std::uint64_t room =
            range.prefix.size() > kMaxLabelText ? 0 : kMaxLabelText - range.prefix.size();
        if (auto text = label_number_text(range.style, range.first, room); !text)
            return tl::unexpected(text.error());
        cos::Dictionary label;
        label.set("Type", cos::Object::name("PageLabel"));
        static constexpr const char* kStyleNames[] = {"D", "R", "r", "A", "a"};
        if (range.style != LabelStyle::None)
            label.set("S", cos::Object::name(kStyleNames[static_cast<int>(range.style)]));
        if (!range.prefix.empty())
            label.set("P", cos::Object::string(cos::encode_text_string(range.prefix)));
        if (range.first != 1) label.set("St", cos::Object::integer(range.first));
        nums.push_back(cos::Object::integer(static_cast<std::int64_t>(
            std::min<std::uint64_t>(range.start, std::numeric_limits<std::int64_t>::max()))));
        nums.push_back(cos::Object::dictionary(std::move(label)));
    }
    cos::Object catalog = *document.get_object(root->number);
    if (catalog.dict_of() == nullptr) return tl::unexpected(OrganizeError::not_dictionary(*root));
    if (ranges.empty()) {
        if (!catalog.dict_of()->contains_key("PageLabels")) return {};
        cos::Dictionary* dict = catalog.as_dictionary_mut();
        if (dict == nullptr) dict = &catalog.as_stream_mut()->dict;
        dict->remove("PageLabels");
        document.set_object(root->number, root->generation, std::move(catalog));
        return {};
    }
    cos::Dictionary tree;
    tree.set("Nums", cos::Object::array(std::move(nums)));
    const cos::ObjectId id = document.add_object(std::move(tree));
    return set_stored_entry(document, *root, "PageLabels", cos::Object::reference(id));
}

tl::expected<void, OrganizeError> shift_page_labels(
    cos::Document& document, const std::vector<std::optional<std::uint64_t>>& old_index) {
    auto read = read_page_labels(document);
    if (!read) return tl::unexpected(read.error());
    if (read->empty()) return {};
    std::vector<LabelRange> ranges = std::move(*read);
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const LabelRange& a, const LabelRange& b) { return a.start < b.start; });
    // For equal starts the last one read counts.
    std::vector<LabelRange> unique;
    for (LabelRange& range : ranges) {
        if (!unique.empty() && unique.back().start == range.start) {
            unique.back() = std::move(range);
        } else {
            unique.push_back(std::move(range));
        }
    }
    // The new position of the first surviving page of each old range.
    std::vector<std::optional<std::uint64_t>> anchor(unique.size());
    auto range_of = [&](std::uint64_t page) -> std::optional<std::size_t> {
        const auto after = std::upper_bound(
            unique.begin(), unique.end(), page,
            [](std::uint64_t p, const LabelRange& range) { return p < range.start; });
        if (after == unique.begin()) return std::nullopt;
        return static_cast<std::size_t>(after - unique.begin() - 1);
    };
    std::vector<std::optional<std::uint64_t>> first_old(unique.size());
    for (std::uint64_t position = 0; position < old_index.size(); ++position) {
        if (!old_index[position]) continue;
        const auto r = range_of(*old_index[position]);
        if (!r) continue;
        if (!first_old[*r] || *old_index[position] < *first_old[*r]) {
            first_old[*r] = old_index[position];
            anchor[*r] = position;
        }
    }
    std::vector<LabelRange> moved;
    for (std::size_t r = 0; r < unique.size(); ++r) {
        if (!anchor[r]) continue;
        LabelRange range = unique[r];
        // A range whose first pages went keeps numbering from its first kept page.
        auto number = label_number_in_range(range, *first_old[r]);
        if (!number) return tl::unexpected(number.error());
        range.first = *number;
        range.start = *anchor[r];
        moved.push_back(std::move(range));
    }
    std::stable_sort(moved.begin(), moved.end(),
                     [](const LabelRange& a, const LabelRange& b) { return a.start < b.start; });
    std::vector<LabelRange> result;
    for (LabelRange& range : moved) {
        if (!result.empty() && result.back().start == range.start) {
            result.back() = std::move(range);
            continue;
        }
        append_range(result, std::move(range));
    }
    // Pages before the first range take the default labels.
    if (!result.empty() && result.front().start != 0) {
        result.insert(result.begin(), LabelRange{});
    }
    if (result.size() == 1 && result.front() == LabelRange{}) result.clear();
    // A tree that would say the same again is left as it is.
    std::vector<LabelRange> before;
    for (LabelRange& range : unique) append_range(before, std::move(range));
    if (!before.empty() && before.front().start != 0) before.insert(before.begin(), LabelRange{});
    if (before == result) return {};
    return write_page_labels(document, result);
}

}  // namespace kv::organize

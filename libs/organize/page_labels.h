#pragma once
// Page labels: reading the catalog's /PageLabels number tree into ranges under
// firm limits, the numbering of a page inside a range, and writing ranges back.

#include <cstdint>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"
#include "organize/object_ids.h"

namespace kv::organize {

// Limits of one read of a label tree, for the whole tree.
inline constexpr std::uint64_t kLabelUnitBudget = 200'000;
inline constexpr std::uint64_t kLabelPrefixBudget = 4ull << 20;
inline constexpr std::size_t kMaxLabelTreeDepth = 32;
inline constexpr std::size_t kMaxLabelReferenceChain = 32;
inline constexpr std::size_t kMaxRawLabelPrefix = 2050;
inline constexpr std::size_t kMaxLabelText = 1024;

enum class LabelStyle { Decimal, UpperRoman, LowerRoman, UpperLetters, LowerLetters, None };

struct LabelRange {
    std::string prefix;
    std::uint64_t start = 0;
    std::uint32_t first = 1;
    LabelStyle style = LabelStyle::Decimal;

    friend bool operator==(const LabelRange&, const LabelRange&) = default;
};

struct LabelReadContext {
    const cos::Document* document = nullptr;
    std::uint64_t units = kLabelUnitBudget;
    std::uint64_t prefix_budget = kLabelPrefixBudget;
    std::size_t depth = 0;
    ObjectIdSet visited;
    std::vector<LabelRange> ranges;
};

// Visits one node of the tree (the root at depth 0): charges a unit, checks
// depth and repeated nodes, follows the node's reference chain, reads it.
tl::expected<void, OrganizeError> visit_number_tree_node(LabelReadContext& context,
                                                         const cos::Object& node);
tl::expected<void, OrganizeError> read_number_tree_node(LabelReadContext& context,
                                                        const cos::Object& node);

// The ranges of the catalog's /PageLabels, in the order met (not sorted);
// empty when there is none.
tl::expected<std::vector<LabelRange>, OrganizeError> read_page_labels(
    const cos::Document& document);

// The range in force at `page` in ranges sorted by start; the default range
// (decimal from 1) when none starts at or before it.
LabelRange label_range_at(const std::vector<LabelRange>& ranges, std::uint64_t page);
tl::expected<std::uint32_t, OrganizeError> label_number_in_range(const LabelRange& range,
                                                                 std::uint64_t page);
// Appends copies of the ranges that start after page + 1.
void ranges_after_page(const std::vector<LabelRange>& ranges, std::uint64_t page,
                       std::vector<LabelRange>& out);
// The number part of a label, at most `limit` bytes.
tl::expected<std::string, OrganizeError> label_number_text(LabelStyle style, std::uint32_t number,
                                                           std::uint64_t limit);
std::string label_number_or_decimal(LabelStyle style, std::uint32_t number);

// Writes the ranges (sorted by start) as the catalog's /PageLabels tree, or
// removes /PageLabels when there are none. A label that could grow past 1024
// bytes is refused before anything is written.
tl::expected<void, OrganizeError> write_page_labels(cos::Document& document,
                                                    const std::vector<LabelRange>& ranges);

// Keeps the labels with their pages after the page order changed. `old_index`
// holds, for each page of the new order, its index before the change (none
// for a new page). Each range stays anchored at the first of its pages that is
// still there; new pages continue the range they land in. Nothing is written
// when the document has no labels.
tl::expected<void, OrganizeError> shift_page_labels(
    cos::Document& document, const std::vector<std::optional<std::uint64_t>>& old_index);

}  // namespace kv::organize

#pragma once
// Giving a run of pages a new label style, prefix and first number while every other page
// keeps its label, and the checks that keep every label of a range list within its limits.

#include <cstdint>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"
#include "organize/page_labels.h"

namespace kv::organize {

// A label tree holds fewer ranges than this.
inline constexpr std::size_t kMaxLabelRanges = 200'000;

// Labels pages first_page..last_page (zero-based, inclusive) with `style` and `prefix`
// starting at `first_number` (0 counts as 1); the page after the run continues the numbering
// it had. Ranges that only continue their predecessor are dropped; a document left with the
// default labels loses its /PageLabels. Nothing is written when a check fails.
tl::expected<void, OrganizeError> set_page_labels(cos::Document& document, std::uint64_t first_page,
                                                  std::uint64_t last_page, LabelStyle style,
                                                  std::string_view prefix,
                                                  std::uint32_t first_number);

// Checks, per range of `sorted` (by start, starts unique), that the longest label of the
// pages it covers in a document of `page_count` pages fits 1024 bytes and that its numbers
// stay within 32 bits.
tl::expected<void, OrganizeError> check_label_lengths(const std::vector<LabelRange>& sorted,
                                                      std::uint64_t page_count);

// Checks a range list (any order) as a whole and writes it as the page-label tree; an empty
// list removes the tree.
tl::expected<void, OrganizeError> write_checked_page_labels(cos::Document& document,
                                                            const std::vector<LabelRange>& ranges);

}  // namespace kv::organize

#include "organize/page_labels_writer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "organize/pages.h"

namespace kv::organize {

namespace {

constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kRangeSpan = 1ull << 32;

OrganizeError label_failure(std::string_view reason) {
    return OrganizeError::operation_failed("Page labels could not be processed: " +
                                           std::string(reason));
}

std::uint64_t digit_count(std::uint64_t n) {
    std::uint64_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// Letters of the roman numeral of n: one "m" per thousand plus the hundreds, tens and units.
std::uint64_t roman_length(std::uint64_t n) {
    static constexpr std::uint64_t kDigit[] = {0, 1, 2, 3, 2, 1, 2, 3, 4, 2};
    return n / 1000 + kDigit[(n / 100) % 10] + kDigit[(n / 10) % 10] + kDigit[n % 10];
}

// The longest roman numeral among a..b: only the partial thousands at both ends are looked
// at number by number; a whole thousand in between contributes its ...888.
std::uint64_t longest_roman(std::uint64_t a, std::uint64_t b) {
    std::uint64_t longest = 0;
    const auto scan = [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t n = from; n <= to; ++n) longest = std::max(longest, roman_length(n));
    };
    if (a / 1000 == b / 1000) {
        scan(a, b);
        return longest;
    }
    scan(a, a / 1000 * 1000 + 999);
    scan(b / 1000 * 1000, b);
    if (b / 1000 - a / 1000 >= 2) longest = std::max(longest, (b / 1000 - 1) + 12);
    return longest;
}

bool same_look(const LabelRange& a, const LabelRange& b) {
    return a.style == b.style && a.prefix == b.prefix;
}

}  // namespace

tl::expected<void, OrganizeError> check_label_lengths(const std::vector<LabelRange>& sorted,
                                                      std::uint64_t page_count) {
    if (page_count == 0) return {};
    const std::uint64_t last_page = page_count - 1;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const LabelRange& range = sorted[i];
        if (range.start > last_page || range.style == LabelStyle::None) continue;
        std::uint64_t range_last = last_page;
        if (i + 1 < sorted.size() && sorted[i + 1].start > 0) {
            range_last = std::min(range_last, sorted[i + 1].start - 1);
        }
        const std::uint64_t span = range_last - range.start;
        const std::uint64_t largest = span > std::numeric_limits<std::uint64_t>::max() - range.first
                                          ? std::numeric_limits<std::uint64_t>::max()
                                          : range.first + span;
        if (range.prefix.size() > kMaxLabelText) {
            return tl::unexpected(label_failure("a prefix exceeds 1024 UTF-8 bytes"));
        }
        const std::uint64_t top = std::min(largest, kMax32);
        std::uint64_t longest = 0;
        switch (range.style) {
            case LabelStyle::Decimal:
                longest = digit_count(top);
                break;
            case LabelStyle::UpperRoman:
            case LabelStyle::LowerRoman:
                longest = longest_roman(range.first, top);
                break;
            case LabelStyle::UpperLetters:
            case LabelStyle::LowerLetters:
                longest = (top - 1) / 26 + 1;
                break;
            case LabelStyle::None:
                break;
        }
        if (range.prefix.size() + longest > kMaxLabelText) {
            return tl::unexpected(label_failure("a label exceeds 1024 UTF-8 bytes"));
        }
        if (largest > kMax32) return tl::unexpected(label_failure("a page number overflows"));
    }
    return {};
}

tl::expected<void, OrganizeError> write_checked_page_labels(cos::Document& document,
                                                            const std::vector<LabelRange>& ranges) {
    if (auto root = pages_root(document); !root) return tl::unexpected(root.error());
    if (ranges.empty()) return write_page_labels(document, ranges);
    if (ranges.size() >= kMaxLabelRanges) {
        return tl::unexpected(label_failure("the number tree has too many entries"));
    }
    for (const LabelRange& range : ranges) {
        if (range.first == 0 ||
            range.start > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return tl::unexpected(label_failure(
                "range starts and first numbers must be valid positive PDF integers"));
        }
        if (range.prefix.size() > kMaxLabelText) {
            return tl::unexpected(label_failure("a prefix exceeds 1024 UTF-8 bytes"));
        }
        auto text =
            label_number_text(range.style, range.first, kMaxLabelText - range.prefix.size());
        if (!text) return tl::unexpected(text.error());
    }
    std::vector<LabelRange> sorted = ranges;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LabelRange& a, const LabelRange& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i].start == sorted[i - 1].start) {
            return tl::unexpected(label_failure("range start pages must be unique"));
        }
    }
    auto count = page_count(document);
    if (!count) return tl::unexpected(count.error());
    if (auto checked = check_label_lengths(sorted, *count); !checked) return checked;
    return write_page_labels(document, sorted);
}

tl::expected<void, OrganizeError> set_page_labels(cos::Document& document, std::uint64_t first_page,
                                                  std::uint64_t last_page, LabelStyle style,
                                                  std::string_view prefix,
                                                  std::uint32_t first_number) {
    if (prefix.size() > kMaxLabelText) {
        return tl::unexpected(label_failure("a prefix exceeds 1024 UTF-8 bytes"));
    }
    auto count = page_count(document);
    if (!count) return tl::unexpected(count.error());
    if (last_page >= *count) return tl::unexpected(OrganizeError::page_does_not_exist(last_page));
    if (first_page > last_page) {
        return tl::unexpected(OrganizeError::page_does_not_exist(first_page));
    }
    auto read = read_page_labels(document);
    if (!read) return tl::unexpected(read.error());
    // Sorted by start; of ranges with one start, the one read last counts.
    std::vector<LabelRange> existing;
    std::vector<LabelRange> ordered = std::move(*read);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const LabelRange& a, const LabelRange& b) { return a.start < b.start; });
    for (LabelRange& range : ordered) {
        if (!existing.empty() && existing.back().start == range.start) {
            existing.back() = std::move(range);
        } else {
            existing.push_back(std::move(range));
        }
    }
    if (existing.empty() || existing.front().start != 0)
        existing.insert(existing.begin(), LabelRange{});

    std::vector<LabelRange> ranges;
    for (const LabelRange& range : existing) {
        if (range.start < first_page) ranges.push_back(range);
    }
    ranges.push_back(
        {std::string(prefix), first_page, first_number == 0 ? 1u : first_number, style});
    const std::uint64_t after = last_page + 1;
    if (after < *count) {
        const LabelRange current = label_range_at(existing, after);
        auto number = label_number_in_range(current, after);
        if (!number) return tl::unexpected(number.error());
        ranges.push_back({current.prefix, after, *number, current.style});
        for (const LabelRange& range : existing) {
            if (range.start > after) ranges.push_back(range);
        }
    }

    std::vector<LabelRange> kept;
    for (LabelRange& range : ranges) {
        if (!kept.empty()) {
            const LabelRange& last = kept.back();
            const std::uint64_t distance = range.start - last.start;
            if (same_look(last, range) && distance < kRangeSpan &&
                last.first + distance <= kMax32 && last.first + distance == range.first) {
                continue;
            }
        }
        kept.push_back(std::move(range));
    }
    if (kept.size() == 1 && kept.front() == LabelRange{}) kept.clear();
    return write_checked_page_labels(document, kept);
}

}  // namespace kv::organize

#include "desktop-ui/panels/bookmark_tree.h"

#include <algorithm>

#include "desktop-ui/translate.h"

namespace desktop_ui {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

std::vector<std::size_t> char_starts(std::string_view s) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
    out.push_back(s.size());
    return out;
}

void collect_matches(std::span<const BookmarkNode> nodes, BookmarkPath& path,
                     std::string_view query,
                     const std::function<std::string(std::string_view)>& fold,
                     std::set<BookmarkPath>& out, std::size_t& budget) {
    for (std::size_t i = 0; i < nodes.size() && budget > 0; ++i, --budget) {
        path.push_back(i);
        if (fold(nodes[i].title).find(query) != std::string::npos) {
            for (std::size_t k = 1; k <= path.size(); ++k)
                out.insert(BookmarkPath(path.begin(), path.begin() + k));
        }
        collect_matches(nodes[i].children, path, query, fold, out, budget);
        path.pop_back();
    }
}

}  // namespace

bool bookmark_default_open(std::size_t depth, bool stored_open) {
    return depth == 0 || stored_open;
}

bool bookmark_open_by_request(std::size_t depth, std::int64_t request) {
    return static_cast<std::uint64_t>(depth) < static_cast<std::uint64_t>(request);
}

std::string fit_bookmark_label(std::string_view label, float max_width,
                               const std::function<float(std::string_view)>& measure) {
    const auto starts = char_starts(label);
    std::size_t chars = std::min(starts.size() - 1, kBookmarkLabelPrefix);
    std::string prefix(label.substr(0, starts[chars]));
    if (chars == starts.size() - 1 && measure(prefix) <= max_width) return prefix;
    while (chars > 0) {
        --chars;
        prefix.resize(starts[chars]);
        std::string candidate = prefix + std::string(kEllipsis);
        if (measure(candidate) <= max_width || chars == 0) return candidate;
    }
    return std::string(kEllipsis);
}

float bookmark_title_wrap(float available, float depth_indent, float label_width) {
    return std::max(
        available - depth_indent - kBookmarkTitleStart - label_width - kBookmarkLabelGap,
        kBookmarkMinWrap);
}

float bookmark_row_height(float title_height) {
    return std::max(title_height + 12, kBookmarkMinRow);
}

XRange mirror_in_row(XRange r, float row_left, float row_right) {
    return {row_left + row_right - r.right, row_left + row_right - r.left};
}

std::set<BookmarkPath> bookmark_matches(std::span<const BookmarkNode> outline,
                                        std::string_view folded_query,
                                        const std::function<std::string(std::string_view)>& fold,
                                        const std::optional<BookmarkRename>& rename) {
    std::set<BookmarkPath> out;
    BookmarkPath path;
    // The outline reader already bounds the outline; this bounds the walk too.
    std::size_t budget = 1'000'000;
    collect_matches(outline, path, folded_query, fold, out, budget);
    if (rename)
        for (std::size_t k = 1; k <= rename->path.size(); ++k)
            out.insert(BookmarkPath(rename->path.begin(), rename->path.begin() + k));
    return out;
}

std::vector<BookmarkMenuEntry> bookmark_context_entries(std::uint64_t current_page,
                                                        std::size_t index, std::size_t siblings,
                                                        std::size_t depth) {
    using K = BookmarkAction::Kind;
    const std::string page = std::to_string(current_page + 1);
    return {
        {std::string(tr("Rename")), true, K::Rename},
        {fill_placeholders(tr("Set to current page ({n})"), {{"n", page}}), true,
         K::SetToCurrentPage},
        {"", false, std::nullopt},
        {std::string(tr("Move up")), index > 0, K::MoveUp},
        {std::string(tr("Move down")), index + 1 < siblings, K::MoveDown},
        {std::string(tr("Indent")), index > 0, K::Indent},
        {std::string(tr("Outdent")), depth > 0, K::Outdent},
        {"", false, std::nullopt},
        {std::string(tr("Delete")), true, K::Delete},
    };
}

}  // namespace desktop_ui

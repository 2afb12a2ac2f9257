#pragma once
// The bookmarks panel's tree, what every row needs besides drawing: the
// requests a row leaves for the panel (go to a destination, rename, the
// outline edits of the context menu), the open state's default, the page
// label fitted into its column, the row measures (mirrored for right-to-left
// interfaces) and the search's match set.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/inspect_structure.h"

namespace desktop_ui {

using BookmarkNode = kv::render::OutlineItem;
using BookmarkPath = std::vector<std::size_t>;

// The one outline request a frame raises; a later one replaces an earlier one.
struct BookmarkAction {
    enum class Kind : std::uint8_t {
        New,
        Rename,
        CommitRename,
        SetToCurrentPage,
        Delete,
        MoveUp,
        MoveDown,
        Indent,
        Outdent,
        NewFromStructure,
    };
    Kind kind = Kind::New;
    BookmarkPath path;
    std::string title;  // CommitRename only
    bool operator==(const BookmarkAction&) const = default;
};

// The bookmark whose title is being edited in place.
struct BookmarkRename {
    BookmarkPath path;
    std::string text;
};

// Where a click on a row goes.
struct BookmarkNavigation {
    std::uint64_t page = 0;
    kv::render::DestinationView view;
};

// Handed to every row of one frame.
struct BookmarkTreeContext {
    // While present, every drawn row's open state becomes (depth < request),
    // the request taken as unsigned: -1 opens all, 0 closes all.
    std::optional<std::int64_t> expand_request;
    std::optional<BookmarkNavigation> navigate;
    std::optional<BookmarkAction> action;
    std::optional<BookmarkRename>* rename = nullptr;
    std::set<BookmarkPath> matches;
    std::uint64_t current_page = 0;
    bool editable = false;
    bool search_active = false;
};

// Row measures, in points.
inline constexpr float kBookmarkIndent = 16;
inline constexpr float kBookmarkTitleStart = 20;
inline constexpr float kBookmarkTitleTop = 6;
inline constexpr float kBookmarkLabelGap = 12;
inline constexpr float kBookmarkMinWrap = 60;
inline constexpr float kBookmarkMinRow = 28;
inline constexpr float kBookmarkLabelMax = 72;
inline constexpr float kBookmarkLabelInset = 6;
inline constexpr std::size_t kBookmarkLabelPrefix = 64;

// Open when nothing is stored: top-level bookmarks, and others stored as open.
bool bookmark_default_open(std::size_t depth, bool stored_open);
bool bookmark_open_by_request(std::size_t depth, std::int64_t request);

// The page label cut to `max_width` with "…" (always cut past 64 characters).
std::string fit_bookmark_label(std::string_view label, float max_width,
                               const std::function<float(std::string_view)>& measure);

float bookmark_title_wrap(float available, float depth_indent, float label_width);
float bookmark_row_height(float title_height);

// An x range of a row mirrored about the row for a right-to-left interface.
struct XRange {
    float left = 0;
    float right = 0;
    bool operator==(const XRange&) const = default;
};
XRange mirror_in_row(XRange range, float row_left, float row_right);

// The search's match set: every bookmark whose folded title contains the
// folded query, with all its ancestors, plus the bookmark being renamed.
std::set<BookmarkPath> bookmark_matches(std::span<const BookmarkNode> outline,
                                        std::string_view folded_query,
                                        const std::function<std::string(std::string_view)>& fold,
                                        const std::optional<BookmarkRename>& rename);

// One row of the context menu: its translated label ("{n}" filled), whether
// it is enabled, and its action; a separator has no label.
struct BookmarkMenuEntry {
    std::string label;
    bool enabled = true;
    std::optional<BookmarkAction::Kind> kind;
};
std::vector<BookmarkMenuEntry> bookmark_context_entries(std::uint64_t current_page,
                                                        std::size_t index, std::size_t siblings,
                                                        std::size_t depth);

}  // namespace desktop_ui

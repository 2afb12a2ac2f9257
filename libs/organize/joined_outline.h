#pragma once
// The bookmarks of joined documents: each source's outline captured through its import, and
// the combined outline with one bookmark per document above that document's own bookmarks.

#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"
#include "organize/object_ids.h"

namespace kv::organize {

// A captured outline stops after this many bookmarks and below this many levels.
inline constexpr std::uint64_t kMaxCapturedBookmarks = 10000;
inline constexpr std::uint64_t kMaxCapturedDepth = 32;

// One bookmark of a source, its values as the source holds them; the destination names the
// copied page in the target.
struct CapturedBookmark {
    std::vector<CapturedBookmark> children;
    std::optional<cos::Object> title;
    std::optional<cos::Object> colour;
    std::optional<cos::Object> flags;
    std::optional<cos::Object> destination;
    // An action other than go-to (a web link, a script), copied into the target.
    std::optional<cos::Object> action;
    bool open = false;
};

// One joined document's bookmark: its display name, the first page imported from it and its
// own bookmarks.
struct InputOutline {
    std::string name;
    cos::ObjectId first_page;
    std::vector<CapturedBookmark> bookmarks;
};

// Reads the source's outline, with destinations translated through the import's page map
// (source page to target page). Bookmarks to pages that were not imported keep no
// destination. Never fails: damaged outlines give fewer bookmarks.
std::vector<CapturedBookmark> capture_outline(cos::Document& target, const cos::Document& source,
                                              ObjectIdMap page_map);

// Writes a fresh outline with one closed bookmark per input (opening its first page) over
// its captured bookmarks, makes it the catalog's /Outlines and asks viewers to show it. An
// empty list writes nothing.
tl::expected<void, OrganizeError> write_combined_outline(cos::Document& target,
                                                         const std::vector<InputOutline>& inputs);

}  // namespace kv::organize

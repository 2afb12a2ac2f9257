#pragma once
// The render cache's memory budgets. The planner decides what to ask for
// within them and the intake stores results within the same figures, so a
// result the planner asked for is never refused by the intake (which would
// leave it wanted and asked for again forever).

#include <cstddef>
#include <cstdint>

namespace desktop_ui::view {

inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// Whole-page images: pages wanted per frame and bytes held.
inline constexpr std::size_t kMaxWantedPages = 24;
inline constexpr std::uint64_t kPageImageBudget = 128 * kMiB;
// Tiles demanded per frame and held.
inline constexpr std::uint64_t kTileBudget = 128 * kMiB;
// Thumbnails, spread over the demanded ones by scaling them down.
inline constexpr std::uint64_t kThumbnailBudget = 24 * kMiB;
// The pages on screen may go beyond the budgets above so that what the user
// looks at is always drawn sharp, but only this far: a view of enormous pages
// must not be able to take all memory.
inline constexpr std::uint64_t kPriorityImageLimit = 256 * kMiB;
// Page texts are trimmed once this many are cached; the pages in use and the
// nearest others (one fewer than this) stay.
inline constexpr std::size_t kPageTextTrimAt = 25;
inline constexpr std::size_t kPageTextsKept = 24;
// A thumbnail fits this box, in points of the interface.
inline constexpr float kThumbnailBoxWidth = 240;
inline constexpr float kThumbnailBoxHeight = 320;

}  // namespace desktop_ui::view

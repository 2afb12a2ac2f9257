#pragma once
// Bounds of a docking layout. A layout comes from the settings file and from
// automation clients, so every walk over it is bounded by these numbers.

#include <cstddef>

namespace mardel_ui {

// Coordinates and sizes in points: far beyond any arrangement of screens, yet
// small enough that layout arithmetic on them stays finite and precise.
inline constexpr float kMaxCoordinate = 1'000'000.0f;
// Largest fixed split extent and stack entry height, in points.
inline constexpr float kMaxExtent = 1'000'000.0f;
// Groups and panels: far more than any window can show, small enough that
// validation stays cheap every frame.
inline constexpr std::size_t kMaxFloatingGroups = 4096;
inline constexpr std::size_t kMaxGroupPanels = 4096;
inline constexpr std::size_t kMaxPanels = 4096;
// Tree size and depth: the primitives recurse over the tree, so depth is what
// keeps a hostile layout from exhausting the call stack.
inline constexpr std::size_t kMaxTreeNodes = 8192;
inline constexpr std::size_t kMaxTreeDepth = 64;

}  // namespace mardel_ui

#pragma once
// The pages of a document in order, with inherited attributes filled in, and
// the geometry of one page.

#include <cstdint>
#include <utility>
#include <vector>

#include "cos/document.h"
#include "cos/rectangle.h"

namespace kv::cos {

// A page-tree walk examines at most this many /Kids entries (and so lists at
// most this many pages): it caps the work and memory one hostile file can
// demand, while real documents stay far below it.
inline constexpr std::size_t kMaxPageTreeNodes = 1'000'000;
// Pages listed again (a page object reached a second time, or a page inside a
// subtree reached a second time) copy their dictionaries again; those copies
// may take about this many bytes in all before the walk ends, so a large page
// listed a million times cannot multiply its memory a million times.
inline constexpr std::uint64_t kMaxRepeatedPageBytes = 256ull << 20;

struct PageEntry {
    // A copy of the page dictionary with inherited /Resources, /MediaBox,
    // /CropBox and /Rotate appended where the page has none of its own.
    Dictionary dictionary;
    // The page object; number 0 for a page written directly inside its
    // parent's /Kids rather than as an object of its own.
    ObjectId id;
};

// The pages in document order; empty when there is no usable page tree.
// A page reached twice (listed twice, or under two parents) is listed twice;
// a node that is its own ancestor is skipped there. Missing nodes and bad
// /Type entries shorten the list instead of failing it. Nodes written
// directly inside /Kids are read like referenced ones.
std::vector<PageEntry> walk_page_tree(const Document& document);

// US Letter, for pages without a usable /MediaBox.
inline constexpr Rect kDefaultMediaBox{0, 0, 612, 792};
// Largest /UserUnit honoured; larger values are clamped.
inline constexpr double kMaxUserUnit = 75000;

// /MediaBox (or US Letter), cut to /CropBox when they overlap with area.
Rect page_crop_box(const Dictionary& page, const Document& document);
// /Rotate reduced into 0..359 and lowered to 0, 90, 180 or 270.
int page_rotation(const Dictionary& page, const Document& document);
// /UserUnit limited to 1..75000; 1 when missing or unusable.
double page_user_unit(const Dictionary& page, const Document& document);
// Width and height of the visible box times the user unit, exchanged for
// rotations of 90 and 270.
std::pair<double, double> page_display_size(const Dictionary& page, const Document& document);
// Maps displayed-page coordinates (after rotation, origin at the lower left,
// in points) to PDF user space.
Matrix page_display_matrix(const Dictionary& page, const Document& document);

}  // namespace kv::cos

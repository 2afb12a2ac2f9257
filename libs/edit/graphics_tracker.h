#pragma once
// Follows the parts of the graphics state that object listings need: the
// current transformation matrix, the clipping rectangle and the clipping paths
// in page space, through q/Q, cm, path construction and clipping.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <tl/expected.hpp>
#include <vector>

#include "content/content.h"
#include "edit/edit_error.h"
#include "edit/page_content.h"

namespace kv::edit {

// Bounds that keep hostile content from making the tracker grow without end.
inline constexpr std::size_t kMaxPathElements = 16384;
inline constexpr std::size_t kMaxSavedStates = 4096;
inline constexpr std::size_t kMaxClipPaths = 256;

struct PathElement {
    enum class Kind { Move, Line, Curve, Close };
    Kind kind = Kind::Move;
    // Move/Line: the point in 0..1; Curve: two control points and the end point.
    std::array<double, 6> points{};
};
using Path = std::vector<PathElement>;
using SharedPath = std::shared_ptr<const Path>;

struct ClipPath {
    SharedPath path;
    bool even_odd = false;
};

enum class PendingClip { None, NonZero, EvenOdd };

struct GraphicsTracker {
    struct Saved {
        MatrixValues ctm;
        RectValues clip_rect;
        std::vector<ClipPath> clip_paths;
    };

    std::vector<ClipPath> clip_paths;
    MatrixValues ctm = kIdentity;
    RectValues clip_rect{0, 0, 0, 0};
    std::vector<Saved> saved;
    Path current_path;
    PendingClip pending_clip = PendingClip::None;

    // A fresh tracker whose clipping rectangle is `clip`.
    static GraphicsTracker starting_with(const RectValues& clip);
};

// The overlap of two rectangles (x0 y0 x1 y1); none unless it has area. A NaN
// side takes the other rectangle's value.
std::optional<RectValues> intersect_rect(const RectValues& a, const RectValues& b);

// Applies one operation.
tl::expected<void, EditError> track_graphics_op(GraphicsTracker& tracker,
                                                const content::Operation& op);

// The exact bounding box of a path (curves by their extremes); none for an
// empty path.
std::optional<RectValues> path_bounds(const Path& path);

}  // namespace kv::edit

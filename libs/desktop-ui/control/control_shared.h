#pragma once
// What the control channel's frame hooks and its dispatcher share: the
// widget tree of the latest frame, the input batches waiting to be fed one
// per frame, and the count of finished frames. Plus the answers that wait
// for frames or for a screenshot.

#include <cstdint>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/frame/input_events.h"

namespace desktop_ui {

class ReplySender;

using InputBatch = std::vector<InputEvent>;

struct ControlShared {
    std::mutex mutex;
    WidgetSnapshot snapshot;
    std::deque<InputBatch> input;
    std::uint64_t frames = 0;
};

// Appends the batches; the frames to wait for the answer (batches + 1).
std::uint32_t queue_input_batches(ControlShared& shared, std::vector<InputBatch> batches);
std::uint64_t control_frame_count(ControlShared& shared);

// Before a frame: the oldest waiting batch (its events go to the end of the
// frame's input); `more` tells whether batches remain.
std::optional<InputBatch> take_input_batch(ControlShared& shared, bool& more);
// After a frame: counts it and keeps its widget tree.
void finish_control_frame(ControlShared& shared, WidgetSnapshot snapshot);

// A region of the window in points.
struct ControlRegion {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

}  // namespace desktop_ui

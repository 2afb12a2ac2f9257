#include "desktop-ui/control/control_shared.h"

namespace desktop_ui {

std::uint32_t queue_input_batches(ControlShared& shared, std::vector<InputBatch> batches) {
    const auto count = static_cast<std::uint32_t>(batches.size());
    std::lock_guard lock(shared.mutex);
    for (auto& batch : batches) shared.input.push_back(std::move(batch));
    return count + 1;
}

std::uint64_t control_frame_count(ControlShared& shared) {
    std::lock_guard lock(shared.mutex);
    return shared.frames;
}

std::optional<InputBatch> take_input_batch(ControlShared& shared, bool& more) {
    std::lock_guard lock(shared.mutex);
    more = false;
    if (shared.input.empty()) return std::nullopt;
    InputBatch batch = std::move(shared.input.front());
    shared.input.pop_front();
    more = !shared.input.empty();
    return batch;
}

void finish_control_frame(ControlShared& shared, WidgetSnapshot snapshot) {
    std::lock_guard lock(shared.mutex);
    shared.frames += 1;
    shared.snapshot = std::move(snapshot);
}

}  // namespace desktop_ui

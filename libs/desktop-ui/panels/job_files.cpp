#include "desktop-ui/panels/job_files.h"

#include "platform/atomic_write.h"

namespace desktop_ui {

bool ProgressSlot::report(std::uint64_t done, std::uint64_t total) {
    std::lock_guard lock(mutex_);
    progress_ = {done, total};
    return !cancelled_;
}

void ProgressSlot::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
}

bool ProgressSlot::cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

ProgressSlot::Progress ProgressSlot::progress() const {
    std::lock_guard lock(mutex_);
    return progress_;
}

bool report_progress_pair(ProgressSlot& slot, std::uint64_t done, std::uint64_t total) {
    return slot.report(done, total);
}

std::optional<std::string> write_export_file(const std::filesystem::path& folder,
                                             std::string_view file_name, std::string_view bytes) {
    auto written = platform::write_file_atomic(folder / std::filesystem::path(file_name), bytes);
    if (written) return std::nullopt;
    return std::string(file_name) + ": " + written.error().message();
}

}  // namespace desktop_ui

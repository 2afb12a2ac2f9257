#pragma once
// What background jobs share with the interface: their progress slot, and
// the writing of one exported file.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace desktop_ui {

// The latest progress of one background job and whether the user cancelled
// it; the job writes, the interface reads, each under the lock.
class ProgressSlot {
  public:
    struct Progress {
        std::uint64_t done = 0;
        std::uint64_t total = 0;
    };
    // Stores the progress; false when the job was cancelled and should stop.
    bool report(std::uint64_t done, std::uint64_t total);
    void cancel();
    bool cancelled() const;
    Progress progress() const;

  private:
    mutable std::mutex mutex_;
    Progress progress_;
    bool cancelled_ = false;
};

// The job's side: stores the pair and answers whether to go on.
bool report_progress_pair(ProgressSlot& slot, std::uint64_t done, std::uint64_t total);

// Writes one exported file into `folder` through an atomic write. None on
// success, else "<file name>: <what went wrong>".
std::optional<std::string> write_export_file(const std::filesystem::path& folder,
                                             std::string_view file_name, std::string_view bytes);

}  // namespace desktop_ui

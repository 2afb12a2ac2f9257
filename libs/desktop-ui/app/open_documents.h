#pragma once
// Opening documents: the document-open worker and its job queue, adding a
// document with its tab, opening a path or bytes, and the per-frame steps
// that turn finished opens and the open inboxes into tabs, password prompts
// or messages.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <variant>

#include "desktop-ui/app/app_state.h"

namespace desktop_ui {

// Jobs waiting for the open worker beyond this are refused.
inline constexpr std::size_t kMaxWaitingOpenJobs = 16;
// Files larger than this are not read into memory to be opened.
inline constexpr std::uint64_t kMaxOpenFileBytes = std::uint64_t{4} << 30;

// One job for the open worker: a file to read, or bytes already in memory.
struct OpenJob {
    std::uint64_t token = 0;
    std::string name;
    std::optional<std::string> path;
    SharedBytes bytes;  // set for documents that exist only in memory
    std::optional<std::string> password;
    kv::engine::LoadContext load;
    ResultSender<OpenMessage> reply;
};

// The queue shared by the interface and one open worker thread.
class OpenQueue {
  public:
    explicit OpenQueue(std::function<void()> wake) : wake_(std::move(wake)) {}
    // Refused with "too many documents are waiting to open" or "the
    // document-open worker has stopped".
    tl::expected<void, std::string> push(OpenJob job);
    // Waits for a job; none once the queue is closed.
    std::optional<OpenJob> take();
    // Sets the closed mark, drops the waiting jobs, forgets the wake handle
    // and wakes the worker so it ends.
    void close();
    bool closed() const;
    // Asks the interface for a frame when the queue still has a wake handle.
    void wake();

  private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<OpenJob> jobs_;
    bool closed_ = false;
    std::function<void()> wake_;
};

void close_open_queue(OpenQueue& queue);

// Reads, checks and parses one job: what the worker sends back.
OpenMessage run_open_job(OpenJob& job);

// Hands the job to the open worker, starting one when none runs, and lists
// it among the pending opens. Error: "couldn't start the document-open
// worker: ..." or the queue's refusal.
tl::expected<void, std::string> start_open_worker(AppState& state, PendingOpen pending,
                                                  OpenJob job);

// Adds the parsed document and its tab; the new document's id.
tl::expected<DocId, std::string> add_document_tab(AppState& state, std::string name,
                                                  std::optional<std::string> path,
                                                  kv::engine::OpenDocument document, bool activate);

// Brings the path's tab to the front when the file is open already;
// otherwise opens it, in the background unless `open_in_place` is set.
void open_document_path(AppState& state, const std::string& path);

// Opens bytes on the interface thread in a new tab.
tl::expected<DocId, std::string> open_loaded_document(AppState& state, std::string name,
                                                      std::optional<std::string> path,
                                                      SharedBytes bytes, bool activate);

// Opens an autosaved snapshot the way any document is opened; once open it
// becomes this run's. The error text when the open could not start.
std::optional<std::string> open_recovered_snapshot(AppState& state, const RecoveryMeta& meta,
                                                   SharedBytes bytes);

// The open-results step of the frame.
void drain_pending_opens(AppState& state);
// The open-inboxes step of the frame.
void drain_open_inboxes(AppState& state);

// Retries the open of the password prompt with its typed password, without
// reading the file again; none: the prompt is dropped.
void finish_password_prompt(AppState& state, std::optional<std::string> password);

// Ends the permissions prompt: none cancels; a password is tried, and a
// wrong one brings the prompt back with its error.
void finish_permissions_prompt(AppState& state, std::optional<std::string> password);

// The display name of a path: its file name.
std::string display_name_of(const std::string& path);

}  // namespace desktop_ui

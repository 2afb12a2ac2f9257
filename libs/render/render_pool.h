#pragma once
// The render pool of one open document: worker threads that draw its pages
// and extract their text in the order of the owner's latest wanted list. The
// owner never waits: it submits its whole list again and again, and polls for
// finished results. A job that runs past the time limit is given up, its
// worker replaced, and the job retried or answered with an error.

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "render/page_job.h"
#include "render/worker_thread.h"

namespace kv::render {

struct PoolState;

class RenderPool {
  public:
    explicit RenderPool(std::unique_ptr<PoolState> state);
    RenderPool(RenderPool&&) noexcept;
    RenderPool& operator=(RenderPool&&) noexcept;
    // Stops the workers without waiting for them.
    ~RenderPool();

    PoolState& state() { return *state_; }

  private:
    std::unique_ptr<PoolState> state_;
};

// Each job may run this long before it is given up.
inline constexpr std::chrono::seconds kRenderTimeLimit{20};

// The worker count for `processors` reported by the operating system (0 when
// it reports none).
std::uint64_t render_worker_count(std::uint64_t processors);

// `workers` threads (at least one) unless `run_inline` is set; when no
// thread can be started the pool draws on the owner's thread, one job per
// poll.
RenderPool start_render_pool(SharedBytes bytes, std::uint64_t workers, RenderOptions options,
                             bool run_inline, SharedBackend backend = mupdf_backend());
// The list replaces everything submitted before; most urgent first.
void submit_render_requests(RenderPool& pool, std::vector<RenderRequest> requests);
std::optional<RenderResult> next_render_result(RenderPool& pool);
// Hands back the worker threads so the caller can let them end on their own.
std::vector<WorkerThread> shutdown_render_pool(RenderPool pool);
void reap_finished_workers(std::vector<WorkerThread>& workers);
std::size_t live_render_workers(RenderPool& pool);
bool render_pool_is_inline(RenderPool& pool);
// Replaces the per-job time limit (kRenderTimeLimit by default).
void set_render_time_limit(RenderPool& pool, Clock::duration limit);

}  // namespace kv::render

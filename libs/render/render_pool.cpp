#include "render/render_pool.h"

#include <algorithm>
#include <limits>

#include "logging/log.h"
#include "render/render_worker.h"

namespace kv::render {

namespace {

constexpr const char* kLogTarget = "orvane_render::raster";
// Large enough for the interpreter's deepest recursion on hostile content;
// sanitizer builds need several times more.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kWorkerStackBytes = 16u << 20;
#else
constexpr std::size_t kWorkerStackBytes = 2u << 20;
#endif
// Most workers a pool starts, whatever the processor count: more threads
// mostly add memory for page buffers.
constexpr std::uint64_t kMaxPoolThreads = 8;

}  // namespace

struct PoolState {
    bool inline_mode = false;
    std::optional<RenderDocument> inline_document;
    Clock::duration time_limit = kRenderTimeLimit;
    RenderOptions options;
    std::shared_ptr<WorkerHub> hub;
    std::shared_ptr<RenderQueue> queue;
    SharedBytes bytes;

    std::mutex doorbells_mutex;
    std::vector<std::shared_ptr<Doorbell>> doorbells;
    std::mutex workers_mutex;
    std::vector<WorkerThread> workers;
    std::mutex replacements_mutex;
    std::uint64_t replacements_left = 0;
    std::mutex abandoned_mutex;
    std::uint64_t abandoned = 0;

    ~PoolState();
};

namespace {

void ring_doorbells(PoolState& pool) {
    std::lock_guard lock(pool.doorbells_mutex);
    for (const auto& bell : pool.doorbells) bell->signal();
}

bool spawn_render_worker(PoolState& pool) {
    WorkerHub& hub = *pool.hub;
    WorkerArgs args;
    {
        std::lock_guard slots(hub.slot_mutex);
        args.slot = hub.slots.size();
        hub.slots.emplace_back();
        std::lock_guard retire(hub.retire_mutex);
        args.retire = make_token(false);
        hub.retire_flags.push_back(args.retire);
    }
    args.hub = pool.hub;
    args.queue = pool.queue;
    args.bytes = pool.bytes;
    args.options = pool.options;
    args.doorbell = std::make_shared<Doorbell>();
    auto bell = args.doorbell;
    const std::size_t slot = args.slot;
    auto thread = WorkerThread::start(
        "orvane-render-" + std::to_string(slot), kWorkerStackBytes,
        [args = std::move(args)]() mutable { render_worker_main(std::move(args)); });
    if (!thread) {
        logging::error(kLogTarget, "could not spawn render worker {}: {}", slot, thread.error());
        return false;
    }
    {
        std::lock_guard lock(pool.doorbells_mutex);
        pool.doorbells.push_back(std::move(bell));
    }
    std::lock_guard lock(pool.workers_mutex);
    pool.workers.push_back(std::move(*thread));
    return true;
}

struct Overrun {
    RenderRequest request;
    DeadlineMode mode;
};

// Gives up every timed job that has run past the limit.
void supervise(PoolState& pool) {
    WorkerHub& hub = *pool.hub;
    std::vector<Overrun> overruns;
    const auto now = Clock::now();
    {
        std::lock_guard slots(hub.slot_mutex);
        std::lock_guard retire(hub.retire_mutex);
        for (std::size_t k = 0; k < hub.slots.size(); ++k) {
            WorkerSlot& slot = hub.slots[k];
            if (!slot.busy || slot.mode == DeadlineMode::Untimed) continue;
            const auto elapsed = now > slot.started ? now - slot.started : Clock::duration::zero();
            if (elapsed <= pool.time_limit) continue;
            slot.busy = false;
            slot.cancel->cancel();
            slot.alive->store(false);
            hub.retire_flags[k]->store(true);
            overruns.push_back({slot.request, slot.mode});
        }
    }
    if (overruns.empty()) return;
    {
        std::lock_guard lock(pool.abandoned_mutex);
        pool.abandoned = std::min<std::uint64_t>(pool.abandoned + overruns.size(),
                                                 std::numeric_limits<std::uint64_t>::max());
    }
    RenderQueue& queue = *pool.queue;
    for (const Overrun& overrun : overruns) {
        retire_shared_parser(hub);
        if (overrun.mode == DeadlineMode::SharedParse) {
            std::lock_guard lock(queue.mutex);
            requeue_render_request(queue, overrun.request);
            queue.wake.notify_all();
        } else {
            {
                std::lock_guard lock(hub.skip_mutex);
                hub.skip_set.insert({overrun.request.page, overrun.request.text});
            }
            RenderResult result;
            result.request = overrun.request;
            result.error = overrun_message(overrun.request, pool.time_limit);
            const std::uint64_t cost = result_cost(result);
            std::lock_guard lock(queue.mutex);
            queue.in_flight.erase(overrun.request);
            if (!queue.closed && !queue.wanted.empty() && queue.wanted.count(overrun.request)) {
                // Make room by giving the newest results back to the queue.
                while (!queue.results.empty() && (queue.results.size() >= queue.result_budget ||
                                                  queue.queued_bytes + cost > queue.byte_budget)) {
                    QueuedResult evicted = std::move(queue.results.back());
                    queue.results.pop_back();
                    queue.queued_bytes -= std::min(queue.queued_bytes, evicted.cost);
                    requeue_render_request(queue, evicted.result.request);
                }
                queue.queued_bytes += cost;
                queue.results.push_front(QueuedResult{std::move(result), {}, cost});
                queue.wake.notify_all();
            }
        }
        std::lock_guard lock(pool.replacements_mutex);
        if (pool.replacements_left > 0 && spawn_render_worker(pool)) --pool.replacements_left;
    }
}

}  // namespace

PoolState::~PoolState() {
    if (hub) {
        {
            std::lock_guard slots(hub->slot_mutex);
            for (WorkerSlot& slot : hub->slots) {
                if (!slot.busy) continue;
                slot.cancel->cancel();
                slot.alive->store(false);
            }
        }
        std::lock_guard retire(hub->retire_mutex);
        for (const auto& flag : hub->retire_flags) flag->store(true);
    }
    hub.reset();
    {
        std::lock_guard lock(doorbells_mutex);
        for (const auto& bell : doorbells) bell->disconnect();
        doorbells.clear();
    }
    if (queue) {
        {
            std::lock_guard lock(queue->mutex);
            queue->closed = true;
            queue->pending.clear();
            queue->wanted.clear();
            queue->results.clear();
            queue->queued_bytes = 0;
        }
        queue->wake.notify_all();
        queue.reset();
    }
    // Remaining thread handles detach as they are destroyed.
}

RenderPool::RenderPool(std::unique_ptr<PoolState> state) : state_(std::move(state)) {}
RenderPool::RenderPool(RenderPool&&) noexcept = default;
RenderPool& RenderPool::operator=(RenderPool&&) noexcept = default;
RenderPool::~RenderPool() = default;

std::uint64_t render_worker_count(std::uint64_t processors) {
    if (processors == 0) return 3;
    if (processors == 1) return 1;
    return std::min(processors, kMaxPoolThreads) - 1;
}

RenderPool start_render_pool(SharedBytes bytes, std::uint64_t workers, RenderOptions options,
                             bool run_inline, SharedBackend backend) {
    auto state = std::make_unique<PoolState>();
    state->options = options;
    state->bytes = bytes;
    state->queue = std::make_shared<RenderQueue>();
    state->hub = std::make_shared<WorkerHub>();
    state->hub->queue = state->queue;
    state->hub->backend = backend;
    const std::uint64_t n = run_inline ? 0 : std::max<std::uint64_t>(workers, 1);
    state->replacements_left = n;
    std::uint64_t started = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (spawn_render_worker(*state)) ++started;
    }
    if (started == 0) {
        state->inline_mode = true;
        state->inline_document = open_render_document(bytes, options, backend);
    }
    return RenderPool(std::move(state));
}

void submit_render_requests(RenderPool& handle, std::vector<RenderRequest> requests) {
    PoolState& pool = handle.state();
    RenderQueue& queue = *pool.queue;
    std::vector<RenderRequest> cancelled;
    {
        std::unique_lock lock(queue.mutex);
        if (!queue.closed) {
            std::unordered_map<RenderRequest, std::uint64_t, RenderRequestHash> wanted;
            std::vector<RenderRequest> list;
            for (RenderRequest& r : requests) {
                if (wanted.emplace(r, list.size()).second) list.push_back(std::move(r));
            }
            std::unordered_set<RenderRequest, RenderRequestHash> kept;
            std::deque<QueuedResult> results;
            queue.queued_bytes = 0;
            for (QueuedResult& entry : queue.results) {
                if (wanted.count(entry.result.request) && tokens_set(entry.tokens)) {
                    kept.insert(entry.result.request);
                    queue.queued_bytes += entry.cost;
                    results.push_back(std::move(entry));
                }
            }
            queue.results = std::move(results);
            for (const RenderRequest& r : queue.in_flight) {
                if (!wanted.count(r)) cancelled.push_back(r);
            }
            queue.wanted = std::move(wanted);
            queue.pending.clear();
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (!queue.in_flight.count(*it) && !kept.count(*it)) queue.pending.push_back(*it);
            }
            lock.unlock();
            queue.wake.notify_all();
        }
    }
    if (!cancelled.empty() && pool.hub) {
        std::lock_guard lock(pool.hub->slot_mutex);
        for (WorkerSlot& slot : pool.hub->slots) {
            if (!slot.busy) continue;
            if (std::find(cancelled.begin(), cancelled.end(), slot.request) == cancelled.end())
                continue;
            slot.cancel->cancel();
            slot.alive->store(false);
        }
    }
    ring_doorbells(pool);
}

std::optional<RenderResult> next_render_result(RenderPool& handle) {
    PoolState& pool = handle.state();
    RenderQueue& queue = *pool.queue;
    if (pool.inline_mode) {
        auto request = take_pending_request(queue);
        if (!request) return std::nullopt;
        RenderResult result = render_page(*pool.inline_document, *request);
        forget_in_flight(queue, *request);
        return result;
    }
    supervise(pool);
    std::optional<RenderResult> answer;
    {
        std::lock_guard lock(queue.mutex);
        while (!answer && !queue.results.empty()) {
            std::size_t best = 0;
            std::uint64_t best_position = std::numeric_limits<std::uint64_t>::max();
            for (std::size_t i = 0; i < queue.results.size(); ++i) {
                const auto it = queue.wanted.find(queue.results[i].result.request);
                const std::uint64_t position = it == queue.wanted.end()
                                                   ? std::numeric_limits<std::uint64_t>::max()
                                                   : it->second;
                if (i == 0 || position < best_position) {
                    best = i;
                    best_position = position;
                }
            }
            QueuedResult entry = std::move(queue.results[best]);
            queue.results.erase(queue.results.begin() + static_cast<std::ptrdiff_t>(best));
            queue.queued_bytes -= std::min(queue.queued_bytes, entry.cost);
            const bool is_wanted = queue.wanted.count(entry.result.request) != 0;
            if (is_wanted && tokens_set(entry.tokens)) {
                answer = std::move(entry.result);
            } else if (is_wanted) {
                requeue_render_request(queue, entry.result.request);
            }
        }
    }
    queue.wake.notify_all();
    ring_doorbells(pool);
    if (answer) return answer;

    std::size_t started = 0;
    {
        std::lock_guard lock(pool.workers_mutex);
        started = pool.workers.size();
    }
    std::uint64_t abandoned = 0;
    {
        std::lock_guard lock(pool.abandoned_mutex);
        abandoned = pool.abandoned;
    }
    if (started > 0 && abandoned >= started) {
        if (auto request = take_pending_request(queue)) {
            forget_in_flight(queue, *request);
            RenderResult result;
            result.request = *request;
            result.error =
                "all render workers exceeded their time limits; close and reopen the document to "
                "try again";
            return result;
        }
    }
    return std::nullopt;
}

std::vector<WorkerThread> shutdown_render_pool(RenderPool pool) {
    std::vector<WorkerThread> workers;
    {
        std::lock_guard lock(pool.state().workers_mutex);
        workers = std::move(pool.state().workers);
        pool.state().workers.clear();
    }
    return workers;
}

void reap_finished_workers(std::vector<WorkerThread>& workers) {
    auto finished = std::stable_partition(workers.begin(), workers.end(),
                                          [](const WorkerThread& w) { return !w.finished(); });
    for (auto it = finished; it != workers.end(); ++it) it->join();
    workers.erase(finished, workers.end());
}

std::size_t live_render_workers(RenderPool& handle) {
    PoolState& pool = handle.state();
    std::lock_guard lock(pool.workers_mutex);
    return static_cast<std::size_t>(
        std::count_if(pool.workers.begin(), pool.workers.end(),
                      [](const WorkerThread& w) { return !w.finished(); }));
}

bool render_pool_is_inline(RenderPool& pool) {
    return pool.state().inline_mode;
}

void set_render_time_limit(RenderPool& pool, Clock::duration limit) {
    pool.state().time_limit = limit;
}

}  // namespace kv::render

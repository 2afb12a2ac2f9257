#pragma once
// The queue a render pool shares with its workers: the owner's latest wanted
// list, the requests still to take, the jobs in progress and the finished
// results not yet collected, with bounds on the memory those results hold.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/render_types.h"

namespace kv::render {

// A shared flag whose clearing makes a result worthless.
using ValidityToken = std::shared_ptr<std::atomic<bool>>;
inline ValidityToken make_token(bool value) {
    return std::make_shared<std::atomic<bool>>(value);
}

struct QueuedResult {
    RenderResult result;
    std::vector<ValidityToken> tokens;
    std::uint64_t cost = 0;
};

struct RenderQueue {
    // Uncollected results stop the workers at 32 results or 32 MiB of
    // estimated memory, whichever comes first.
    static constexpr std::uint64_t kByteBudget = 32ull << 20;
    static constexpr std::uint64_t kResultBudget = 32;

    std::mutex mutex;
    // Woken on every change that may let a waiting thread go on.
    std::condition_variable wake;

    // The request taken next is the last one.
    std::vector<RenderRequest> pending;
    std::deque<QueuedResult> results;
    std::unordered_map<RenderRequest, std::uint64_t, RenderRequestHash> wanted;
    std::unordered_set<RenderRequest, RenderRequestHash> in_flight;
    std::uint64_t queued_bytes = 0;
    bool closed = false;
    std::uint64_t byte_budget = kByteBudget;
    std::uint64_t result_budget = kResultBudget;
};

// The estimated memory of a result, in bytes.
std::uint64_t result_cost(const RenderResult& result);

// Worker side.
std::optional<RenderRequest> take_pending_request(RenderQueue& queue);
bool is_request_stale(RenderQueue& queue, const RenderRequest& request);
// True when the queue is closed and the worker must stop.
bool deliver_render_result(RenderQueue& queue, RenderResult result,
                           std::vector<ValidityToken> tokens, std::uint64_t cost);
void forget_in_flight(RenderQueue& queue, const RenderRequest& request);
// With the queue's lock held: puts a taken request back in its turn, if it
// is still wanted and not already pending.
void requeue_render_request(RenderQueue& queue, const RenderRequest& request);

bool tokens_set(const std::vector<ValidityToken>& tokens);

}  // namespace kv::render

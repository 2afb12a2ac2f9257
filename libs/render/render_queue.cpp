#include "render/render_queue.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace kv::render {
namespace {

// Uncollected results make workers wait this long between checks for room.
constexpr auto kDeliverRecheck = std::chrono::milliseconds(25);

std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

std::uint64_t times_saturating(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
        return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

}  // namespace

bool tokens_set(const std::vector<ValidityToken>& tokens) {
    return std::all_of(tokens.begin(), tokens.end(),
                       [](const ValidityToken& t) { return t->load(); });
}

std::uint64_t result_cost(const RenderResult& result) {
    std::uint64_t cost = 144;
    cost = add_saturating(cost, times_saturating(4, result.pixels.capacity()));
    if (result.error) cost = add_saturating(cost, result.error->capacity());
    if (result.page_text) {
        const PageText& text = *result.page_text;
        cost = add_saturating(cost, 224);
        cost = add_saturating(cost, times_saturating(80, text.chars.capacity()));
        cost = add_saturating(cost, times_saturating(4, text.line_ids.capacity()));
        cost = add_saturating(cost, text.space_before.capacity());
        for (const TextChar& c : text.chars) cost = add_saturating(cost, c.text.capacity());
    }
    return cost;
}

std::optional<RenderRequest> take_pending_request(RenderQueue& queue) {
    std::lock_guard lock(queue.mutex);
    if (queue.closed || queue.results.size() >= queue.result_budget ||
        queue.queued_bytes >= queue.byte_budget || queue.pending.empty()) {
        return std::nullopt;
    }
    RenderRequest request = queue.pending.back();
    queue.pending.pop_back();
    queue.in_flight.insert(request);
    return request;
}

bool is_request_stale(RenderQueue& queue, const RenderRequest& request) {
    std::lock_guard lock(queue.mutex);
    if (queue.closed || queue.wanted.empty() || !queue.wanted.count(request)) {
        queue.in_flight.erase(request);
        return true;
    }
    return false;
}

bool deliver_render_result(RenderQueue& queue, RenderResult result,
                           std::vector<ValidityToken> tokens, std::uint64_t cost) {
    std::unique_lock lock(queue.mutex);
    for (;;) {
        const RenderRequest& request = result.request;
        if (queue.closed) {
            queue.in_flight.erase(request);
            return true;
        }
        if (queue.wanted.empty() || !queue.wanted.count(request)) {
            queue.in_flight.erase(request);
            return false;
        }
        if (!tokens_set(tokens)) {
            requeue_render_request(queue, request);
            queue.wake.notify_all();
            return false;
        }
        if (queue.results.size() < queue.result_budget &&
            (queue.results.empty() ||
             add_saturating(queue.queued_bytes, cost) <= queue.byte_budget)) {
            queue.in_flight.erase(request);
            queue.queued_bytes = add_saturating(queue.queued_bytes, cost);
            queue.results.push_back(QueuedResult{std::move(result), std::move(tokens), cost});
            queue.wake.notify_all();
            return false;
        }
        queue.wake.wait_for(lock, kDeliverRecheck);
    }
}

void forget_in_flight(RenderQueue& queue, const RenderRequest& request) {
    std::lock_guard lock(queue.mutex);
    queue.in_flight.erase(request);
}

void requeue_render_request(RenderQueue& queue, const RenderRequest& request) {
    queue.in_flight.erase(request);
    if (queue.closed || queue.wanted.empty()) return;
    const auto found = queue.wanted.find(request);
    if (found == queue.wanted.end()) return;
    if (std::find(queue.pending.begin(), queue.pending.end(), request) != queue.pending.end())
        return;
    const std::uint64_t position = found->second;
    auto position_of = [&](const RenderRequest& r) {
        const auto it = queue.wanted.find(r);
        return it == queue.wanted.end() ? std::numeric_limits<std::uint64_t>::max() : it->second;
    };
    // Larger positions (less urgent) towards the front; the request goes after
    // every less urgent one and before those as urgent or more.
    const auto at =
        std::partition_point(queue.pending.begin(), queue.pending.end(),
                             [&](const RenderRequest& r) { return position_of(r) > position; });
    queue.pending.insert(at, request);
}

}  // namespace kv::render

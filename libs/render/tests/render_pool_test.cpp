#include "render/render_pool.h"

#include <gtest/gtest.h>

#include <thread>

#include "fake_backend.h"
#include "render/render_queue.h"

namespace kv::render {
namespace {

using namespace std::chrono_literals;
using testing::FakeBackend;
using testing::FakeControl;
using testing::page_of;

RenderRequest page_request(std::uint64_t page, bool text = false) {
    RenderRequest r;
    r.page = page;
    r.text = text;
    return r;
}

struct PoolFixture {
    std::shared_ptr<FakeControl> control = std::make_shared<FakeControl>();
    std::optional<RenderPool> pool;

    PoolFixture(std::size_t pages, std::uint64_t workers, bool run_inline = false) {
        std::vector<PageGeometry> geometry(pages, page_of(10, 10));
        pool.emplace(start_render_pool(std::make_shared<const std::vector<std::uint8_t>>(), workers,
                                       {}, run_inline,
                                       std::make_shared<FakeBackend>(geometry, control)));
    }
    ~PoolFixture() {
        control->release_all();
        if (pool) {
            auto workers = shutdown_render_pool(std::move(*pool));
            pool.reset();
            const auto deadline = Clock::now() + 10s;
            while (!workers.empty() && Clock::now() < deadline) {
                reap_finished_workers(workers);
                std::this_thread::sleep_for(1ms);
            }
        }
    }

    // Polls until a result arrives or `wait` passes.
    std::optional<RenderResult> poll(std::chrono::milliseconds wait = 5000ms) {
        const auto deadline = Clock::now() + wait;
        for (;;) {
            if (auto r = next_render_result(*pool)) return r;
            if (Clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(1ms);
        }
    }
};

template <typename Pred>
bool eventually(Pred pred, std::chrono::milliseconds wait = 5000ms) {
    const auto deadline = Clock::now() + wait;
    while (!pred()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(RenderPool, WorkerCount) {
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {{0, 3}, {1, 1}, {2, 1},
                                                             {4, 3}, {8, 7}, {32, 7}};
    for (auto [n, expected] : cases) EXPECT_EQ(render_worker_count(n), expected) << n;
}

TEST(RenderPool, ResultsFollowTheLatestList) {
    PoolFixture f(3, 1);
    submit_render_requests(*f.pool, {page_request(0), page_request(1), page_request(2)});
    ASSERT_TRUE(eventually([&] { return f.control->draws == 3; }));
    std::this_thread::sleep_for(200ms);  // let the last result be delivered
    submit_render_requests(*f.pool, {page_request(2), page_request(1), page_request(0)});
    for (std::uint64_t expected : {2, 1, 0}) {
        auto result = f.poll();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->request.page, expected);
        EXPECT_FALSE(result->error);
        EXPECT_EQ(result->width, 10u);
    }
    EXPECT_EQ(f.control->draws, 3);  // nothing was drawn twice
    EXPECT_FALSE(f.poll(50ms));
}

TEST(RenderPool, ResubmittingAndDuplicatesAddNoWork) {
    PoolFixture f(2, 1);
    f.control->blocking.insert(0);
    submit_render_requests(*f.pool, {page_request(0), page_request(1), page_request(0)});
    ASSERT_TRUE(eventually([&] { return f.control->blocked_now == 1; }));
    submit_render_requests(*f.pool, {page_request(0), page_request(1)});
    f.control->release(0);
    auto first = f.poll();
    auto second = f.poll();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->request.page, 0u);
    EXPECT_EQ(second->request.page, 1u);
    EXPECT_FALSE(f.poll(50ms));
    EXPECT_EQ(f.control->draws, 2);
}

TEST(RenderPool, EmptyListCancelsTheBusyJob) {
    PoolFixture f(1, 1);
    f.control->blocking.insert(0);
    f.control->cancel_unblocks = true;
    submit_render_requests(*f.pool, {page_request(0)});
    ASSERT_TRUE(eventually([&] { return f.control->blocked_now == 1; }));
    submit_render_requests(*f.pool, {});
    EXPECT_TRUE(eventually([&] { return f.control->blocked_now == 0; }));
    EXPECT_FALSE(f.poll(100ms));
}

TEST(RenderPool, UncollectedResultsStopTheWorkers) {
    PoolFixture f(40, 1);
    std::vector<RenderRequest> list;
    for (std::uint64_t p = 0; p < 40; ++p) list.push_back(page_request(p));
    submit_render_requests(*f.pool, list);
    ASSERT_TRUE(eventually([&] { return f.control->draws == 32; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(f.control->draws, 32);
    auto first = f.poll();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->request.page, 0u);
    EXPECT_TRUE(eventually([&] { return f.control->draws == 33; }));
}

TEST(RenderPool, CrashedPageIsSkippedButItsTextIsStillTried) {
    PoolFixture f(2, 2);
    f.control->throwing.insert(0);
    submit_render_requests(*f.pool, {page_request(0)});
    auto crashed = f.poll();
    ASSERT_TRUE(crashed && crashed->error);
    EXPECT_EQ(*crashed->error, "renderer crashed on page 1: fake interpreter failure");

    submit_render_requests(*f.pool, {page_request(0), page_request(0, true)});
    auto one = f.poll();
    auto two = f.poll();
    ASSERT_TRUE(one && two);
    // Two workers: either may finish first.
    if (one->request.text) std::swap(one, two);
    auto& skipped = one;
    auto& text = two;
    ASSERT_TRUE(skipped->error);
    EXPECT_EQ(*skipped->error,
              "page 1 was skipped earlier because rendering failed or took too long");
    EXPECT_FALSE(text->error);
    EXPECT_TRUE(text->page_text);
}

TEST(RenderPool, OverrunsAreRetriedThenSkippedThenWorkersRunOut) {
    PoolFixture f(2, 1);
    set_render_time_limit(*f.pool, 100ms);
    f.control->blocking.insert(0);
    const int parses_before = f.control->parses;
    submit_render_requests(*f.pool, {page_request(0)});
    // First overrun on the shared parse: retried on the replacement's own
    // parse, which overruns too and answers the time-limit error.
    auto timed_out = f.poll();
    ASSERT_TRUE(timed_out && timed_out->error);
    EXPECT_EQ(*timed_out->error,
              "page 1 took longer than 1 s and was skipped; the page may be damaged or extremely "
              "complex");
    EXPECT_EQ(f.control->parses, parses_before + 2);
    EXPECT_EQ(live_render_workers(*f.pool), 2u);  // both stuck, none ended

    submit_render_requests(*f.pool, {page_request(1)});
    auto exhausted = f.poll();
    ASSERT_TRUE(exhausted && exhausted->error);
    EXPECT_EQ(*exhausted->error,
              "all render workers exceeded their time limits; close and reopen the document to try "
              "again");
}

TEST(RenderPool, OverrunOnTheSharedParseIsRetriedOnAnOwnParse) {
    PoolFixture f(1, 2);
    set_render_time_limit(*f.pool, 100ms);
    f.control->blocking_once.insert(0);
    submit_render_requests(*f.pool, {page_request(0)});
    auto result = f.poll();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->error) << *result->error;
    EXPECT_EQ(result->width, 10u);
}

TEST(RenderPool, OverrunAnswersOnceAndTheLateJobIsDropped) {
    PoolFixture f(1, 3);
    set_render_time_limit(*f.pool, 100ms);
    f.control->blocking.insert(0);
    f.control->cancel_unblocks = true;  // given-up jobs come back late
    submit_render_requests(*f.pool, {page_request(0)});
    auto timed_out = f.poll();
    ASSERT_TRUE(timed_out && timed_out->error);
    EXPECT_EQ(*timed_out->error,
              "page 1 took longer than 1 s and was skipped; the page may be damaged or extremely "
              "complex");
    // The request stays wanted; the given-up jobs returning must not bring
    // it back to an idle worker, which would answer it a second time.
    EXPECT_TRUE(eventually([&] { return f.control->blocked_now == 0; }));
    const auto again = f.poll(400ms);
    EXPECT_FALSE(again) << (again && again->error ? *again->error : std::string("a second answer"));
    EXPECT_EQ(f.control->draws, 2);
}

TEST(RenderPool, OpeningTheDocumentIsNotTimed) {
    PoolFixture f(1, 1);
    set_render_time_limit(*f.pool, 100ms);
    f.control->open_delay = 300ms;
    submit_render_requests(*f.pool, {page_request(0)});
    auto result = f.poll();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->error) << *result->error;
    EXPECT_EQ(f.control->draws, 1);
}

TEST(RenderPool, StuckWorkerDoesNotHoldUpShutdown) {
    auto control = std::make_shared<FakeControl>();
    control->blocking.insert(0);
    RenderPool pool =
        start_render_pool(std::make_shared<const std::vector<std::uint8_t>>(), 1, {}, false,
                          std::make_shared<FakeBackend>(std::vector{page_of(10, 10)}, control));
    submit_render_requests(pool, {page_request(0)});
    ASSERT_TRUE(eventually([&] { return control->blocked_now == 1; }));
    const auto before = Clock::now();
    auto workers = shutdown_render_pool(std::move(pool));
    EXPECT_LT(Clock::now() - before, 1s);
    ASSERT_EQ(workers.size(), 1u);
    reap_finished_workers(workers);
    EXPECT_EQ(workers.size(), 1u);
    control->release_all();
    EXPECT_TRUE(eventually([&] {
        reap_finished_workers(workers);
        return workers.empty();
    }));
}

TEST(RenderPool, InlinePoolRendersOneJobPerPoll) {
    PoolFixture f(3, 4, /*run_inline=*/true);
    EXPECT_TRUE(render_pool_is_inline(*f.pool));
    submit_render_requests(*f.pool, {page_request(2), page_request(0)});
    auto first = next_render_result(*f.pool);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->request.page, 2u);
    EXPECT_EQ(f.control->draws, 1);
    auto second = next_render_result(*f.pool);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->request.page, 0u);
    EXPECT_FALSE(next_render_result(*f.pool));
}

TEST(RenderQueue, RequeueKeepsWantedOrder) {
    RenderQueue queue;
    // Pending positions 9, 5, 5, 2 (front to back).
    const std::uint64_t positions[] = {9, 5, 5, 2};
    for (std::uint64_t i = 0; i < 4; ++i) {
        RenderRequest r = page_request(100 + i);
        queue.wanted[r] = positions[i];
        queue.pending.push_back(r);
    }
    auto insert = [&](std::uint64_t page, std::uint64_t position) {
        RenderRequest r = page_request(page);
        queue.wanted[r] = position;
        queue.in_flight.insert(r);
        requeue_render_request(queue, r);
        EXPECT_FALSE(queue.in_flight.count(r));
        return std::find(queue.pending.begin(), queue.pending.end(), r) - queue.pending.begin();
    };
    EXPECT_EQ(insert(1, 5), 1);   // before the existing two of position 5
    EXPECT_EQ(insert(2, 1), 5);   // last
    EXPECT_EQ(insert(3, 10), 0);  // first
    const auto size = queue.pending.size();
    insert(3, 10);  // already pending: unchanged
    EXPECT_EQ(queue.pending.size(), size);

    RenderRequest unwanted = page_request(7);
    queue.in_flight.insert(unwanted);
    requeue_render_request(queue, unwanted);
    EXPECT_FALSE(queue.in_flight.count(unwanted));
    EXPECT_EQ(queue.pending.size(), size);

    queue.closed = true;
    RenderRequest late = page_request(8);
    queue.wanted[late] = 0;
    requeue_render_request(queue, late);
    EXPECT_EQ(queue.pending.size(), size);
}

TEST(RenderQueue, ResultCost) {
    RenderResult result;
    result.pixels.reserve(10);
    EXPECT_EQ(result_cost(result), 144u + 40u);
    auto text = std::make_shared<PageText>();
    text->chars.reserve(2);
    text->chars.push_back(TextChar{});
    text->chars.back().text.reserve(40);
    result.page_text = text;
    EXPECT_EQ(result_cost(result), 144u + 40u + 224u + 160u + text->chars.back().text.capacity());
}

}  // namespace
}  // namespace kv::render

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/render_watchdog.h"
#include "render/tests/fake_backend.h"

namespace kv::engine {
namespace {

using namespace std::chrono_literals;

// A parse that does not return until released.
class StuckBackend final : public render::RenderBackend {
  public:
    std::shared_ptr<std::atomic<bool>> release = std::make_shared<std::atomic<bool>>(false);
    render::SharedParse parse(const render::SharedBytes&, const std::string&) const override {
        while (!release->load()) std::this_thread::sleep_for(1ms);
        return nullptr;
    }
};

TEST(RenderWatchdog, AStuckParseIsAbandonedAtTheLimit) {
    auto backend = std::make_shared<StuckBackend>();
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>();
    auto parsed = parse_with_watchdog(backend, bytes, "", 30ms);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), kWatchdogTimeoutText);
    backend->release->store(true);
}

TEST(RenderWatchdog, AStuckDrawingIsCancelledAndReportedAtTheLimit) {
    auto control = std::make_shared<render::testing::FakeControl>();
    control->blocking.insert(0);
    control->cancel_unblocks = true;
    auto backend = std::make_shared<render::testing::FakeBackend>(
        std::vector<render::PageGeometry>{render::testing::page_of(100, 100)}, control);
    render::RenderDocument document = render::open_render_document(
        std::make_shared<const std::vector<std::uint8_t>>(), {}, backend);
    render::RenderRequest request;
    auto result = render_page_with_watchdog(std::move(document), request, 50ms);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(*result.error, kWatchdogTimeoutText);
    // The cancelled drawing ends on its own.
    for (int i = 0; i < 2000 && control->blocked_now.load() != 0; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(control->blocked_now.load(), 0);

    control->blocking.clear();
    render::RenderDocument quick = render::open_render_document(
        std::make_shared<const std::vector<std::uint8_t>>(), {}, backend);
    auto drawn = render_page_with_watchdog(std::move(quick), request, 5s);
    EXPECT_FALSE(drawn.error);
    EXPECT_EQ(drawn.width, 100u);
}

}  // namespace
}  // namespace kv::engine

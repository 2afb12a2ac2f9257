#include "render/page_job.h"

#include <gtest/gtest.h>

#include <thread>

#include "fake_backend.h"

namespace kv::render {
namespace {

using testing::FakeBackend;
using testing::FakeControl;
using testing::page_of;

struct Fixture {
    std::shared_ptr<FakeControl> control = std::make_shared<FakeControl>();
    RenderDocument document;

    explicit Fixture(std::vector<PageGeometry> pages, RenderOptions options = {}) {
        document =
            open_render_document(std::make_shared<const std::vector<std::uint8_t>>(), options,
                                 std::make_shared<FakeBackend>(std::move(pages), control));
    }
};

RenderRequest whole(std::uint64_t page, float scale) {
    RenderRequest r;
    r.page = page;
    r.scale = scale;
    return r;
}

TEST(PageJob, PixelSizes) {
    PageGeometry outside = page_of(612, 792);
    outside.crop_box = {700, 800, 900, 1000};
    RenderRequest tile = whole(0, 1000);
    tile.region = TileRegion{5, 6, 0, 10};

    struct Case {
        const char* name;
        PageGeometry page;
        RenderRequest request;
        std::uint32_t width, height;
        float used_scale;
    } cases[] = {
        {"letter at 1", page_of(612, 792), whole(0, 1), 612, 792, 1},
        {"crop outside media is A4", outside, whole(0, 1), 596, 842, 1},
        {"quarter turn swaps sides", page_of(612, 792, 90), whole(0, 1), 792, 612, 1},
        {"side limit binds at 100", page_of(612, 792), whole(0, 100), 6331, 8192, 8192.0f / 792.0f},
        {"zero scale uses the largest", page_of(612, 792), whole(0, 0), 6331, 8192,
         8192.0f / 792.0f},
        {"tile of width 0 and scale 1000", page_of(612, 792), tile, 1, 10, 400},
    };
    for (const auto& c : cases) {
        Fixture f({c.page});
        const RenderResult result = render_page(f.document, c.request);
        ASSERT_FALSE(result.error) << c.name << ": " << *result.error;
        EXPECT_EQ(result.width, c.width) << c.name;
        EXPECT_EQ(result.height, c.height) << c.name;
        EXPECT_EQ(result.pixels.size(), std::size_t{c.width} * c.height) << c.name;
        EXPECT_FLOAT_EQ(f.control->last_params.scale, c.used_scale) << c.name;
    }
    Fixture f({page_of(612, 792)});
    render_page(f.document, tile);
    EXPECT_EQ(f.control->last_params.origin_x, 5u);
    EXPECT_EQ(f.control->last_params.origin_y, 6u);
}

TEST(PageJob, ErrorTexts) {
    PageGeometry tiny_unit = page_of(4, 4);
    tiny_unit.user_unit = 0.1f;
    RenderOptions strict;
    strict.strict_scale = true;
    RenderRequest text_job = whole(2, 1);
    text_job.text = true;

    struct Case {
        const char* name;
        PageGeometry page;
        RenderOptions options;
        RenderRequest request;
        std::string error;
    } cases[] = {
        {"page out of range", page_of(612, 792), {}, whole(1, 1), "page 2 does not exist"},
        {"text page out of range", page_of(612, 792), {}, text_job, "page 3 does not exist"},
        {"box below half a point",
         tiny_unit,
         {},
         whole(0, 1),
         "page 1 has an empty or invalid page box (0.4×0.4 pt)"},
        {"strict scale", page_of(612, 792), strict, whole(0, 100),
         "requested page 1 raster scale 100 exceeds renderer limits (maximum scale 10.343434)"},
        {"strict zero scale", page_of(612, 792), strict, whole(0, 0),
         "requested page 1 raster scale 0 exceeds renderer limits (maximum scale 10.343434)"},
    };
    for (const auto& c : cases) {
        Fixture f({c.page}, c.options);
        const RenderResult result = render_page(f.document, c.request);
        ASSERT_TRUE(result.error) << c.name;
        EXPECT_EQ(*result.error, c.error) << c.name;
        EXPECT_TRUE(result.pixels.empty()) << c.name;
        EXPECT_EQ(result.width, 0u) << c.name;
    }
}

TEST(PageJob, UnparsedDocumentAnswersEveryRequest) {
    Fixture f({page_of(612, 792)});
    f.control->fail_parse = true;
    f.document = open_render_document(nullptr, {}, f.document.backend);
    const RenderResult result = render_page(f.document, whole(0, 1));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(*result.error, "the document could not be parsed");
    EXPECT_LT(result.elapsed_ms, 1000u);
}

TEST(PageJob, CrashGivesItsTextAndReparses) {
    Fixture f({page_of(100, 100), page_of(100, 100)});
    f.control->throwing.insert(0);
    const int parses = f.control->parses;
    const RenderResult crashed = render_page(f.document, whole(0, 1));
    ASSERT_TRUE(crashed.error);
    EXPECT_EQ(*crashed.error, "renderer crashed on page 1: fake interpreter failure");
    EXPECT_EQ(f.control->parses, parses + 1);
    const RenderResult next = render_page(f.document, whole(1, 1));
    EXPECT_FALSE(next.error);
}

TEST(PageJob, TextJobAnswersTextOnly) {
    Fixture f({page_of(100, 100)});
    RenderRequest request = whole(0, 1);
    request.text = true;
    const RenderResult result = render_page(f.document, request);
    ASSERT_FALSE(result.error);
    ASSERT_TRUE(result.page_text);
    EXPECT_TRUE(result.pixels.empty());
    EXPECT_EQ(result.width, 0u);
    EXPECT_EQ(result.request, request);
}

TEST(PageJob, BackgroundFollowsReadingColoursUnlessIgnored) {
    RenderOptions options;
    options.colour_setting =
        pack_colour_setting(*parse_page_colour_mode("yellow-on-black", {}, {}, {}, {}));
    Fixture f({page_of(100, 100)}, options);
    const RenderResult coloured = render_page(f.document, whole(0, 1));
    EXPECT_FALSE(coloured.error);
    EXPECT_EQ(f.control->last_params.background, (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ(f.control->last_params.colour_setting, options.colour_setting);
    // The fake reports a decode-limit warning on every drawing.
    EXPECT_EQ(coloured.notes, (std::array<std::uint64_t, 3>{0, 1, 1}));

    RenderRequest plain = whole(0, 1);
    plain.variant = kIgnoreColourSettingBit;
    render_page(f.document, plain);
    EXPECT_EQ(f.control->last_params.background, (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(f.control->last_params.colour_setting, kColourSettingOff);
}

TEST(PageJob, ShortestFloat) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0, "0"},
                 {-0.0f, "-0"},
                 {595.2756f, "595.2756"},
                 {1e-5f, "0.00001"},
                 {1e20f, "100000000000000000000"},
                 {-2.5f, "-2.5"},
                 {8192.0f / 792.0f, "10.343434"}};
    for (const auto& c : cases) EXPECT_EQ(shortest_float(c.value), c.text) << c.text;
}

TEST(PageJob, RequestIdentity) {
    RenderRequest a = whole(1, 2);
    RenderRequest b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(RenderRequestHash{}(a), RenderRequestHash{}(b));
    b.scale = -0.0f;
    a.scale = 0.0f;
    EXPECT_NE(a, b);  // bit for bit
    b = a;
    b.region = TileRegion{};
    EXPECT_NE(a, b);
    b = a;
    b.draw_flag = true;
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace kv::render

namespace kv::render {
namespace {

// A job run under a time limit: one that finishes in time is answered as is;
// one that stops when cancelled at the limit gets the pool's time-limit error;
// one that ignores the cancel is left running and answered with nothing.
TEST(PageJob, BoundedJobs) {
    constexpr auto kLimit = std::chrono::milliseconds(200);
    auto control = std::make_shared<testing::FakeControl>();
    auto document = std::make_shared<RenderDocument>(open_render_document(
        std::make_shared<const std::vector<std::uint8_t>>(), {},
        std::make_shared<testing::FakeBackend>(
            std::vector<PageGeometry>{testing::page_of(100, 100), testing::page_of(100, 100)},
            control)));
    RenderRequest request;
    request.scale = 1.0f;

    const auto quick = render_page_within(document, request, kLimit);
    ASSERT_TRUE(quick);
    EXPECT_FALSE(quick->error);
    EXPECT_EQ(quick->width, 100u);

    {
        std::lock_guard lock(control->mutex);
        control->blocking.insert(1);
        control->cancel_unblocks = true;
    }
    request.page = 1;
    const auto stopped = render_page_within(document, request, kLimit);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->error, std::optional<std::string>(
                                  "page 2 took longer than 1 s and was skipped; the page may be "
                                  "damaged or extremely complex"));
    EXPECT_TRUE(stopped->pixels.empty());

    {
        std::lock_guard lock(control->mutex);
        control->cancel_unblocks = false;
    }
    EXPECT_FALSE(render_page_within(document, request, kLimit));
    // Let the job left running end, so the test leaves no thread behind.
    control->release(1);
    while (control->blocked_now.load() > 0) std::this_thread::sleep_for(kLimit / 10);
    std::this_thread::sleep_for(kLimit);
}

}  // namespace
}  // namespace kv::render

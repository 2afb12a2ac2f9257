// Scrolls a view through a 1,000-page document at a fixed zoom, frame by
// frame at 60 frames a second, with the real render pool behind the view's
// planner, intake and pump. Reports the frames in which a page on screen had
// no image yet (the reader saw a blank page) and the cache's peak memory,
// which must stay within the page-image budget.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "desktop-ui/view/render_budget.h"
#include "desktop-ui/view/render_cache.h"
#include "desktop-ui/view/render_demands.h"
#include "desktop-ui/view/render_pump.h"
#include "desktop-ui/view/view_layout.h"
#include "render/render_pool.h"

namespace {

using namespace desktop_ui::view;

constexpr std::size_t kPages = 1000;
constexpr float kViewportWidth = 1280;
constexpr float kViewportHeight = 900;
constexpr auto kFrame = std::chrono::microseconds(16'667);

// A text-heavy page: forty lines of Helvetica and a few rules.
std::string page_content(std::size_t page) {
    std::string text = "0.2 w\n";
    for (int i = 0; i < 5; ++i)
        text += fmt::format("50 {} m 562 {} l S\n", 100 + i * 140, 100 + i * 140);
    text += "BT /F1 11 Tf 50 740 Td 14 TL\n";
    for (int line = 0; line < 40; ++line) {
        text += fmt::format("(Page {} line {}: the quick brown fox jumps over the lazy dog) '\n",
                            page + 1, line + 1);
    }
    return text + "ET\n";
}

kv::render::SharedBytes thousand_pages() {
    std::string pdf = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    const auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += fmt::format("{} 0 obj\n{}\nendobj\n", offsets.size(), body);
    };
    std::string kids;
    for (std::size_t i = 0; i < kPages; ++i) kids += fmt::format("{} 0 R ", 4 + 2 * i);
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object(fmt::format("<< /Type /Pages /Kids [{}] /Count {} /MediaBox [0 0 612 792] >>", kids,
                       kPages));
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (std::size_t i = 0; i < kPages; ++i) {
        object(
            fmt::format("<< /Type /Page /Parent 2 0 R /Contents {} 0 R /Resources << /Font << /F1 "
                        "3 0 R >> >> >>",
                        5 + 2 * i));
        const std::string content = page_content(i);
        object(fmt::format("<< /Length {} >>\nstream\n{}endstream", content.size(), content));
    }
    const std::size_t xref = pdf.size();
    pdf += fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets.size() + 1);
    for (std::size_t offset : offsets) pdf += fmt::format("{:010} 00000 n \n", offset);
    pdf += fmt::format("trailer << /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       offsets.size() + 1, xref);
    return std::make_shared<const std::vector<std::uint8_t>>(pdf.begin(), pdf.end());
}

// Counts what is uploaded; the pixels themselves are not kept.
class CountingTextures : public TextureManager {
  public:
    std::uint32_t max_texture_side() const override { return 16384; }
    std::optional<TextureId> create_texture(std::string_view, const std::uint32_t*, std::uint32_t,
                                            std::uint32_t, std::uint32_t) override {
        return ++last_;
    }
    void free_texture(TextureId) override {}

  private:
    TextureId last_ = 0;
};

void BM_ScrollThousandPages(benchmark::State& state) {
    const float step = static_cast<float>(state.range(0));  // logical pixels per frame
    const float zoom = static_cast<float>(state.range(1)) / 100.0f;
    const auto bytes = thousand_pages();
    const std::vector<ViewPage> pages(kPages, ViewPage{{0, 0, 612, 792}, 612, 792, 0});
    const auto workers = kv::render::render_worker_count(std::thread::hardware_concurrency());
    IntakeContext context{std::make_shared<CountingTextures>()};

    std::uint64_t frames = 0, waiting = 0, peak_bytes = 0, peak_pages = 0;
    for (auto _ : state) {
        kv::render::RenderPool pool = kv::render::start_render_pool(bytes, workers, {}, false);
        PoolRenderPort port(pool);
        DocView view = new_document_view(1, pages, DefaultView{zoom, FitMode::None});
        view.viewport_width = kViewportWidth;
        view.viewport_height = kViewportHeight;
        const ViewLayout layout = layout_pages(view, pages);
        const auto start = std::chrono::steady_clock::now();
        float scroll = 0;
        frames = waiting = peak_bytes = peak_pages = 0;
        while (scroll + kViewportHeight < layout.band_height) {
            const auto frame_start = std::chrono::steady_clock::now();
            const double now = std::chrono::duration<double>(frame_start - start).count();
            update_render_scale(view, 1.0f, now);  // one device pixel per logical pixel

            // The pages on screen, plus one above and one below, as the canvas asks.
            std::vector<std::uint64_t> visible;
            for (std::uint64_t p = 0; p < kPages; ++p) {
                const ScreenRect& r = layout.page_rects[p];
                if (r.max_y >= scroll && r.min_y <= scroll + kViewportHeight) visible.push_back(p);
            }
            view.current_page = visible.front();
            std::vector<std::uint64_t> wanted = visible;
            if (visible.front() > 0) wanted.push_back(visible.front() - 1);
            if (visible.back() + 1 < kPages) wanted.push_back(visible.back() + 1);
            DemandFrame frame;
            frame.canvas_demands = whole_page_demands(view, wanted);
            frame.visible_pages = visible;
            frame.now = now;
            frame.hand_tool = true;  // scrolling only: no page texts
            fill_render_demands(view, frame);
            PumpTab tab{&view, &port, &pages};
            render_pump(std::span(&tab, 1), 0, 1.0f, context);

            ++frames;
            const bool blank = std::any_of(visible.begin(), visible.end(), [&](std::uint64_t p) {
                return !view.page_images.count(p);
            });
            waiting += blank;
            const auto stats = raster_memory_stats(view);
            peak_bytes =
                std::max({peak_bytes, stats.page_bytes + stats.tile_bytes + stats.thumbnail_bytes});
            peak_pages = std::max(peak_pages, stats.page_count);
            scroll += step;
            std::this_thread::sleep_until(frame_start + kFrame);
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frames_waiting"] = static_cast<double>(waiting);
    state.counters["peak_cache_MiB"] = static_cast<double>(peak_bytes) / kMiB;
    state.counters["peak_cached_pages"] = static_cast<double>(peak_pages);
    state.counters["workers"] = static_cast<double>(workers);
    if (peak_bytes > kPageImageBudget) state.SkipWithError("the cache went beyond its budget");
}

BENCHMARK(BM_ScrollThousandPages)
    ->ArgNames({"px_per_frame", "zoom_percent"})
    ->Args({250, 100})
    ->Args({1000, 100})
    ->Args({1000, 200})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

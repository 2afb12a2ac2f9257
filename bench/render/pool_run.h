#pragma once

// Sends every page of a document through a fresh render pool and waits for all of them,
// the loop both render-pool benchmarks time.

#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

#include "render/render_pool.h"

namespace kv::bench {

struct PoolRun {
    std::size_t pages = 0;
    std::size_t failed = 0;
};

// `prepare(request)` fills in what each page asks for; `on_result(result)` sees each result.
template <typename Prepare, typename OnResult>
PoolRun run_every_page(const render::SharedBytes& bytes, std::size_t workers, Prepare prepare,
                       OnResult on_result) {
    render::RenderPool pool = render::start_render_pool(bytes, workers, {}, false);
    // The page count, as the owner learns it from the document.
    render::RenderDocument probe = render::open_render_document(bytes, {});
    PoolRun run;
    run.pages = probe.parsed ? probe.parsed->page_count() : 0;
    std::vector<render::RenderRequest> list(run.pages);
    for (std::size_t i = 0; i < run.pages; ++i) {
        list[i].page = i;
        prepare(list[i]);
    }
    render::submit_render_requests(pool, list);
    std::size_t done = 0;
    while (done < run.pages) {
        if (auto result = render::next_render_result(pool)) {
            ++done;
            run.failed += result->error.has_value();
            on_result(*result);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    return run;
}

}  // namespace kv::bench

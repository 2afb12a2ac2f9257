#include "engine/render_watchdog.h"

#include <future>
#include <memory>
#include <thread>

#include "engine/crash_guard.h"

namespace kv::engine {

tl::expected<render::SharedParse, std::string> parse_with_watchdog(
    const render::SharedBackend& backend, const render::SharedBytes& bytes,
    const std::string& password, std::chrono::milliseconds limit) {
    auto promise = std::make_shared<std::promise<tl::expected<render::SharedParse, std::string>>>();
    auto future = promise->get_future();
    std::thread([promise, backend, bytes, password] {
        auto parsed = run_guarded([&] { return backend->parse(bytes, password); });
        promise->set_value(std::move(parsed));
    }).detach();
    if (future.wait_for(limit) != std::future_status::ready)
        return tl::unexpected(std::string(kWatchdogTimeoutText));
    return future.get();
}

render::RenderResult render_page_with_watchdog(render::RenderDocument document,
                                               const render::RenderRequest& request,
                                               std::chrono::milliseconds limit) {
    struct Job {
        render::RenderDocument document;
        render::CancelToken cancel;
        std::promise<render::RenderResult> result;
    };
    auto job = std::make_shared<Job>();
    job->document = std::move(document);
    auto future = job->result.get_future();
    const auto start = render::Clock::now();
    std::thread([job, request, start] {
        auto outcome = run_guarded([&] {
            render::RenderDocument& doc = job->document;
            return render::run_page_job(doc, doc.settings,
                                        render::job_colour_setting(request, doc.options),
                                        doc.options.strict_scale, request, &job->cancel);
        });
        render::JobOutcome result =
            outcome ? std::move(*outcome)
                    : render::JobOutcome(render::JobFailure{outcome.error(), true});
        job->result.set_value(
            render::make_render_result(request, start, std::move(result), {0, 1, 0}));
    }).detach();
    if (future.wait_for(limit) != std::future_status::ready) {
        job->cancel.cancel();
        return render::make_render_result(
            request, start, render::JobFailure{kWatchdogTimeoutText, true}, {0, 1, 0});
    }
    return future.get();
}

}  // namespace kv::engine

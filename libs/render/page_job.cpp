#include "render/page_job.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>

#include "render/render_worker.h"
#include "render/worker_thread.h"

namespace kv::render {
namespace {

// max and min that ignore a NaN operand.
double nan_max(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}
double nan_min(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
}

std::uint32_t pixel_extent(float points, float scale) {
    const float product = points * scale;
    if (!std::isfinite(product)) return 1;
    const double cells = std::ceil(static_cast<double>(product) - 0.01);
    const double clamped = std::min(std::max(cells, 1.0), static_cast<double>(kMaxPageSide));
    return static_cast<std::uint32_t>(clamped);
}

bool positive_normal(float v) {
    return std::isnormal(v) && v > 0;
}

template <typename F>
JobOutcome guarded(F&& body, auto&& crash_text) {
    try {
        return body();
    } catch (const std::exception& e) {
        return JobFailure{crash_text(std::string(e.what())), true};
    } catch (...) {
        return JobFailure{crash_text(std::string("unknown panic")), true};
    }
}

}  // namespace

std::size_t RenderRequestHash::operator()(const RenderRequest& r) const {
    std::uint32_t scale_bits = 0;
    std::memcpy(&scale_bits, &r.scale, 4);
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(r.page);
    mix(r.variant);
    mix(r.region.has_value());
    if (r.region) {
        mix(r.region->x);
        mix(r.region->y);
        mix(r.region->width);
        mix(r.region->height);
    }
    mix(scale_bits);
    mix(std::uint64_t{r.text} << 1 | std::uint64_t{r.draw_flag});
    return static_cast<std::size_t>(h);
}

std::string shortest_float(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    const std::string text = fmt::format("{}", value);
    const auto e = text.find('e');
    if (e == std::string::npos) return text;
    // Rewrite "d.ddde±x" in plain decimal notation.
    std::string mantissa = text.substr(0, e);
    const int exponent = std::stoi(text.substr(e + 1));
    std::string sign;
    if (mantissa[0] == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    std::string digits;
    int point = 0;
    for (char c : mantissa) {
        if (c == '.') {
            point = static_cast<int>(digits.size());
        } else {
            digits += c;
        }
    }
    if (mantissa.find('.') == std::string::npos) point = static_cast<int>(digits.size());
    point += exponent;
    if (point <= 0)
        return sign + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    if (point >= static_cast<int>(digits.size()))
        return sign + digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    return sign + digits.substr(0, static_cast<std::size_t>(point)) + "." +
           digits.substr(static_cast<std::size_t>(point));
}

InterpreterSettings make_interpreter_settings(const RenderOptions& options) {
    InterpreterSettings settings;
    settings.layer_visibility = options.layer_visibility;
    settings.hide_comments = options.hide_comments;
    return settings;
}

InterpreterSettings job_interpreter_settings(const InterpreterSettings& base,
                                             std::shared_ptr<JobNotes> notes) {
    InterpreterSettings settings = base;
    settings.notes = std::move(notes);
    return settings;
}

std::array<double, 4> visible_box(const PageGeometry& page) {
    const auto& m = page.media_box;
    const auto& c = page.crop_box;
    const double left = nan_max(c[0], m[0]);
    const double right = nan_min(c[2], m[2]);
    const double bottom = nan_max(c[1], m[1]);
    const double top = nan_min(c[3], m[3]);
    const double width = nan_max(right, left) - left;
    const double height = nan_max(top, bottom) - bottom;
    if (std::fabs(static_cast<float>(width)) <= kDegenerateBoxSide ||
        std::fabs(static_cast<float>(height)) <= kDegenerateBoxSide) {
        return {0, 0, kA4Width, kA4Height};
    }
    return {left, bottom, nan_max(static_cast<float>(width), 1.0),
            nan_max(static_cast<float>(height), 1.0)};
}

std::uint64_t job_colour_setting(const RenderRequest& request, const RenderOptions& options) {
    return (request.variant & kIgnoreColourSettingBit) ? kColourSettingOff : options.colour_setting;
}

SharedParse parse_render_bytes(const SharedBackend& backend, const SharedBytes& bytes,
                               const std::shared_ptr<const std::string>& password) {
    try {
        return backend->parse(bytes, password ? *password : std::string());
    } catch (...) {
        return nullptr;
    }
}

RenderDocument open_render_document(SharedBytes bytes, RenderOptions options,
                                    SharedBackend backend) {
    RenderDocument document;
    document.parsed = parse_render_bytes(backend, bytes, options.password);
    document.settings = make_interpreter_settings(options);
    document.options = std::move(options);
    document.bytes = std::move(bytes);
    document.backend = std::move(backend);
    return document;
}

RenderDocument open_render_document_for_page(SharedBytes bytes, RenderOptions options,
                                             std::uint64_t page, SharedBackend backend) {
    RenderDocument document;
    try {
        const std::string password = options.password ? *options.password : std::string();
        document.parsed = backend->parse_page(bytes, password, static_cast<std::size_t>(page));
    } catch (...) {
        document.parsed = nullptr;
    }
    document.settings = make_interpreter_settings(options);
    document.options = std::move(options);
    document.bytes = std::move(bytes);
    document.backend = std::move(backend);
    return document;
}

JobOutcome run_page_job(RenderDocument& document, const InterpreterSettings& settings,
                        std::uint64_t colour_setting, bool strict_scale,
                        const RenderRequest& request, CancelToken* cancel) {
    if (!document.parsed) return JobFailure{kNotParsedMessage, false};
    const std::uint64_t n = request.page + 1;
    if (request.page >= document.parsed->page_count()) {
        return JobFailure{fmt::format("page {} does not exist", n), false};
    }
    const PageGeometry* known = document.parsed->page(static_cast<std::size_t>(request.page));
    if (!known) return JobFailure{kNotParsedMessage, false};
    const PageGeometry& page = *known;
    const auto index = static_cast<std::size_t>(request.page);

    if (!document.drawer) {
        auto drawer = document.parsed->open_drawer(settings);
        if (!drawer) return JobFailure{kNotParsedMessage, false};
        document.drawer = std::move(*drawer);
    }

    if (request.text) {
        return guarded(
            [&]() -> JobOutcome {
                auto text = document.drawer->extract_text(index, page, settings, cancel);
                if (!text) {
                    return JobFailure{
                        fmt::format("text extraction crashed on page {}: {}", n, text.error().text),
                        text.error().crashed};
                }
                return *text;
            },
            [&](const std::string& what) {
                return fmt::format("text extraction crashed on page {}: {}", n, what);
            });
    }

    const auto box = visible_box(page);
    float width = static_cast<float>(box[2]) * page.user_unit;
    float height = static_cast<float>(box[3]) * page.user_unit;
    if (page.rotation == 90 || page.rotation == 270) std::swap(width, height);
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0.5f || height < 0.5f) {
        return JobFailure{fmt::format("page {} has an empty or invalid page box ({}×{} pt)", n,
                                      shortest_float(width), shortest_float(height)),
                          false};
    }

    DrawParams params;
    params.colour_setting = colour_setting;
    if (const auto reading = unpack_colour_setting(colour_setting)) {
        for (int i = 0; i < 3; ++i) params.background[i] = reading->background[i] / 255.0f;
    }
    if (request.region) {
        const TileRegion& r = *request.region;
        params.scale = std::min(std::max(request.scale, kMinTileScale), kMaxTileScale);
        if (std::isnan(request.scale)) params.scale = kMinTileScale;
        params.width = std::min(std::max(r.width, 1u), kMaxTileSide);
        params.height = std::min(std::max(r.height, 1u), kMaxTileSide);
        params.origin_x = r.x;
        params.origin_y = r.y;
    } else {
        const float w = std::max(width, 1.0f);
        const float h = std::max(height, 1.0f);
        const float by_side = kMaxPageSide / std::max(w, h);
        const float by_area = std::sqrt(kMaxPageArea / (w * h));
        const float largest = std::max(std::min(by_side, by_area), FLT_MIN);
        float used = std::min({request.scale, by_side, by_area});
        if (std::isnan(request.scale) || !positive_normal(used)) used = largest;
        if (strict_scale &&
            (!(request.scale > 0) || std::isinf(request.scale) || request.scale > used)) {
            return JobFailure{
                fmt::format(
                    "requested page {} raster scale {} exceeds renderer limits (maximum scale {})",
                    n, shortest_float(request.scale), shortest_float(used)),
                false};
        }
        params.scale = used;
        params.width = pixel_extent(width, used);
        params.height = pixel_extent(height, used);
    }

    return guarded(
        [&]() -> JobOutcome {
            RenderedPage out;
            out.width = params.width;
            out.height = params.height;
            out.pixels.resize(static_cast<std::size_t>(params.width) * params.height);
            auto drawn = document.drawer->draw(index, page, params, settings, cancel,
                                               reinterpret_cast<std::uint8_t*>(out.pixels.data()));
            if (!drawn) {
                return JobFailure{
                    fmt::format("renderer crashed on page {}: {}", n, drawn.error().text),
                    drawn.error().crashed};
            }
            return out;
        },
        [&](const std::string& what) {
            return fmt::format("renderer crashed on page {}: {}", n, what);
        });
}

RenderResult make_render_result(const RenderRequest& request, Clock::time_point start,
                                JobOutcome outcome, std::array<std::uint64_t, 3> notes) {
    RenderResult result;
    const auto now = Clock::now();
    if (now > start) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now - start).count();
        const auto ms = static_cast<std::uint64_t>(ns) / 1'000'000;
        result.elapsed_ms = static_cast<std::uint32_t>(std::min<std::uint64_t>(ms, UINT32_MAX));
    }
    result.request = request;
    result.notes = notes;
    if (auto* page = std::get_if<RenderedPage>(&outcome)) {
        result.pixels = std::move(page->pixels);
        result.width = page->width;
        result.height = page->height;
    } else if (auto* text = std::get_if<SharedPageText>(&outcome)) {
        result.page_text = std::move(*text);
    } else {
        result.error = std::move(std::get<JobFailure>(outcome).error);
    }
    return result;
}

bool open_page_drawer(RenderDocument& document) {
    if (document.drawer) return true;
    if (!document.parsed) return false;
    auto drawer = document.parsed->open_drawer(document.settings);
    if (!drawer) return false;
    document.drawer = std::move(*drawer);
    return true;
}

RenderResult render_page(RenderDocument& document, const RenderRequest& request,
                         CancelToken* cancel) {
    const auto start = Clock::now();
    if (!document.parsed)
        return make_render_result(request, start, JobFailure{kNotParsedMessage, false}, {0, 1, 0});
    auto notes = std::make_shared<JobNotes>();
    const InterpreterSettings settings = job_interpreter_settings(document.settings, notes);
    JobOutcome outcome =
        run_page_job(document, settings, job_colour_setting(request, document.options),
                     document.options.strict_scale, request, cancel);
    const auto collected = notes->take();
    if (const auto* failure = std::get_if<JobFailure>(&outcome); failure && failure->crashed) {
        // The parse may be damaged: start again from the bytes.
        document.drawer.reset();
        document.parsed =
            parse_render_bytes(document.backend, document.bytes, document.options.password);
    }
    return make_render_result(request, start, std::move(outcome), collected);
}

namespace {

// The interpreter's deepest recursion on hostile content needs this much
// stack; sanitizer builds need several times more.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kBoundedJobStackBytes = 32u << 20;
#else
constexpr std::size_t kBoundedJobStackBytes = 8u << 20;
#endif

struct BoundedJob {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<RenderResult> result;
    CancelToken cancel;
};

}  // namespace

std::optional<RenderResult> render_page_within(const std::shared_ptr<RenderDocument>& document,
                                               const RenderRequest& request,
                                               Clock::duration limit) {
    auto job = std::make_shared<BoundedJob>();
    // The thread holds the document and the job, so either may outlive this call.
    auto thread =
        WorkerThread::start("orvane-page-job", kBoundedJobStackBytes, [job, document, request] {
            RenderResult result = render_page(*document, request, &job->cancel);
            std::lock_guard lock(job->mutex);
            job->result = std::move(result);
            job->done.notify_all();
        });
    // Without a thread the job runs here, unbounded.
    if (!thread) return render_page(*document, request);
    std::unique_lock lock(job->mutex);
    if (job->done.wait_for(lock, limit, [&] { return job->result.has_value(); })) {
        RenderResult result = std::move(*job->result);
        lock.unlock();
        thread->join();
        return result;
    }
    job->cancel.cancel();
    if (!job->done.wait_for(lock, kCancelGrace, [&] { return job->result.has_value(); }))
        return std::nullopt;
    RenderResult result = std::move(*job->result);
    lock.unlock();
    thread->join();
    result.pixels.clear();
    result.page_text = nullptr;
    result.width = 0;
    result.height = 0;
    result.error = overrun_message(request, limit);
    return result;
}

}  // namespace kv::render

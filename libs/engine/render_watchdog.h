#pragma once
// Parses and renders that the session starts itself, outside a document's
// render pool (checks of edited bytes, previews). Each runs on a thread of
// its own under the same time limit as a pool job: past it the caller gets
// an error at once, the drawing is told to stop, and the thread ends on its
// own without holding the caller up.

#include <chrono>
#include <optional>
#include <string>
#include <tl/expected.hpp>

#include "render/page_job.h"
#include "render/render_types.h"

namespace kv::engine {

inline constexpr const char* kWatchdogTimeoutText =
    "the page took too long to read and was abandoned";

// None when the bytes cannot be parsed; an error text past the limit.
tl::expected<render::SharedParse, std::string> parse_with_watchdog(
    const render::SharedBackend& backend, const render::SharedBytes& bytes,
    const std::string& password, std::chrono::milliseconds limit);

// Renders one request of a render document that the caller opened.
render::RenderResult render_page_with_watchdog(render::RenderDocument document,
                                               const render::RenderRequest& request,
                                               std::chrono::milliseconds limit);

}  // namespace kv::engine

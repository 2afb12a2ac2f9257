#pragma once
// The one main window: GLFW with an OpenGL 3 context, our own input
// callbacks (the toolkit's GLFW back end is not installed, it would poll
// the pointer itself and overwrite injected input), repaint on demand, and
// the frame loop that drives the application object.

#include <memory>
#include <tl/expected.hpp>

#include "orvane-app/shell_creator.h"
#include "orvane-app/shell_main.h"
#include "orvane-app/window_options.h"

namespace orvane {

tl::expected<void, orvane_app::FrameworkFailure> run_window(
    const orvane_app::WindowOptions& options, orvane_app::CreatorInput input);

}  // namespace orvane

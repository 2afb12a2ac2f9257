// KelvoraPDF: the desktop program's entry.

#include <string>
#include <vector>

#include "orvane-app/shell_main.h"

namespace {

// The window and its per-frame work are not part of this build yet: the
// start-up runs to the point where the window would open, builds what exists
// before it (the control channel included), and then says plainly that there
// is no window.
tl::expected<void, orvane_app::FrameworkFailure> run_without_window(const orvane_app::WindowOptions&,
                                                                     orvane_app::CreatorInput input) {
  auto parts = orvane_app::create_shell_parts(input, [] {});
  if (!parts) return tl::unexpected(orvane_app::FrameworkFailure{orvane_app::FrameworkFailure::Kind::Other, parts.error()});
  return tl::unexpected(orvane_app::FrameworkFailure{
      orvane_app::FrameworkFailure::Kind::Other,
      "this build of Kelvora PDF has no window yet; it stops where the window would open"});
}

}  // namespace

int main(int argc, char** argv) {
  orvane_app::install_process_logger();
  orvane_app::install_internal_error_report();
  std::vector<std::string> args(argv, argv + argc);
  orvane_app::MainServices services;
  services.run_framework = &run_without_window;
  return orvane_app::run_main(args, services);
}

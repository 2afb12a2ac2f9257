// KelvoraPDF: the desktop program's entry.

#include <string>
#include <vector>

#include "desktop-ui/portable.h"
#include "glfw_window.h"
#include "orvane-app/shell_main.h"

int main(int argc, char** argv) {
    orvane_app::install_process_logger();
    orvane_app::install_internal_error_report();
    std::vector<std::string> args(argv, argv + argc);
    orvane_app::MainServices services;
    services.run_framework = &orvane::run_window;
    services.portable_folder = [] { return desktop_ui::portable_mode().settings_folder; };
    return orvane_app::run_main(args, services);
}

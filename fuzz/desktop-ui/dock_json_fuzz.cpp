// Hostile docking text: reading, validating and applying must never crash,
// and a workspace that reads and validates must survive a write and re-read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "desktop-ui/dock_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace desktop_ui;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto value = parse_json_bounded(text);
    if (!value) return 0;
    if (auto op = read_dock_operation(*value)) {
        Workspace w = default_dock_layout();
        (void)apply_workspace_operation(w, *op);
        if (!validate_dock_layout(w)) std::abort();
    }
    auto workspace = read_workspace(*value);
    if (!workspace || !validate_dock_layout(*workspace)) return 0;
    auto again = read_workspace(write_workspace(*workspace));
    if (!again) std::abort();
    for (PanelId p : {PanelId::canvas, PanelId::tools, PanelId::inspector}) {
        (void)set_panel_visible(*workspace, p, false);
        (void)set_panel_visible(*workspace, p, true);
    }
    (void)set_tools_panel_side(*workspace, true);
    if (!validate_dock_layout(*workspace)) std::abort();
    return 0;
}

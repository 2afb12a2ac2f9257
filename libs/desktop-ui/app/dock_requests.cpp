#include "desktop-ui/app/dock_requests.h"

#include <cmath>

#include "desktop-ui/dock_json.h"
#include "desktop-ui/locale.h"

namespace desktop_ui {
namespace {

using json = nlohmann::json;
using Error = tl::unexpected<std::string>;

constexpr double kMaxDockValue = 1'000'000.0;

tl::expected<PanelId, std::string> panel_from_name(const std::string& name) {
    if (name == "canvas") return PanelId::canvas;
    if (name == "tools") return PanelId::tools;
    if (name == "inspector") return PanelId::inspector;
    return Error("Unknown panel: " + name);
}

SplitSize mirrored(SplitSize size) {
    switch (size.kind) {
        case SplitSize::Kind::Ratio:
            return SplitSize::ratio(1.0F - size.value);
        case SplitSize::Kind::FixedFirst:
            return SplitSize::fixed_second(size.value);
        case SplitSize::Kind::FixedSecond:
            return SplitSize::fixed_first(size.value);
    }
    return size;
}

void mirror_node(DockNode& node) {
    auto* split = node.split();
    if (!split) return;
    mirror_node(*split->first);
    mirror_node(*split->second);
    if (split->axis != DockAxis::Horizontal) return;
    std::swap(split->first, split->second);
    split->size = mirrored(split->size);
}

void mirror_location(Location& location) {
    if (location.placement.is_split()) {
        if (location.placement.side == DockPlacement::Left) {
            location.placement.side = DockPlacement::Right;
        } else if (location.placement.side == DockPlacement::Right) {
            location.placement.side = DockPlacement::Left;
        }
    }
    if (location.size) location.size = mirrored(*location.size);
}

WorkspaceResult ensure_panel_presence(Workspace& workspace, PanelId panel, bool present) {
    if (mardel_ui::layout_contains(workspace.layout, panel) == present) return {};
    return set_panel_visible(workspace, panel, present);
}

tl::expected<DockRect, std::string> read_rect(const json& request) {
    const auto it = request.find("rect");
    if (it == request.end() || !it->is_array() || it->size() != 4)
        return Error("rect must be [x,y,width,height]");
    float values[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        const json& v = (*it)[i];
        if (!v.is_number()) return Error("rect values must be finite and bounded");
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kMaxDockValue)
            return Error("rect values must be finite and bounded");
        values[i] = static_cast<float>(d);
    }
    return DockRect{values[0], values[1], values[2], values[3]};
}

struct Decoded {
    DockOperation operation;
    bool open_first = false;  // "open": make present, then activate
};

tl::expected<Decoded, std::string> decode_request(const json& request) {
    if (!request.is_object() || request.empty()) return Error("operation is required");
    if (request.contains("action")) {
        auto op = read_dock_operation(request.at("action"));
        if (!op) return Error(op.error());
        return Decoded{std::move(*op)};
    }
    const auto op_it = request.find("operation");
    if (op_it == request.end() || !op_it->is_string()) return Error("operation is required");
    const std::string operation = op_it->get<std::string>();
    if (operation == "resizeSplit") {
        if (!request.contains("path")) return Error("path is required");
        auto path = read_split_path(request.at("path"));
        if (!path) return Error(path.error());
        if (!request.contains("size")) return Error("size is required");
        auto size = read_split_size(request.at("size"));
        if (!size) return Error(size.error());
        return Decoded{DockOperation::ResizeSplit{std::move(*path), *size}};
    }
    const auto panel_it = request.find("panel");
    if (panel_it == request.end() || !panel_it->is_string()) return Error("panel is required");
    auto panel = panel_from_name(panel_it->get<std::string>());
    if (!panel) return Error(panel.error());
    if (operation == "open") return Decoded{DockOperation::Activate{*panel}, true};
    if (operation == "close") return Decoded{DockOperation::Close{*panel}};
    if (operation == "activate") return Decoded{DockOperation::Activate{*panel}};
    if (operation == "float" || operation == "moveFloating") {
        auto rect = read_rect(request);
        if (!rect) return Error(rect.error());
        if (operation == "float") return Decoded{DockOperation::Float{*panel, *rect}};
        return Decoded{DockOperation::MoveFloating{*panel, *rect}};
    }
    if (operation == "setStackOpen") {
        const auto it = request.find("open");
        if (it == request.end() || !it->is_boolean()) return Error("open must be a boolean");
        return Decoded{DockOperation::SetStackOpen{*panel, it->get<bool>()}};
    }
    if (operation == "resizeStack") {
        const auto it = request.find("height");
        if (it == request.end()) return Error("height is required");
        std::optional<float> height;
        if (!it->is_null()) {
            if (!it->is_number()) return Error("height must be finite and bounded");
            const double d = it->get<double>();
            if (!std::isfinite(d) || d < 0.0 || d > kMaxDockValue)
                return Error("height must be finite and bounded");
            height = static_cast<float>(d);
        }
        return Decoded{DockOperation::ResizeStack{*panel, height}};
    }
    if (operation == "move") {
        const auto target_it = request.find("target");
        if (target_it == request.end() || !target_it->is_string())
            return Error("target is required");
        auto target = panel_from_name(target_it->get<std::string>());
        if (!target) return Error(target.error());
        DockPlacement side = DockPlacement::Center;
        if (const auto zone = request.find("zone"); zone != request.end() && zone->is_string()) {
            const std::string z = zone->get<std::string>();
            if (z == "center") {
                side = DockPlacement::Center;
            } else if (z == "left") {
                side = DockPlacement::Left;
            } else if (z == "right") {
                side = DockPlacement::Right;
            } else if (z == "top") {
                side = DockPlacement::Top;
            } else if (z == "bottom") {
                side = DockPlacement::Bottom;
            } else {
                return Error("zone must be center, left, right, top or bottom");
            }
        }
        PanelPlacement placement = PanelPlacement::split(side);
        if (const auto before = request.find("before"); before != request.end()) {
            if (side != DockPlacement::Center) return Error("before only applies to a center move");
            if (before->is_null()) {
                placement = PanelPlacement::tab(std::nullopt);
            } else if (before->is_string()) {
                auto p = panel_from_name(before->get<std::string>());
                if (!p) return Error("before must be a panel ID or null");
                placement = PanelPlacement::tab(*p);
            } else {
                return Error("before must be a panel ID or null");
            }
        }
        return Decoded{DockOperation::Move{*panel, *target, placement}};
    }
    return Error(
        "operation must be open, close, activate, float, move, moveFloating, resizeSplit, "
        "setStackOpen or "
        "resizeStack");
}

}  // namespace

void mirror_dock_layout(Workspace& workspace, DirectionState& direction, bool right_to_left) {
    if (direction.rtl == right_to_left || direction.customized) return;
    if (workspace.layout.root) mirror_node(*workspace.layout.root);
    for (auto& hidden : workspace.hidden) mirror_location(hidden.location);
    direction.rtl = right_to_left;
    if (direction.tools_side) (void)set_tools_panel_side(workspace, *direction.tools_side);
}

void sync_panel_visibility(AppState& state, const Workspace& workspace) {
    auto& settings = state.settings;
    settings.docking_left_open = mardel_ui::layout_contains(workspace.layout, PanelId::tools);
    const bool inspector = mardel_ui::layout_contains(workspace.layout, PanelId::inspector);
    const bool reading = state.workspace.workspace_mode == WorkspaceMode::Read;
    if (inspector && !settings.docking_right) {
        if (reading) state.workspace.saved_side_panel.reset();
        settings.comments_panel_closed = false;
        settings.right_panel_closed = false;
        settings.docking_right = SidePanel::Comments;
        state.workspace.pending_activations.push_back(PanelId::inspector);
    } else if (!inspector && settings.docking_right) {
        if (reading) state.workspace.saved_side_panel.reset();
        if (*settings.docking_right == SidePanel::Comments) settings.comments_panel_closed = true;
        settings.right_panel_closed = true;
        settings.docking_right.reset();
    }
}

tl::expected<json, std::string> dock_op_request(AppState& state, bool reset, const json& request) {
    auto& settings = state.settings;
    Workspace copy = settings.docking;
    if (reset) {
        settings.rtl_docking = DirectionState{};
        copy = default_dock_layout();
        const auto* locale = locale_by_code(settings.language);
        const bool rtl = locale ? locale->right_to_left
                                : resolve_interface_locale(settings.language).right_to_left;
        mirror_dock_layout(copy, settings.rtl_docking, rtl);
        if (auto r =
                ensure_panel_presence(copy, PanelId::inspector, settings.docking_right.has_value());
            !r) {
            return Error(r.error());
        }
    } else {
        if (auto r = ensure_panel_presence(copy, PanelId::tools, settings.docking_left_open); !r)
            return Error(r.error());
        if (auto r =
                ensure_panel_presence(copy, PanelId::inspector, settings.docking_right.has_value());
            !r) {
            return Error(r.error());
        }
        if (auto r = validate_dock_layout(copy); !r) return Error(r.error());
        auto decoded = decode_request(request);
        if (!decoded) return Error(decoded.error());
        if (decoded->open_first) {
            const auto* activate = std::get_if<DockOperation::Activate>(&decoded->operation.value);
            if (auto r = ensure_panel_presence(copy, activate->panel, true); !r)
                return Error(r.error());
        }
        if (auto r = apply_workspace_operation(copy, decoded->operation); !r)
            return Error(r.error());
        settings.rtl_docking.customized = true;
    }
    sync_panel_visibility(state, copy);
    settings.docking = std::move(copy);
    return json{{"docking", write_workspace(settings.docking)}};
}

}  // namespace desktop_ui

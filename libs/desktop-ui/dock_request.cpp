#include "desktop-ui/dock_request.h"

#include <nlohmann/json.hpp>

#include "desktop-ui/dock_json.h"

namespace desktop_ui {

tl::expected<nlohmann::json, std::string> dock_op_request(const nlohmann::json& params,
                                                          Workspace& workspace,
                                                          DirectionState& direction) {
    if (!params.is_object() || !params.contains("action"))
        return tl::unexpected(std::string("missing field `action`"));
    auto operation = read_dock_operation(params.at("action"));
    if (!operation) return tl::unexpected(operation.error());
    if (auto r = apply_workspace_operation(workspace, *operation); !r)
        return tl::unexpected(r.error());
    direction.customized = true;
    return nlohmann::json{{"docking", write_workspace(workspace)}};
}

nlohmann::json dock_action_params(const DockOperation& operation) {
    return nlohmann::json{{"action", write_dock_operation(operation)}};
}

}  // namespace desktop_ui

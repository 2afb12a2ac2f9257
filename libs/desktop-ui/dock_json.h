#pragma once
// The JSON form of the docking workspace and of single docking operations, as
// stored in the settings and exchanged over the control channel. Writers put
// members in ascending name order and cannot fail; readers accept members in
// any order, skip unknown ones and refuse with one fixed text.

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "desktop-ui/dock_workspace.h"
#include "mardel-ui/dock_limits.h"

namespace desktop_ui {

// The deepest JSON text the docking readers parse. Each tree level costs two
// nesting levels (the variant object and its fields), plus room for the
// enclosing settings record or request: a valid layout never comes close.
inline constexpr std::size_t kMaxDockJsonDepth = 2 * mardel_ui::kMaxTreeDepth + 32;

nlohmann::json write_workspace(const Workspace& workspace);
tl::expected<Workspace, std::string> read_workspace(const nlohmann::json& value);

nlohmann::json write_dock_operation(const DockOperation& operation);
tl::expected<DockOperation, std::string> read_dock_operation(const nlohmann::json& value);

// For the short form of docking requests.
tl::expected<SplitSize, std::string> read_split_size(const nlohmann::json& value);
tl::expected<std::vector<bool>, std::string> read_split_path(const nlohmann::json& value);

// Parses JSON text, refusing nesting deeper than `max_depth` before the
// parser sees it, so hostile text cannot build a value that later recursion
// over it would choke on.
tl::expected<nlohmann::json, std::string> parse_json_bounded(
    std::string_view text, std::size_t max_depth = kMaxDockJsonDepth);

}  // namespace desktop_ui

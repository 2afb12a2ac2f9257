#pragma once
// Payloads of remote go-to and set-layer-state actions.

#include <optional>

#include "inspect/inspect_structure.h"

namespace kv::render {

// A file name of a remote go-to longer than this is refused.
inline constexpr std::size_t kMaxRemoteFileBytes = 4096;
inline constexpr std::size_t kMaxRemoteDestinationBytes = 1024;
// Only this many elements of a State array are read.
inline constexpr std::size_t kMaxLayerStateElements = 1024;

std::optional<RemoteGoTo> read_remote_go_to(const DocumentAccess& doc, const ObjDict& action);
LayerStateAction read_layer_state_action(const DocumentAccess& doc, const ObjDict& action);

}  // namespace kv::render

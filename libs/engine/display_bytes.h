#pragma once
// The bytes the render workers read: the document's own bytes, or a display copy in which
// comments without an appearance get a generated one.

#include "engine/session.h"

namespace kv::engine {

// `bytes` are the document's current bytes. The document's appearance cache is kept
// between calls; any failure falls back to `bytes`.
SharedBytes display_bytes(OpenDocument& document, const SharedBytes& bytes);

}  // namespace kv::engine

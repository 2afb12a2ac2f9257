#pragma once
// What an edit needs: the permission it asks of the security settings, and
// its category.

#include <cstdint>
#include <tl/expected.hpp>

#include "engine/document_edit.h"
#include "engine/engine_error.h"

namespace kv::engine {

// Permission bits of /P (value of each bit).
inline constexpr std::uint32_t kPermPrint = 0x4;
inline constexpr std::uint32_t kPermModify = 0x8;
inline constexpr std::uint32_t kPermCopy = 0x10;
inline constexpr std::uint32_t kPermAnnotate = 0x20;
inline constexpr std::uint32_t kPermFillForms = 0x100;
inline constexpr std::uint32_t kPermAccessibility = 0x200;
inline constexpr std::uint32_t kPermAssemble = 0x400;
inline constexpr std::uint32_t kPermPrintHigh = 0x800;

// With owner access every edit passes.
tl::expected<void, EngineError> check_edit_permission(const DocumentEdit& edit,
                                                      std::uint32_t permissions, bool owner_access);

}  // namespace kv::engine

#pragma once
// Applying a stored settings text on top of a record, member by member:
// a member that is missing, has the wrong form or fails its check leaves
// the record's value as it was. Nothing is reported or logged.

#include <filesystem>
#include <functional>
#include <string_view>

#include "desktop-ui/settings_record.h"

namespace desktop_ui {

// How much of the text could be used. A text that is not a JSON object
// holds no settings; the caller keeps it aside rather than letting the next
// save replace it with defaults.
enum class SettingsTextKind { Object, NotAnObject, Unreadable };

// Whether a recent file's path still names something: yes, no, or unknown
// right now (its folder cannot be reached, as with a removable disk or a
// network share that is not mounted).
enum class PathPresence { Present, Missing, Unreachable };
using PathProbe = std::function<PathPresence(const std::string& path)>;

// The file system's answer: a path whose status can be read is present; one
// that is missing from a folder that exists is missing; anything else is
// unreachable.
PathPresence probe_path(const std::string& path);

// The deepest nesting a settings text may have: the docking layout's own
// bound plus the few levels of the record around it.
inline constexpr std::size_t kMaxSettingsJsonDepth = 192;

// The largest picture a stored custom stamp may hold, in decoded bytes.
inline constexpr std::size_t kMaxCustomStampBytes = 4 * 1024 * 1024;

SettingsTextKind load_settings(PersistedSettings& settings, std::string_view text,
                               const PathProbe& probe = probe_path);

}  // namespace desktop_ui

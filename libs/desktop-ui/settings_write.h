#pragma once
// The settings record as the one compact JSON text the key-value storage
// keeps under `orvane`.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "desktop-ui/settings_record.h"

namespace desktop_ui {

// The storage key the record is written under, and the key earlier versions
// used, which is only read.
inline constexpr std::string_view kSettingsKey = "orvane";
inline constexpr std::string_view kLegacySettingsKey = "quillstone";

// The save operation runs this often, and once more at exit.
inline constexpr int kAutoSaveIntervalSeconds = 30;

// What the writer reads beside the record.
struct SettingsSaveContext {
    // The documents of the open tabs that have a file, in tab order, and the
    // active tab's path when it has one.
    LastSession open_tabs;
    // The tabs as they were when the user began to close the window; written
    // instead of `open_tabs` once the close is confirmed.
    std::optional<LastSession> closing_session;
    bool close_confirmed = false;
    // The preferences window's pending draft (a JSON object in the stored
    // forms); its preference members win over the record's.
    const nlohmann::json* preferences_draft = nullptr;
};

// Compact JSON, members in ascending byte order at every level. Cannot fail.
std::string settings_to_json(const PersistedSettings& settings,
                             const SettingsSaveContext& context = {});

}  // namespace desktop_ui

#pragma once
// The preference values object: one JSON object with the 23 values the
// preferences window edits. A snapshot is taken when the window opens; Apply
// hands the edited object back, and every member is stored with its side
// effects (theme, reading colours, interface language).

#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/locale.h"

namespace desktop_ui::view {

// What applying reaches beyond the application state.
struct PreferenceHooks {
    // Applies a theme to the interface at once.
    std::function<void(ThemeChoice)> apply_theme;
    // Makes a locale the interface language.
    std::function<void(const LocaleInfo&)> set_language;
};

// The OCR settings are kept apart from the settings record.
nlohmann::json preferences_state_save(const AppState& state, bool ocr_text_pages);

void apply_preference_values(AppState& state, const nlohmann::json& values,
                             const PreferenceHooks& hooks, bool& ocr_text_pages);

// Hands a document new reading colours; true when its render settings
// changed (its render workers are then renewed).
bool set_document_reading_colours(AppDocument& document, const ReadingColors& colours);

}  // namespace desktop_ui::view

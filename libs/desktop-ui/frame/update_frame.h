#pragma once
// The logic half of every frame: collects what happened since the last
// frame that is not input to a widget (worker results, handed-over
// documents, drops, control requests, the close request, timed duties,
// window-wide keys) and acts on it. Draws nothing and never waits.

#include <cstdint>
#include <functional>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/frame/frame_context.h"

namespace desktop_ui {

void update_frame(AppState& state, FrameContext& ctx);

// The steps, in the order update_frame runs them; each is also called alone
// by tests.
void advance_dialog_generation(AppState& state);                     // step 2
void apply_fonts_and_theme(AppState& state, FrameContext& ctx);      // step 6
void apply_interface_scale(AppState& state, FrameContext& ctx);      // step 7
void apply_animation_setting(AppState& state, FrameContext& ctx);    // step 10
void route_dropped_files(AppState& state, FrameContext& ctx);        // step 13
void window_close_and_autosave(AppState& state, FrameContext& ctx);  // step 17
void background_job_results(AppState& state);                        // step 18
void window_keys_and_commands(AppState& state, FrameContext& ctx);   // step 19
void export_progress_step(AppState& state, FrameContext& ctx);       // step 20
void file_dialog_outcomes(AppState& state);                          // step 22

// The interface zoom for the state and the window's native pixels per point.
float interface_zoom_for(const AppState& state, float native_pixels_per_point);
// 0 default, 1 Simplified Chinese, 2 Traditional Chinese.
std::uint8_t font_script_for(std::string_view locale_code);

// Whether the guard still names the active document (at the carried change
// generation when it carries one).
bool guard_passes(AppState& state, const DocumentGuard& guard);

// Answers the close prompt from this frame's keys; true when a key answered.
bool close_prompt_keys(AppState& state, FrameContext& ctx);

}  // namespace desktop_ui

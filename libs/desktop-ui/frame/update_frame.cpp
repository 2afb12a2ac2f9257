#include "desktop-ui/frame/update_frame.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "desktop-ui/app/autosave.h"
#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/app/status.h"
#include "desktop-ui/commands/command_table.h"
#include "desktop-ui/control/control_frame.h"
#include "desktop-ui/locale.h"
#include "desktop-ui/view/app_view.h"
#include "desktop-ui/view/autosave.h"

namespace desktop_ui {
namespace {

constexpr double kMotionPollSeconds = 2.0;
constexpr double kExportRepaintSeconds = 0.2;
constexpr float kMinInterfaceZoom = 0.5F;
constexpr float kMaxInterfaceZoom = 3.0F;
constexpr std::string_view kGuardMessage =
    "The document changed while you were choosing a file, so nothing was changed.";
constexpr std::string_view kUniversalSearchId = "kv-universal-search";

// Runs an outcome's work so that a failure inside it costs only that outcome.
template <typename Work>
void guarded(AppState& state, Work&& work) {
    std::string message;
    try {
        work();
        return;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    if (message.empty()) message = "unknown error";
    set_status_fmt(state, "That didn't work: an internal error stopped it ({m}).",
                   {{"m", message}});
}

// The command table's rows that have a shortcut, in table order.
std::vector<ShortcutRow> table_shortcut_rows() {
    std::vector<ShortcutRow> rows;
    for (const auto& spec : command_table()) {
        if (!spec.shortcut) continue;
        rows.push_back({std::string(spec.id), std::string(spec.shortcut->key),
                        spec.shortcut->command, spec.shortcut->shift, spec.shortcut->ctrl,
                        spec.while_typing});
    }
    return rows;
}

bool detail_selects(DialogKind kind) {
    return dialog_carries_detail(kind);
}

}  // namespace

void advance_dialog_generation(AppState& state) {
    bool changed = false;
    if (state.dialog.has_value() != state.dialog_seen.has_value()) {
        changed = true;
    } else if (state.dialog && *state.dialog != *state.dialog_seen) {
        changed = true;
    } else if (state.dialog && detail_selects(*state.dialog) &&
               state.dialog_detail != state.dialog_detail_seen) {
        changed = true;
    }
    if (!changed) return;
    state.dialog_seen = state.dialog;
    state.dialog_detail_seen = state.dialog_detail;
    state.dialog_generation += 1;
}

std::uint8_t font_script_for(std::string_view locale_code) {
    if (locale_code == "zh-hans") return 1;
    if (locale_code == "zh-hant") return 2;
    return 0;
}

void apply_fonts_and_theme(AppState& state, FrameContext& ctx) {
    const std::uint8_t script = font_script_for(current_locale().code);
    if (!state.fonts_installed) {
        ctx.install_fonts(script);
        state.font_script = script;
        ctx.apply_theme(state.dark_mode);
        state.fonts_installed = true;
    } else if (script != state.font_script) {
        ctx.install_fonts(script);
        state.font_script = script;
    }
    bool dark = false;
    switch (state.settings.theme) {
        case ThemeChoice::Dark:
            dark = true;
            break;
        case ThemeChoice::Light:
            dark = false;
            break;
        case ThemeChoice::System:
            dark = ctx.system_dark().value_or(false);
            break;
    }
    if (dark != state.dark_mode) {
        state.dark_mode = dark;
        ctx.apply_theme(dark);
    }
}

float interface_zoom_for(const AppState& state, float native) {
    if (state.settings.ui_scale) {
        const float ppp = (std::isnormal(native) && native > 0.0F) ? native : 1.0F;
        return *state.settings.ui_scale / ppp;
    }
    const float zoom = state.interface_zoom;
    if (std::isfinite(zoom) && zoom >= kMinInterfaceZoom && zoom <= kMaxInterfaceZoom) return zoom;
    return 1.0F;
}

void apply_interface_scale(AppState& state, FrameContext& ctx) {
    const float zoom = interface_zoom_for(state, ctx.native_pixels_per_point());
    if (!state.applied_zoom || *state.applied_zoom != zoom) {
        ctx.apply_interface_zoom(zoom);
        state.applied_zoom = zoom;
    }
}

void apply_animation_setting(AppState& state, FrameContext& ctx) {
    const double now = ctx.time();
    if (state.motion_source && now - state.motion_polled_at >= kMotionPollSeconds) {
        state.motion_polled_at = now;
        switch (state.motion_source()) {
            case SystemMotion::On:
                state.system_reduce_motion = false;
                break;
            case SystemMotion::Off:
                state.system_reduce_motion = true;
                break;
            case SystemMotion::NoAnswer:
                break;
        }
    }
    bool enabled = true;
    switch (state.settings.animation_effects) {
        case AnimationEffects::System:
            enabled = !state.system_reduce_motion;
            break;
        case AnimationEffects::On:
            enabled = true;
            break;
        case AnimationEffects::Off:
            enabled = false;
            break;
    }
    ctx.apply_animations(enabled);
    // The toolkit scrolls without smoothing, so there is no gesture to keep.
    state.wheel_modifiers.reset();
}

void route_dropped_files(AppState& state, FrameContext& ctx) {
    auto paths = ctx.take_dropped_files();
    if (paths.empty()) return;
    if (state.hooks.route_dropped_files && state.hooks.route_dropped_files(state, ctx, paths))
        return;
    for (const auto& path : paths) {
        if (!path.empty() && path.front() == '/') {
            open_document_path(state, path);
            continue;
        }
        const std::string name = path.empty() ? std::string("dropped.pdf") : display_name_of(path);
        set_status_fmt(state, "Couldn't read {name}: {e}",
                       {{"name", name}, {"e", "the drop names no file"}});
    }
}

void window_close_and_autosave(AppState& state, FrameContext& ctx) {
    state.unsaved_changes_flag->store(any_unsaved_work(state));
    if (ctx.close_requested()) {
        if (state.close_confirmed) {
            clear_session_recovery(state);
        } else if (any_unsaved_work(state)) {
            ctx.cancel_close();
            state.close_prompt = ClosePrompt{};
        } else {
            clear_session_recovery(state);
        }
    }
    view::autosave_tick(state, ctx.time());
    if (state.hooks.watch_open_files) state.hooks.watch_open_files(state);
    if (state.unsaved_changes_listener) state.unsaved_changes_listener(any_unsaved_work(state));
}

void background_job_results(AppState& state) {
    // Update check.
    if (auto* checking = std::get_if<UpdateCheck::Checking>(&state.update_check.state)) {
        std::optional<UpdateCheckResult> result;
        const PollState polled = checking->result.try_receive(result);
        if (polled != PollState::Waiting) {
            if (polled == PollState::Disconnected) {
                result = UpdateCheckResult{
                    UpdateCheckResult::Failed{"the update check stopped unexpectedly"}};
            }
            const bool product_page =
                std::holds_alternative<UpdateCheckResult::HandedOver>(result->value) &&
                std::get<UpdateCheckResult::HandedOver>(result->value).show_product_page;
            state.update_check.state = std::move(*result);
            if (product_page && state.hooks.open_web_address)
                state.hooks.open_web_address(kProductPageAddress);
        }
    }
    // Printer list.
    if (state.printer_list_job) {
        std::optional<std::vector<Printer>> list;
        const PollState polled = state.printer_list_job->try_receive(list);
        if (polled != PollState::Waiting) {
            if (polled == PollState::Disconnected) list = state.printers;
            state.printer_list_job.reset();
            if (!state.printer_chosen) {
                state.selected_printer.reset();
                for (const auto& printer : *list) {
                    if (printer.is_default) {
                        state.selected_printer = printer.name;
                        break;
                    }
                }
                if (!state.selected_printer && !list->empty())
                    state.selected_printer = list->front().name;
            }
            state.printers = std::move(*list);
            state.printers_loading = false;
        }
    }
    // Print jobs.
    std::vector<std::pair<std::string, tl::expected<std::string, std::string>>> results;
    std::vector<PrintJob> kept;
    for (auto& job : state.print_jobs) {
        std::optional<tl::expected<std::string, std::string>> result;
        switch (job.result.try_receive(result)) {
            case PollState::Waiting:
                kept.push_back(std::move(job));
                break;
            case PollState::Disconnected:
                results.emplace_back(
                    job.printer, tl::unexpected(std::string("the print job stopped unexpectedly")));
                break;
            case PollState::Ready:
                results.emplace_back(job.printer, std::move(*result));
                break;
        }
    }
    state.print_jobs = std::move(kept);
    for (auto& [printer, result] : results) {
        if (!result) {
            set_status_text(state, result.error());
        } else if (result->empty()) {
            set_status_fmt(state, "Sent to {printer}", {{"printer", printer}});
        } else {
            set_status_fmt(state, "Sent to {printer}: {msg}",
                           {{"printer", printer}, {"msg", *result}});
        }
    }
}

bool close_prompt_keys(AppState& state, FrameContext& ctx) {
    int answer = -1;
    if (state.close_prompt && state.close_prompt->answer) {
        answer = *state.close_prompt->answer;
        state.close_prompt->answer.reset();
    } else if (ctx.consume_key("Enter", {})) {
        answer = 1;
    } else if (ctx.consume_key("Escape", {})) {
        answer = 2;
    } else if (ctx.consume_key("D", KeyMods{.ctrl = true})) {
        answer = 0;
    } else if (ctx.consume_key("D", KeyMods{.alt = true})) {
        answer = 0;
    } else if (ctx.consume_key("N", KeyMods{.alt = true})) {
        answer = 0;
    }
    if (answer < 0) return false;
    if (state.hooks.answer_close_prompt) {
        state.hooks.answer_close_prompt(state, ctx, answer);
    } else if (answer == 2) {
        state.close_prompt.reset();
    } else if (answer == 0) {
        // Without the save sequence only "don't save" can proceed.
        state.close_prompt.reset();
        state.close_confirmed = true;
        ctx.close_window();
    }
    return true;
}

void window_keys_and_commands(AppState& state, FrameContext& ctx) {
    std::vector<QueuedCommand> taken;
    taken.swap(state.queued_commands);
    const auto& hooks = state.hooks;
    auto tab_active = [&] { return state.active_tab && *state.active_tab < state.tabs.size(); };

    [&] {
        if (state.close_prompt) {
            close_prompt_keys(state, ctx);
            return;
        }
        if (modal_state_present(state)) return;
        if (ctx.menu_bar_keys()) return;
        if (tab_active() && hooks.has_transient_mode &&
            hooks.has_transient_mode(state, *state.active_tab)) {
            if (ctx.consume_key("Escape", {})) {
                if (hooks.clear_transient_mode)
                    hooks.clear_transient_mode(state, *state.active_tab);
                return;
            }
        }
        if (ctx.consume_key("K", KeyMods{.ctrl = true, .shift = true})) {
            state.palette_open = false;
            if (state.full_screen) {
                state.full_screen = false;
                ctx.set_full_screen(false);
            }
            ctx.focus_widget(kUniversalSearchId);
        }
        // Command shortcuts, most modifiers first so Ctrl+Shift+Z wins over Ctrl+Z.
        const bool text_focus = ctx.widget_has_focus();
        const bool editing = tab_active() && hooks.in_place_edit_open &&
                             hooks.in_place_edit_open(state, *state.active_tab);
        auto rows = hooks.shortcut_rows ? hooks.shortcut_rows() : table_shortcut_rows();
        std::stable_sort(rows.begin(), rows.end(), [](const ShortcutRow& a, const ShortcutRow& b) {
            auto count = [](const ShortcutRow& r) {
                return int(r.command_modifier) + int(r.shift) + int(r.ctrl);
            };
            return count(a) > count(b);
        });
        for (const auto& row : rows) {
            if (text_focus && !row.allowed_in_text_fields) continue;
            if (!ctx.is_known_key(row.key)) continue;
            if (!ctx.consume_key(
                    row.key, KeyMods{.ctrl = row.command_modifier || row.ctrl, .shift = row.shift}))
                continue;
            if (editing) {
                QueuedCommand queued{row.command, std::nullopt};
                if (tab_active()) queued.doc = state.tabs[*state.active_tab].doc_id;
                state.queued_commands.push_back(std::move(queued));
                ctx.request_repaint(0.0);
            } else if (hooks.run_command) {
                hooks.run_command(state, row.command);
            }
        }
        if (ctx.universal_search_focused()) return;
        if (state.full_screen && ctx.key_pressed("Escape")) {
            state.full_screen = false;
            ctx.set_full_screen(false);
        }
        if (tab_active() && hooks.active_tab_keys)
            hooks.active_tab_keys(state, ctx, *state.active_tab);
    }();

    // Every view but the active one (all of them while input is blocked) is
    // marked inactive and loses its transient mode.
    const bool modal_besides_close = state.dialog || state.password_prompt ||
                                     state.permissions_prompt || state.link_prompt ||
                                     state.remote_link_prompt || state.update_window_open;
    const bool blocked = modal_besides_close || state.palette_open ||
                         ctx.universal_search_focused() || !ctx.window_focused();
    for (std::size_t i = 0; i < state.tabs.size(); ++i) {
        const bool active = tab_active() && i == *state.active_tab;
        const bool inactive = blocked || !active;
        if (hooks.set_view_inactive) hooks.set_view_inactive(state, i, inactive);
        if (inactive && hooks.clear_transient_mode) hooks.clear_transient_mode(state, i);
    }
    const bool committed = hooks.end_active_edit_mode ? hooks.end_active_edit_mode(state) : true;
    if (!committed || state.close_prompt) return;
    for (const auto& queued : taken) {
        if (queued.doc) {
            if (!tab_active() || state.tabs[*state.active_tab].doc_id != *queued.doc) continue;
        }
        if (hooks.run_command) hooks.run_command(state, queued.command);
    }
}

void export_progress_step(AppState& state, FrameContext& ctx) {
    if (!state.export_progress) return;
    const ExportProgress progress = state.export_progress->get();
    if (const auto* finished = std::get_if<ExportProgress::Finished>(&progress.outcome)) {
        state.export_progress.reset();
        set_status_text(state, finished->message);
    } else if (std::holds_alternative<ExportProgress::Running>(progress.outcome) &&
               progress.total >= 2) {
        set_status_fmt(
            state, "Exporting\xE2\x80\xA6 {d} of {t}",
            {{"d", std::to_string(progress.done)}, {"t", std::to_string(progress.total)}});
    }
    ctx.request_repaint(kExportRepaintSeconds);
}

bool guard_passes(AppState& state, const DocumentGuard& guard) {
    return std::visit(
        [&](const auto& form) -> bool {
            using T = std::decay_t<decltype(form)>;
            if constexpr (std::is_same_v<T, DocumentGuard::None>) {
                return true;
            } else {
                const DocView* view = active_view(state);
                if (!view || view->doc_id != form.doc) return false;
                const AppDocument* doc = find_app_document(state, form.doc);
                if (!doc) return false;
                if constexpr (std::is_same_v<T, DocumentGuard::AtGeneration>) {
                    return doc->change_generation == form.generation;
                } else {
                    // Chosen for the document without a generation: passes while
                    // that document is the active one.
                    return true;
                }
            }
        },
        guard.form);
}

void file_dialog_outcomes(AppState& state) {
    for (auto& outcome : state.create_picker_outcomes->take_all()) {
        if (!guard_passes(state, outcome.guard)) {
            set_status(state, kGuardMessage);
            continue;
        }
        guarded(state, [&] {
            if (state.hooks.create_pdf_from_bytes) {
                state.hooks.create_pdf_from_bytes(state, outcome.kind, outcome.value,
                                                  std::move(outcome.files));
            }
        });
    }
    for (auto& outcome : state.picker_outcomes->take_all()) {
        state.file_dialog_open->exchange(false);
        if (outcome.paths.empty()) continue;
        if (!guard_passes(state, outcome.guard)) {
            set_status(state, kGuardMessage);
            continue;
        }
        auto completion = std::move(outcome.completion);
        guarded(state, [&] {
            if (completion) completion(state, outcome.paths);
        });
    }
}

void update_frame(AppState& state, FrameContext& ctx) {
    // 1. The context handle is the caller's for this frame.
    // 2.
    advance_dialog_generation(state);
    // 3. This frame's catalogue.
    apply_interface_language(state.settings.language);
    // 4. The open worker asks for frames through the request handle it holds.
    // 5.
    drain_pending_opens(state);
    // 6, 7.
    apply_fonts_and_theme(state, ctx);
    apply_interface_scale(state, ctx);
    // 8.
    if (!state.tabs.empty() || (!state.active_tab && state.combine_open && state.combine_showing) ||
        state.dialog || state.password_prompt) {
        state.interface_in_use = true;
    }
    // 9.
    ctx.apply_scroll_speed(state.settings.scroll_speed);
    // 10.
    apply_animation_setting(state, ctx);
    // 11.
    if (state.pending_page_drop && state.hooks.insert_pending_page_drop)
        state.hooks.insert_pending_page_drop(state, ctx);
    // 12.
    if (state.active_tab) state.combine_showing = false;
    // 13.
    route_dropped_files(state, ctx);
    // 14.
    drain_open_inboxes(state);
    // 15.
    if (state.active_tab && *state.active_tab < state.tabs.size() && state.hooks.script_effects) {
        state.hooks.script_effects(state, state.tabs[*state.active_tab].doc_id);
    }
    // 16.
    if (state.control) serve_control_requests(state, ctx);
    // 17.
    window_close_and_autosave(state, ctx);
    // 18.
    background_job_results(state);
    // 19.
    window_keys_and_commands(state, ctx);
    // The document views: the active tab plans and takes in its page images.
    if (auto textures = ctx.texture_manager()) {
        const auto pumped =
            view::render_pump(state, ctx.pixels_per_point(), view::IntakeContext{textures});
        if (pumped.repaint_now) ctx.request_repaint(0.0);
        if (pumped.repaint_after) ctx.request_repaint(*pumped.repaint_after);
    }
    // 20.
    export_progress_step(state, ctx);
    // 21.
    if (state.hooks.tool_steps) state.hooks.tool_steps(state);
    // 22.
    file_dialog_outcomes(state);
}

}  // namespace desktop_ui

#include "orvane-app/application.h"

#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/app/status.h"
#include "desktop-ui/app/ui_options.h"
#include "desktop-ui/commands/command_hooks.h"
#include "desktop-ui/frame/raw_input.h"
#include "desktop-ui/frame/update_frame.h"
#include "desktop-ui/locale.h"
#include "desktop-ui/measurement.h"
#include "desktop-ui/portable.h"
#include "desktop-ui/recovery_store.h"
#include "desktop-ui/settings_write.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/autosave.h"
#include "logging/log.h"
#include "orvane-app/launcher.h"
#include "orvane-app/motion.h"

namespace orvane_app {
namespace {

constexpr std::string_view kTarget = "orvane";

desktop_ui::SettingsSaveContext save_context(const desktop_ui::AppState& state) {
    desktop_ui::SettingsSaveContext context;
    for (std::size_t i = 0; i < state.tabs.size(); ++i) {
        const auto* doc = desktop_ui::engine_document(state, state.tabs[i].doc_id);
        if (!doc || !doc->path) continue;
        context.open_tabs.files.push_back({*doc->path, 0});
        if (state.active_tab == i) context.open_tabs.active = *doc->path;
    }
    context.close_confirmed = state.close_confirmed;
    return context;
}

}  // namespace

void filter_raw_input(Application& app, desktop_ui::FrameContext& ctx,
                      desktop_ui::RawInput& input) {
    desktop_ui::adjust_raw_input(app.state, ctx, input);
}

void run_frame_logic(Application& app, desktop_ui::FrameContext& ctx) {
    desktop_ui::update_frame(app.state, ctx);
}

void store_settings(const Application& app, desktop_ui::SettingsStorage& storage) {
    storage.set_string(kSettingsKey,
                       desktop_ui::settings_to_json(app.state.settings, save_context(app.state)));
}

bool splash_wanted(const desktop_ui::EnvLookup& env) {
    const auto value = env("KV_NO_SPLASH");
    return !value || value->empty() || *value == "0";
}

tl::expected<std::unique_ptr<Application>, std::string> create_application(
    CreatorInput& input, const CreationContext& context) {
    // 1. The start is recorded before anything can fail.
    if (input.started) *input.started = true;
    auto app = std::make_unique<Application>();
    desktop_ui::AppState& state = app->state;
    state.request_frame = context.request_frame;

    // 2, 3. Defaults, the system's units, then the stored text.
    if (context.storage) {
        auto loaded = desktop_ui::startup_settings(*context.storage,
                                                   desktop_ui::system_measurement(), context.env);
        state.settings = std::move(loaded.settings);
        if (loaded.notice) desktop_ui::set_status_text(state, *loaded.notice);
    } else {
        state.settings = desktop_ui::default_settings(context.env);
        state.settings.units = desktop_ui::system_measurement();
    }
    desktop_ui::apply_interface_language(state.settings.language);

    // 4-7. Services the frame polls.
    auto animations = std::make_shared<SystemAnimations>();
    state.motion_source = [animations] {
        const auto reduce = animations->read_reduce_motion();
        if (!reduce) return desktop_ui::SystemMotion::NoAnswer;
        return *reduce ? desktop_ui::SystemMotion::Off : desktop_ui::SystemMotion::On;
    };
    state.launcher_callback = std::make_shared<std::function<bool()>>(
        [] { return start_update_launcher() == LauncherStart::Started; });
    state.use_certificate_store = true;

    // 8, 9. Single-instance delivery and the control channel.
    auto parts = create_shell_parts(input, context.request_frame, context.control_limits);
    if (!parts) return tl::unexpected(parts.error());
    state.control = std::move(parts->control);
    if (parts->instance_requests) {
        state.instance_requests = [take = std::move(parts->instance_requests),
                                   raise = context.raise_window] {
            auto request = take();
            if (request && raise) raise();
            return request;
        };
    }

    // 10. Recovery snapshots of an earlier run that ended abnormally.
    if (context.recovery_dir)
        desktop_ui::view::install_recovery_store(state, *context.recovery_dir);

    // 11.
    logging::info(kTarget, "drawing with {}",
                  context.renderer.empty() ? "OpenGL" : context.renderer);

    // 12.
    if (const auto& refusal = desktop_ui::portable_mode().reason) {
        desktop_ui::set_status_text(
            state, desktop_ui::fill_placeholders(
                       desktop_ui::tr("Portable mode is off: {folder} can't be written "
                                      "({error}). Settings are kept in your user folder "
                                      "instead."),
                       {{"folder", refusal->data_folder.string()}, {"error", refusal->error}}));
    }

    // The command layer: dispatcher, close sequence, committing pending edits.
    desktop_ui::install_command_hooks(state);

    // 13. The command line's documents open before the first frame, so that
    // options such as --page apply to them.
    if (input.create_images) {
        if (!input.documents.empty()) {
            state.create_images_paths = input.documents;
            state.dialog = desktop_ui::DialogKind::CreateImages;
        }
    } else {
        if (state.hooks.reopen_last_session)
            state.hooks.reopen_last_session(state, input.documents);
        state.open_in_place = true;
        for (const auto& path : input.documents) desktop_ui::open_document_path(state, path);
        state.open_in_place = false;
    }

    // 14.
    apply_command_line_ui_options(input.ui_options,
                                  [&](const std::string& key, const std::string& value) {
                                      return desktop_ui::apply_ui_state_option(state, key, value);
                                  });

    // 15.
    const auto* locale = desktop_ui::locale_by_code(state.settings.language);
    const auto& chosen =
        locale ? *locale : desktop_ui::resolve_interface_locale(state.settings.language);
    if (chosen.code == "ar")
        app->splash.subtitle = "\xD9\x85\xD8\xB3\xD8\xAA\xD9\x86\xD8\xAF\xD8\xA7\xD8\xAA PDF";
    app->splash.finished = !splash_wanted(context.env);
    return app;
}

}  // namespace orvane_app

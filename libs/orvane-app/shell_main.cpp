#include "orvane-app/shell_main.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "logging/log.h"
#include "logging/logger.h"
#include "orvane-app/legacy_folders.h"
#include "platform/environment.h"

namespace orvane_app {
namespace {

void write_out(std::FILE* stream, const std::string& text) {
    (void)std::fwrite(text.data(), 1, text.size(), stream);
    (void)std::fflush(stream);
}

[[noreturn]] void report_internal_error() {
    std::string what = "unknown failure";
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
            what = "a non-standard exception";
        }
    } else {
        what = "terminate called without an active exception";
    }
    const std::string text = "internal error: " + what;
    if (logging::enabled("orvane", logging::Level::Error)) {
        logging::error("orvane", "{}", text);
    } else {
        write_out(stderr, "KelvoraPDF: " + text + "\n");
    }
    std::abort();
}

}  // namespace

void install_process_logger() {
    auto text = platform::env_text(kLogFilterVariable);
    std::string filter_text(logging::kDefaultLogFilter);
    if (text && text->find_first_not_of(" \t\r\n\f\v") != std::string::npos) filter_text = *text;
    logging::LoggerOptions options;
    options.filter = logging::parse_log_filter(filter_text);
    logging::install(std::make_shared<logging::Logger>(std::move(options)));
}

void install_internal_error_report() {
    std::set_terminate(&report_internal_error);
}

void open_and_attach_log_file(const std::filesystem::path& settings) {
    const auto folder = settings / "logs";
    logging::Logger* logger = logging::installed_logger();
    const std::string prefix =
        logger ? logger->display_prefix() : std::string(logging::kDisplayPrefix);
    auto opened = logging::open_log_file(folder, prefix);
    if (!opened) {
        logging::warn("orvane", "no log file: {}",
                      folder.string() + ": " + opened.error().message());
        return;
    }
    if (logger) logger->attach_log_file(std::move(opened->file));
    logging::info("orvane", "Kelvora PDF {}, log file {}", release_label(), opened->path.string());
}

int run_main(const std::vector<std::string>& args, const MainServices& services) {
    ParsedCommandLine parsed = parse_command_line(args);
    if (parsed.action == CommandLineAction::Help) {
        write_out(stdout, help_text(parsed.program_path));
        return 0;
    }
    if (parsed.action == CommandLineAction::Version) {
        write_out(stdout, version_line());
        return 0;
    }
    LaunchOptions& options = parsed.options;
    options.files = join_split_paths(options.files);

    const auto portable = services.portable_folder ? services.portable_folder() : std::nullopt;
    const auto settings = settings_folder(portable);
    if (!portable) move_legacy_folders(legacy_folder_moves(settings));

    bool may_hand_off = hand_off_allowed(options);
    for (auto& f : options.files) {
        f = absolute_path_text(f);
        // The open request is JSON text: a file name that is not UTF-8 would reach
        // the running program altered, so such a launch keeps its documents.
        if (!platform::is_valid_utf8(f)) may_hand_off = false;
    }

    // The election comes before the log file: a launch that only hands its
    // documents over must leave the running program's log alone.
    ElectionOutcome election = single_instance_election(
        options.files, may_hand_off, instance_socket_path(portable.has_value()), services.timings);
    if (election.result == ElectionResult::HandedOff) return 0;

    if (settings) {
        if (election.result == ElectionResult::Standalone && election.other_instance_running) {
            // The running program writes to the current log; rotating it away would
            // split that program's log. This window logs to standard error.
            logging::warn("orvane", "no log file: {}",
                          (*settings / "logs").string() + ": in use by the running Kelvora PDF");
        } else {
            open_and_attach_log_file(*settings);
        }
    }

    const RendererChoice choice = choose_renderer_from_environment();
    auto started = std::make_shared<bool>(false);
    auto make_input = [&] {
        return CreatorInput{options.files, options.ui_options, options.control_file,
                            started,       election.queue,     options.create_images};
    };
    auto result = services.run_framework(
        native_window_options(choice != RendererChoice::OpenGlOnly, settings), make_input());
    if (!result && result.error().kind == FrameworkFailure::Kind::GpuRenderer &&
        choice == RendererChoice::Automatic && !*started) {
        logging::error("orvane",
                       "the GPU renderer could not start ({}); starting with OpenGL instead. Set "
                       "MIRVEL_RENDERER=gl "
                       "to skip the GPU renderer",
                       result.error().text);
        result = services.run_framework(native_window_options(false, settings), make_input());
    }
    if (!result) {
        write_out(stderr, "Error: " + result.error().text + "\n");
        return 1;
    }
    return 0;
}

}  // namespace orvane_app

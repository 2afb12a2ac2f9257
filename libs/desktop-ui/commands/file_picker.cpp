#include "desktop-ui/commands/file_picker.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "desktop-ui/settings_file_io.h"
#include "platform/thread.h"

extern char** environ;

namespace desktop_ui {
namespace {

// Clears the dialog-open flag unless the answer was handed on.
class BusyRelease {
  public:
    explicit BusyRelease(std::shared_ptr<std::atomic<bool>> busy) : busy_(std::move(busy)) {}
    BusyRelease(BusyRelease&&) = default;
    ~BusyRelease() {
        if (busy_ && !delivered_) busy_->store(false);
    }
    void delivered() { delivered_ = true; }

  private:
    std::shared_ptr<std::atomic<bool>> busy_;
    bool delivered_ = false;
};

// Runs a program with arguments (no shell) and returns its standard output
// and exit status.
struct RunResult {
    std::string output;
    int status = -1;
};

std::optional<RunResult> run_capture(const std::vector<std::string>& argv) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (rc != 0) {
        ::close(pipe_fds[0]);
        return std::nullopt;
    }
    RunResult result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (n > 0) {
            // A path list is short; stop collecting past a generous bound.
            if (result.output.size() < (1u << 20))
                result.output.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    ::close(pipe_fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class ZenityPicker : public PickerBackend {
  public:
    std::vector<std::string> show(const PickerDialog& dialog) override {
        std::vector<std::string> argv = {"zenity"};
        for (auto& a : zenity_arguments(dialog)) argv.push_back(std::move(a));
        const auto run = run_capture(argv);
        std::vector<std::string> paths;
        if (!run || run->status != 0) return paths;
        std::size_t start = 0;
        const std::string& out = run->output;
        while (start < out.size()) {
            std::size_t end = out.find('\n', start);
            if (end == std::string::npos) end = out.size();
            if (end > start) paths.push_back(out.substr(start, end - start));
            start = end + 1;
        }
        if (dialog.kind != PickerKind::OpenMany && paths.size() > 1) paths.resize(1);
        return paths;
    }
};

}  // namespace

std::vector<std::string> zenity_arguments(const PickerDialog& dialog) {
    std::vector<std::string> args = {"--file-selection"};
    switch (dialog.kind) {
        case PickerKind::OpenOne:
            break;
        case PickerKind::OpenMany:
            args.push_back("--multiple");
            args.push_back("--separator=\n");
            break;
        case PickerKind::Folder:
            args.push_back("--directory");
            break;
        case PickerKind::Save:
            args.push_back("--save");
            args.push_back("--confirm-overwrite");
            break;
    }
    if (dialog.title) args.push_back("--title=" + *dialog.title);
    if (dialog.suggested_name) args.push_back("--filename=" + *dialog.suggested_name);
    for (const auto& filter : dialog.filters) {
        std::string patterns;
        for (const auto& ext : filter.extensions) {
            if (!patterns.empty()) patterns += ' ';
            patterns += "*." + ext;
        }
        args.push_back("--file-filter=" + filter.name + " | " + patterns);
    }
    return args;
}

std::shared_ptr<PickerBackend> zenity_picker() {
    return std::make_shared<ZenityPicker>();
}

PickerStart start_picker(const std::shared_ptr<std::atomic<bool>>& busy,
                         std::shared_ptr<PickerBackend> backend, PickerDialog dialog,
                         std::optional<std::vector<std::string>> preset,
                         std::function<void(std::vector<std::string>)> deliver) {
    if (busy->exchange(true)) return PickerStart::Busy;
    if (preset) {
        deliver(std::move(*preset));
        return PickerStart::Started;
    }
    auto release = std::make_shared<BusyRelease>(busy);
    auto body = [backend = std::move(backend), dialog = std::move(dialog),
                 deliver = std::move(deliver), release]() {
        try {
            std::vector<std::string> paths =
                backend ? backend->show(dialog) : std::vector<std::string>{};
            deliver(std::move(paths));
            release->delivered();
        } catch (...) {
            // The release below clears the flag: a failed picker never
            // leaves the dialog-open flag set.
        }
    };
    if (!platform::start_named_thread("file-picker", std::move(body))) {
        busy->store(false);
        return PickerStart::Failed;
    }
    return PickerStart::Started;
}

std::vector<PickedFile> read_picked_files(const std::vector<std::string>& paths,
                                          std::uint64_t max_bytes) {
    std::vector<PickedFile> out;
    for (const auto& path : paths) {
        PickedFile file{path, tl::unexpected(std::string())};
        auto bytes = read_file_bytes_bounded(path, static_cast<std::size_t>(max_bytes));
        if (bytes) {
            file.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
        } else {
            file.bytes = tl::unexpected(bytes.error() == std::errc::file_too_large
                                            ? std::string("the file is too large")
                                            : bytes.error().message());
        }
        out.push_back(std::move(file));
    }
    return out;
}

std::optional<std::string> clipboard_picture_problem(std::uint64_t width, std::uint64_t height,
                                                     std::uint64_t byte_count) {
    if (width > 0xFFFFFFFFull || height > 0xFFFFFFFFull)
        return "out of range integral type conversion attempted";
    if (width == 0 || height == 0) return "the clipboard image is empty or malformed";
    if (width * height > kMaxPicturePixels) return "the clipboard image is too large";
    if (byte_count != width * height * 4) return "the clipboard image is empty or malformed";
    return std::nullopt;
}

}  // namespace desktop_ui

#include "desktop-ui/app/open_documents.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "desktop-ui/app/status.h"
#include "desktop-ui/panels/rail_model.h"
#include "desktop-ui/view/app_view.h"
#include "desktop-ui/view/autosave.h"
#include "logging/log.h"
#include "platform/thread.h"

namespace desktop_ui {
namespace {

constexpr std::string_view kLogTarget = "orvane_desktop_ui::open";

std::string errno_text(int error) {
    return std::error_code(error, std::generic_category()).message();
}

tl::expected<SharedBytes, std::string> read_whole_file(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return tl::unexpected(errno_text(errno));
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno ? errno : EISDIR;
        std::fclose(file);
        return tl::unexpected(errno_text(S_ISDIR(info.st_mode) ? EISDIR : error));
    }
    if (static_cast<std::uint64_t>(info.st_size) > kMaxOpenFileBytes) {
        std::fclose(file);
        return tl::unexpected(std::string("the file is larger than 4 GiB"));
    }
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    bytes->reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        bytes->insert(bytes->end(), buffer, buffer + n);
        if (bytes->size() > kMaxOpenFileBytes) {
            std::fclose(file);
            return tl::unexpected(std::string("the file is larger than 4 GiB"));
        }
        if (n < sizeof buffer) break;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return tl::unexpected(errno_text(EIO));
    return SharedBytes(std::move(bytes));
}

std::optional<FileStamp> stamp_of(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileStamp{
        static_cast<std::uint64_t>(info.st_size),
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

bool starts_with(const std::vector<std::uint8_t>& bytes, std::string_view magic) {
    return bytes.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

bool looks_like_image(const std::vector<std::uint8_t>& bytes) {
    return starts_with(bytes, "\x89PNG\r\n\x1a\n") || starts_with(bytes, "\xFF\xD8\xFF") ||
           starts_with(bytes, "GIF8") || starts_with(bytes, "BM") || starts_with(bytes, "II*\0") ||
           starts_with(bytes, "MM\0*") ||
           (bytes.size() >= 12 && starts_with(bytes, "RIFF") && bytes[8] == 'W' &&
            bytes[9] == 'E' && bytes[10] == 'B' && bytes[11] == 'P');
}

void worker_loop(const std::shared_ptr<OpenQueue>& queue) {
    while (auto job = queue->take()) {
        OpenMessage message = run_open_job(*job);
        job->reply.send(std::move(message));
        job.reset();
        queue->wake();
    }
}

bool is_password_error(const kv::render::OpenError& error) {
    return std::holds_alternative<kv::render::OpenError::PasswordRequired>(error.value) ||
           std::holds_alternative<kv::render::OpenError::PasswordIncorrect>(error.value);
}

PasswordPrompt prompt_for(const PendingOpen& job, SharedBytes bytes,
                          const kv::render::OpenError& error) {
    PasswordPrompt prompt;
    prompt.name = job.name;
    prompt.path = job.path;
    if (std::holds_alternative<kv::render::OpenError::PasswordIncorrect>(error.value)) {
        prompt.error = "Incorrect password. Try again.";
    }
    prompt.recovery = job.recovery;
    prompt.file_stamp = job.file_stamp;
    prompt.destination = job.destination;
    prompt.follow_up = job.follow_up;
    prompt.activate = job.activate;
    prompt.bytes = std::move(bytes);
    return prompt;
}

void run_follow_up(AppState& state, const std::optional<std::string>& command) {
    if (command && state.hooks.run_command) state.hooks.run_command(state, *command);
}

kv::engine::LoadContext load_context(const AppState& state) {
    kv::engine::LoadContext context;
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    if (now >= 0) context.now = now;
    context.trusted_certificates = std::make_shared<const std::vector<std::vector<std::uint8_t>>>(
        state.settings.engine.trusted_certificates);
    context.scripts_disabled = state.settings.engine.javascript_disabled;
    return context;
}

// What happens to a parsed document of a finished job.
void adopt_loaded(AppState& state, const PendingOpen& job, kv::engine::OpenDocument document) {
    auto added = add_document_tab(state, job.name, job.path, std::move(document), job.activate);
    if (!added) {
        set_status_fmt(state, "Couldn't open {name}: {e}",
                       {{"name", job.name}, {"e", added.error()}});
        return;
    }
    if (job.path) {
        if (job.file_stamp) state.file_watch.stamps[*added] = *job.file_stamp;
        state.file_watch.counters[*added] += 1;
        if (auto* app = find_app_document(state, *added)) app->file_generation += 1;
    }
    if (job.recovery) {
        // The snapshot opened in the last tab: it becomes this run's.
        RecoveryMeta meta;
        meta.key = job.recovery->key;
        meta.name = job.recovery->name;
        meta.path = job.recovery->original_path;
        meta.saved_at = job.recovery->saved_at;
        view::adopt_recovered_document(state, meta);
    }
    run_follow_up(state, job.follow_up);
}

void handle_finished(AppState& state, PendingOpen& job, OpenMessage& message) {
    const Placeholders name{{"name", job.name}};
    std::visit(
        [&](auto& body) {
            using T = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<T, OpenMessage::Image>) {
                if (!state.hooks.new_document_from_image) {
                    set_status_fmt(
                        state, "Couldn't open {name}: {e}",
                        {{"name", job.name}, {"e", "pictures are not opened as documents here"}});
                    return;
                }
                auto made = state.hooks.new_document_from_image(state, job.name, body.bytes);
                if (!made) {
                    set_status_fmt(state, "Couldn't open {name}: {e}",
                                   {{"name", job.name}, {"e", made.error()}});
                } else if (*made) {
                    run_follow_up(state, job.follow_up);
                }
            } else if constexpr (std::is_same_v<T, OpenMessage::Loaded>) {
                if (body.result) {
                    adopt_loaded(state, job, std::move(*body.result));
                } else if (is_password_error(body.result.error())) {
                    state.password_prompt = prompt_for(job, body.bytes, body.result.error());
                } else {
                    set_status_fmt(state, "Couldn't open {name}: {e}",
                                   {{"name", job.name}, {"e", body.result.error().message()}});
                }
            } else if constexpr (std::is_same_v<T, OpenMessage::ReadFailed>) {
                set_status_fmt(state, "Couldn't read {name}: {e}",
                               {{"name", job.name}, {"e", body.error}});
            } else if constexpr (std::is_same_v<T, OpenMessage::LinkFailed>) {
                set_status_fmt(state, "Couldn't follow linked PDF: {reason}",
                               {{"reason", body.reason}});
            } else if constexpr (std::is_same_v<T, OpenMessage::RecoverFailed>) {
                set_status_fmt(state, "Couldn't recover {name}: {e}",
                               {{"name", job.name}, {"e", body.error}});
            } else {
                set_status_fmt(state, "Couldn't open {name}: {reason}",
                               {{"name", job.name}, {"reason", body.reason}});
            }
        },
        message.body);
    (void)name;
}

}  // namespace

tl::expected<void, std::string> OpenQueue::push(OpenJob job) {
    std::lock_guard lock(mutex_);
    if (closed_) return tl::unexpected(std::string("the document-open worker has stopped"));
    if (jobs_.size() >= kMaxWaitingOpenJobs)
        return tl::unexpected(std::string("too many documents are waiting to open"));
    jobs_.push_back(std::move(job));
    ready_.notify_one();
    return {};
}

std::optional<OpenJob> OpenQueue::take() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return closed_ || !jobs_.empty(); });
    if (closed_) return std::nullopt;
    OpenJob job = std::move(jobs_.front());
    jobs_.pop_front();
    return job;
}

void OpenQueue::close() {
    std::deque<OpenJob> dropped;
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(jobs_);
        wake.swap(wake_);
        ready_.notify_one();
    }
    // The dropped jobs' reply channels close here, outside the lock.
}

bool OpenQueue::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

void OpenQueue::wake() {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        wake = wake_;
    }
    if (wake) wake();
}

void close_open_queue(OpenQueue& queue) {
    queue.close();
}

OpenMessage run_open_job(OpenJob& job) {
    OpenMessage message;
    message.token = job.token;
    SharedBytes bytes = job.bytes;
    if (!bytes) {
        if (!job.path) {
            message.body = OpenMessage::OpenFailed{"nothing to open"};
            return message;
        }
        auto read = read_whole_file(*job.path);
        if (!read) {
            message.body = OpenMessage::ReadFailed{read.error()};
            return message;
        }
        bytes = std::move(*read);
    }
    if (looks_like_image(*bytes)) {
        message.body = OpenMessage::Image{bytes};
        return message;
    }
    auto loaded = kv::engine::load_open_document(job.load, job.name, job.path, bytes, job.password);
    message.body = OpenMessage::Loaded{bytes, std::move(loaded)};
    return message;
}

tl::expected<void, std::string> start_open_worker(AppState& state, PendingOpen pending,
                                                  OpenJob job) {
    if (!state.open_queue || state.open_queue->closed()) {
        if (state.open_queue) close_open_queue(*state.open_queue);
        auto queue = std::make_shared<OpenQueue>(state.request_frame);
        auto started =
            platform::start_named_thread("document-open", [queue] { worker_loop(queue); });
        if (!started) {
            return tl::unexpected("couldn't start the document-open worker: " +
                                  started.error().message());
        }
        state.open_queue = std::move(queue);
    }
    auto [sender, receiver] = make_result_channel<OpenMessage>();
    job.reply = std::move(sender);
    pending.result = std::move(receiver);
    if (auto pushed = state.open_queue->push(std::move(job)); !pushed) return pushed;
    state.pending_opens.push_back(std::move(pending));
    return {};
}

tl::expected<DocId, std::string> add_document_tab(AppState& state, std::string name,
                                                  std::optional<std::string> path,
                                                  kv::engine::OpenDocument document,
                                                  bool activate) {
    document.name = std::move(name);
    document.path = std::move(path);
    const DocId id = allocate_doc_id(state);
    document.id = id;
    state.documents.push_back(AppDocument{.id = id, .doc = std::move(document)});
    state.tabs.push_back(view::new_document_view(id, view::view_pages(state.documents.back()),
                                                 view::default_view(state.settings)));
    if (activate) state.active_tab = state.tabs.size() - 1;
    auto& mode = state.workspace.workspace_mode;
    if (state.mode_override) {
        mode = *state.mode_override;
    } else if (state.settings.default_mode != mode) {
        mode = state.settings.default_mode;
        state.left_panel_open = true;
        state.workspace.pending_activations.push_back(PanelId::tools);
    }
    if (activate) {
        // The side panel the new document's content asks for (comments, else
        // bookmarks). The catalogue's page mode is not read yet.
        const auto& s = state.documents.back().doc.inspection;
        PanelContent content;
        for (const auto& c : s.comments) content.top_level_comments += c.in_reply_to ? 0 : 1;
        content.bookmarks = s.outline.size();
        content.pages = s.pages.size();
        content.fields = s.fields.size();
        content.layers = s.layers.size();
        content.attachments = s.attachments.size();
        open_panel_for_new_document(state.workspace, content, PageModeRequest::None);
    }
    return id;
}

std::string display_name_of(const std::string& path) {
    auto name = std::filesystem::path(path).filename().string();
    return name.empty() ? path : name;
}

void open_document_path(AppState& state, const std::string& path) {
    for (const auto& app : state.documents) {
        if (app.doc.path && *app.doc.path == path) {
            for (std::size_t i = 0; i < state.tabs.size(); ++i) {
                if (state.tabs[i].doc_id == app.id) {
                    state.active_tab = i;
                    return;
                }
            }
        }
    }
    const std::string name = display_name_of(path);
    PendingOpen pending;
    pending.token = ++state.next_open_token;
    pending.name = name;
    pending.path = path;
    pending.file_stamp = stamp_of(path);
    if (state.open_in_place) {
        OpenJob job;
        job.token = pending.token;
        job.name = name;
        job.path = path;
        job.load = load_context(state);
        OpenMessage message = run_open_job(job);
        handle_finished(state, pending, message);
        return;
    }
    OpenJob job;
    job.token = pending.token;
    job.name = name;
    job.path = path;
    job.load = load_context(state);
    if (auto started = start_open_worker(state, std::move(pending), std::move(job)); !started) {
        set_status_fmt(state, "Couldn't open {name}: {e}",
                       {{"name", name}, {"e", started.error()}});
    }
}

std::optional<std::string> open_recovered_snapshot(AppState& state, const RecoveryMeta& meta,
                                                   SharedBytes bytes) {
    PendingOpen pending;
    pending.token = ++state.next_open_token;
    pending.name = meta.name;
    pending.recovery = RecoveryRecord{meta.key, meta.name, meta.path, meta.saved_at};
    OpenJob job;
    job.token = pending.token;
    job.name = meta.name;
    job.bytes = std::move(bytes);
    job.load = load_context(state);
    if (state.open_in_place) {
        OpenMessage message = run_open_job(job);
        handle_finished(state, pending, message);
        return std::nullopt;
    }
    if (auto started = start_open_worker(state, std::move(pending), std::move(job)); !started)
        return started.error();
    return std::nullopt;
}

tl::expected<DocId, std::string> open_loaded_document(AppState& state, std::string name,
                                                      std::optional<std::string> path,
                                                      SharedBytes bytes, bool activate) {
    if (!bytes) return tl::unexpected(std::string("nothing to open"));
    if (looks_like_image(*bytes)) {
        if (!state.hooks.new_document_from_image) {
            return tl::unexpected(std::string("pictures are not opened as documents here"));
        }
        auto made = state.hooks.new_document_from_image(state, name, bytes);
        if (!made) return tl::unexpected(made.error());
        if (!*made || !state.active_tab) return tl::unexpected(std::string("no document was made"));
        return state.tabs[*state.active_tab].doc_id;
    }
    auto loaded =
        kv::engine::load_open_document(load_context(state), name, path, bytes, std::nullopt);
    if (!loaded) {
        if (is_password_error(loaded.error())) {
            PendingOpen job;
            job.name = name;
            job.path = path;
            job.activate = activate;
            state.password_prompt = prompt_for(job, bytes, loaded.error());
            return tl::unexpected(loaded.error().message());
        }
        return tl::unexpected(loaded.error().message());
    }
    return add_document_tab(state, std::move(name), std::move(path), std::move(*loaded), activate);
}

void drain_pending_opens(AppState& state) {
    std::vector<PendingOpen> jobs;
    jobs.swap(state.pending_opens);
    std::vector<PendingOpen> kept;
    std::vector<std::pair<PendingOpen, OpenMessage>> finished;
    for (auto& job : jobs) {
        std::optional<OpenMessage> message;
        switch (job.result.try_receive(message)) {
            case PollState::Waiting:
                kept.push_back(std::move(job));
                break;
            case PollState::Disconnected:
                set_status_fmt(state, "Couldn't open {name}: the background worker stopped",
                               {{"name", job.name}});
                break;
            case PollState::Ready:
                if (message->token == job.token) {
                    finished.emplace_back(std::move(job), std::move(*message));
                } else {
                    kept.push_back(std::move(job));
                }
                break;
        }
    }
    for (auto& job : kept) state.pending_opens.push_back(std::move(job));
    for (auto& [job, message] : finished) handle_finished(state, job, message);
}

void drain_open_inboxes(AppState& state) {
    for (auto& [name, bytes] : state.memory_open_queue->take_all()) {
        state.interface_in_use = true;
        auto opened = open_loaded_document(state, name, std::nullopt, bytes, true);
        if (!opened && !state.password_prompt) {
            set_status_fmt(state, "Couldn't open {name}: {e}",
                           {{"name", name}, {"e", opened.error()}});
        }
    }
    const bool idle = state.pending_opens.empty() && !state.password_prompt &&
                      !state.create_pdf_prompt && !state.dialog && !state.close_prompt &&
                      !state.link_prompt && !state.remote_link_prompt;
    if (idle) {
        for (auto& [name, bytes] : state.deferred_open_queue->take_all()) {
            auto opened =
                open_loaded_document(state, name, std::nullopt, bytes, !state.interface_in_use);
            if (!opened && !state.password_prompt) {
                set_status_fmt(state, "Couldn't open {name}: {e}",
                               {{"name", name}, {"e", opened.error()}});
            }
        }
    }
    for (auto& [name, error] : state.open_error_queue->take_all()) {
        set_status_fmt(state, "Couldn't open {name}: {e}", {{"name", name}, {"e", error}});
    }
    if (state.instance_requests) {
        if (auto paths = state.instance_requests()) {
            for (const auto& path : *paths) open_document_path(state, path);
        }
    }
}

void finish_password_prompt(AppState& state, std::optional<std::string> password) {
    if (!state.password_prompt) return;
    PasswordPrompt prompt = std::move(*state.password_prompt);
    state.password_prompt.reset();
    if (!password) return;
    PendingOpen job;
    job.name = prompt.name;
    job.path = prompt.path;
    job.recovery = prompt.recovery;
    job.file_stamp = prompt.file_stamp;
    job.destination = prompt.destination;
    job.follow_up = prompt.follow_up;
    job.activate = prompt.activate;
    OpenJob retry;
    retry.name = prompt.name;
    retry.path = prompt.path;
    retry.bytes = prompt.bytes;
    retry.password = std::move(password);
    retry.load = load_context(state);
    OpenMessage message = run_open_job(retry);
    handle_finished(state, job, message);
}

void finish_permissions_prompt(AppState& state, std::optional<std::string> password) {
    if (!state.permissions_prompt) return;
    PermissionsPrompt prompt = std::move(*state.permissions_prompt);
    state.permissions_prompt.reset();
    if (!password) return;
    tl::expected<void, std::string> lifted =
        state.hooks.lift_permission_restrictions
            ? state.hooks.lift_permission_restrictions(state, prompt.doc, *password)
            : tl::expected<void, std::string>(
                  tl::unexpected(std::string("restrictions can't be lifted here")));
    if (lifted) {
        const DocView* view = active_view(state);
        if (prompt.follow_up && view && view->doc_id == prompt.doc && state.hooks.run_command) {
            state.hooks.run_command(state, *prompt.follow_up);
        } else {
            set_status(state, "Restrictions lifted");
        }
        return;
    }
    if (lifted.error() == "the password is incorrect") {
        prompt.password.clear();
        prompt.error = "Incorrect password. Try again.";
        state.permissions_prompt = std::move(prompt);
        return;
    }
    set_status_fmt(state, "Couldn't unlock {name}: {e}",
                   {{"name", prompt.name}, {"e", lifted.error()}});
}

}  // namespace desktop_ui

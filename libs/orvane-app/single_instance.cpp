#include "orvane-app/single_instance.h"

#include <unistd.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "logging/log.h"
#include "platform/environment.h"
#include "platform/file_lock.h"
#include "platform/folders.h"
#include "platform/local_socket.h"
#include "platform/thread.h"

namespace orvane_app {
namespace {

constexpr std::string_view kTarget = "orvane::single_instance";
constexpr std::string_view kNotAnOpenRequest = "not an open request";
constexpr std::string_view kNotConfirmed = "the running Kelvora PDF didn't confirm";
// The reply is "ok\n"; reading more than this proves nothing more.
constexpr size_t kReplyReadLimit = 16;

// Length of a Unicode white-space character ending at `end`, or 0.
size_t trailing_unicode_space(std::string_view s) {
    if (s.empty()) return 0;
    const unsigned char last = static_cast<unsigned char>(s.back());
    if (last == ' ' || (last >= '\t' && last <= '\r')) return 1;
    static constexpr std::string_view kSpaces[] = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
        "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
        "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
        "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    for (auto sp : kSpaces) {
        if (s.size() >= sp.size() && s.substr(s.size() - sp.size()) == sp) return sp.size();
    }
    return 0;
}

std::string trim_end(std::string_view s) {
    while (size_t n = trailing_unicode_space(s)) s.remove_suffix(n);
    return std::string(s);
}

void serve_instance_socket(std::shared_ptr<InstanceQueue> queue,
                           std::shared_ptr<platform::LocalListener> listener,
                           InstanceTimings timings) {
    for (;;) {
        auto failed = [&](const std::string& why) {
            logging::warn(kTarget, "single instance: a launch's request failed ({})", why);
            std::this_thread::sleep_for(timings.failure_pause);
        };
        auto accepted = listener->accept();
        if (!accepted) {
            failed(accepted.error().message());
            continue;
        }
        platform::Stream& conn = *accepted;
        // The socket folder is private already; a peer of another user is refused
        // in case the folder's protection was undone.
        auto peer = platform::peer_user_id(conn);
        if (!peer || *peer != ::geteuid()) {
            failed("the connecting process belongs to another user");
            continue;
        }
        if (auto r = conn.set_read_timeout(timings.io_timeout); !r) {
            failed(r.error().message());
            continue;
        }
        if (auto r = conn.set_write_timeout(timings.io_timeout); !r) {
            failed(r.error().message());
            continue;
        }
        auto line = conn.read_line(kMaxOpenRequestBytes);
        if (!line) {
            failed(line.error().message());
            continue;
        }
        // A launch that only checks whether a program answers (one that opens
        // its own window) connects and closes without a word: not a failure.
        if (line->text.empty() && line->end == platform::LineEnd::Eof) continue;
        if (!platform::is_valid_utf8(line->text)) {
            failed("stream did not contain valid UTF-8");
            continue;
        }
        auto paths = parse_open_request(line->text);
        if (!paths) {
            failed(paths.error());
            continue;
        }
        queue->push(*paths);
        if (auto w = conn.write_all("ok\n"); !w) {
            failed(w.error().message());
            continue;
        }
    }
}

enum class HandOff { Done, Failed };

HandOff hand_off(platform::Stream& conn, const std::vector<std::string>& paths,
                 const InstanceTimings& timings) {
    std::string error;
    if (auto r = conn.set_read_timeout(timings.io_timeout); !r)
        error = r.error().message();
    else if (auto w = conn.set_write_timeout(timings.io_timeout); !w)
        error = w.error().message();
    else if (auto sent = conn.write_all(open_request_line(paths)); !sent)
        error = sent.error().message();
    else {
        auto reply = conn.read_line(kReplyReadLimit);
        if (!reply)
            error = reply.error().message();
        else if (reply->text != "ok\n")
            error = kNotConfirmed;
    }
    conn.close();
    if (error.empty()) return HandOff::Done;
    logging::warn(kTarget,
                  "couldn't hand the files to the running Kelvora PDF ({}); opening a new window",
                  error);
    return HandOff::Failed;
}

}  // namespace

void InstanceQueue::set_waker(std::function<void()> waker) {
    std::lock_guard lock(mutex_);
    waker_ = std::move(waker);
}

void InstanceQueue::push(const std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    pending_.insert(pending_.end(), paths.begin(), paths.end());
    if (waker_) waker_();
}

std::vector<std::string> InstanceQueue::take() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> taken;
    taken.swap(pending_);
    return taken;
}

std::optional<std::vector<std::string>> take_instance_requests(InstanceQueue& queue) {
    auto taken = queue.take();
    if (taken.empty()) return std::nullopt;
    return taken;
}

std::string instance_socket_name(const std::optional<std::string>& display, bool portable) {
    std::string part;
    if (display) {
        for (char c : *display) {
            if (part.size() == kMaxSessionPartChars) break;
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '-')
                part += c;
        }
    }
    std::string name = part.empty() ? "instance.sock" : "instance-" + part + ".sock";
    return portable ? "portable-" + name : name;
}

std::optional<std::filesystem::path> instance_socket_path(bool portable) {
    auto folder = platform::runtime_folder();
    if (!folder) return std::nullopt;
    auto display = platform::env_nonempty("WAYLAND_DISPLAY");
    if (!display) display = platform::env_nonempty("DISPLAY");
    return *folder / instance_socket_name(display, portable);
}

std::string open_request_line(const std::vector<std::string>& paths) {
    nlohmann::json j = {{"open", paths}};
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

tl::expected<std::vector<std::string>, std::string> parse_open_request(std::string_view line) {
    const std::string text = trim_end(line);
    auto refused = tl::unexpected(std::string(kNotAnOpenRequest));
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return refused;
    auto it = j.find("open");
    if (it == j.end() || !it->is_array() || it->empty()) return refused;
    std::vector<std::string> paths;
    for (const auto& p : *it) {
        if (!p.is_string() || p.get_ref<const std::string&>().empty()) return refused;
        paths.push_back(p.get<std::string>());
    }
    return paths;
}

ElectionOutcome single_instance_election(const std::vector<std::string>& paths,
                                         bool hand_off_allowed,
                                         const std::optional<std::filesystem::path>& socket_path,
                                         const InstanceTimings& timings) {
    ElectionOutcome outcome;
    if (!socket_path) return outcome;
    const auto folder = socket_path->parent_path();
    if (auto made = platform::ensure_private_folder(folder); !made) {
        logging::info(kTarget, "single instance off: can't listen at {} ({})",
                      socket_path->string(), made.error().message());
        return outcome;
    }

    // Election lock: serialises launches that start at the same moment. Closing
    // the file (when `lock` goes out of scope) releases it in every outcome.
    std::optional<platform::FileLock> lock;
    if (auto opened = platform::FileLock::open(folder / "lock")) {
        const auto deadline = std::chrono::steady_clock::now() + timings.lock_deadline;
        for (;;) {
            auto got = opened->try_lock_exclusive();
            if (got) {
                lock = std::move(*opened);
                break;
            }
            if (got.error() == std::errc::operation_would_block &&
                std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(timings.lock_poll);
                continue;
            }
            logging::info(kTarget, "single instance: no election lock ({})", got.error().message());
            break;
        }
    }

    for (int attempt = 0; attempt < 3; ++attempt) {
        auto conn = platform::connect_local(*socket_path);
        if (conn) {
            outcome.other_instance_running = true;
            if (hand_off_allowed && hand_off(*conn, paths, timings) == HandOff::Done) {
                outcome.result = ElectionResult::HandedOff;
            }
            return outcome;
        }
        // Only a missing file or a file nobody listens on is stale; anything else
        // (a full backlog, say) may be a live server, so its file stays.
        const auto err = conn.error();
        if (err == std::errc::connection_refused) {
            if (::unlink(socket_path->c_str()) != 0 && errno != ENOENT) {
                if (errno == EACCES || errno == EPERM) {
                    std::this_thread::sleep_for(timings.access_retry);
                    continue;
                }
                logging::info(kTarget, "single instance off: can't clear {} ({})",
                              socket_path->string(),
                              std::error_code(errno, std::generic_category()).message());
                return outcome;
            }
        } else if (err != std::errc::no_such_file_or_directory) {
            std::this_thread::sleep_for(timings.access_retry);
            continue;
        }
        (void)platform::ensure_private_folder(folder);
        auto listener = platform::LocalListener::bind(*socket_path);
        if (!listener) {
            if (listener.error() == std::errc::address_in_use) continue;
            logging::info(kTarget, "single instance off: can't listen at {} ({})",
                          socket_path->string(), listener.error().message());
            return outcome;
        }
        auto queue = std::make_shared<InstanceQueue>();
        auto shared_listener = std::make_shared<platform::LocalListener>(std::move(*listener));
        auto started =
            platform::start_named_thread("single-instance", [queue, shared_listener, timings] {
                serve_instance_socket(queue, shared_listener, timings);
            });
        if (!started) {
            logging::warn(kTarget, "single instance off: no listener thread ({})",
                          started.error().message());
            return outcome;
        }
        outcome.result = ElectionResult::Listening;
        outcome.queue = std::move(queue);
        return outcome;
    }
    return outcome;
}

}  // namespace orvane_app

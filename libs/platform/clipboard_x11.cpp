#include "platform/clipboard_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// Larger answers go in pieces (the INCR protocol), so no request exceeds
// what the server takes at once.
constexpr std::size_t kIncrChunk = 256 * 1024;
// How often the serving thread looks for its stop request while the display is quiet.
constexpr int kPollMillis = 100;
// Taking the clipboard over is tried this often, this far apart.
constexpr int kOwnAttempts = 6;
constexpr std::chrono::milliseconds kOwnRetryDelay{5};

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~' || c == '/';
}

std::vector<std::uint8_t> bytes_of(const std::string& s) {
    return {s.begin(), s.end()};
}

// Requests go to other programs' windows, which may be gone by the time they
// arrive (a reader that quit mid-transfer). Xlib's default handler would end
// the whole process on such an error, so answers run under this one, which
// lets them fail.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

// A transfer in pieces to one requestor's property.
struct IncrTransfer {
    Window requestor = 0;
    Atom property = 0;
    Atom type = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> data;
    std::size_t sent = 0;
    bool finished = false;
};

class X11Clipboard final : public SystemClipboard {
  public:
    X11Clipboard(Display* display, Window window, int wake_read, int wake_write)
        : display_(display), window_(window), wake_read_(wake_read), wake_write_(wake_write) {
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        targets_ = XInternAtom(display_, "TARGETS", False);
        incr_ = XInternAtom(display_, "INCR", False);
        atom_ = XA_ATOM;
        thread_ = std::thread([this] { serve(); });
    }

    ~X11Clipboard() override {
        stop_ = true;
        wake();
        thread_.join();
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
        close(wake_read_);
        close(wake_write_);
    }

    tl::expected<void, std::string> offer(ClipboardOffer offer) override {
        if (offer.formats.empty())
            return tl::make_unexpected(std::string("there is nothing to copy"));
        std::unique_lock lock(mutex_);
        formats_.clear();
        for (auto& [name, bytes] : offer.formats) {
            const Atom a = XInternAtom(display_, name.c_str(), False);
            formats_.emplace_back(
                a, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
        }
        bool owned = false;
        for (int attempt = 0; attempt < kOwnAttempts && !owned; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(kOwnRetryDelay);
            XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
            owned = XGetSelectionOwner(display_, clipboard_) == window_;
        }
        XFlush(display_);
        if (!owned) {
            formats_.clear();
            return tl::make_unexpected(std::string(
                "The native clipboard is not accessible due to being held by another party."));
        }
        lock.unlock();
        wake();
        return {};
    }

  private:
    void wake() {
        const char b = 1;
        [[maybe_unused]] auto n = write(wake_write_, &b, 1);
    }

    void serve() {
        std::array<pollfd, 2> fds{pollfd{ConnectionNumber(display_), POLLIN, 0},
                                  pollfd{wake_read_, POLLIN, 0}};
        while (!stop_) {
            {
                std::lock_guard lock(mutex_);
                while (XPending(display_) > 0) {
                    XEvent event;
                    XNextEvent(display_, &event);
                    auto* previous = XSetErrorHandler(ignore_x_error);
                    handle(event);
                    XSync(display_, False);
                    XSetErrorHandler(previous);
                }
                XFlush(display_);
                // Events Xlib already read while answering wait in its queue,
                // not on the socket: poll only when none are left.
                if (XEventsQueued(display_, QueuedAlready) > 0) continue;
            }
            poll(fds.data(), fds.size(), kPollMillis);
            if (fds[1].revents & POLLIN) {
                char buf[64];
                [[maybe_unused]] auto n = read(wake_read_, buf, sizeof buf);
            }
        }
    }

    void handle(const XEvent& event) {
        switch (event.type) {
            case SelectionRequest:
                answer(event.xselectionrequest);
                break;
            case SelectionClear:
                if (event.xselectionclear.selection == clipboard_) formats_.clear();
                break;
            case PropertyNotify:
                if (event.xproperty.state == PropertyDelete)
                    continue_incr(event.xproperty.window, event.xproperty.atom);
                break;
            default:
                break;
        }
    }

    void answer(const XSelectionRequestEvent& req) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = req.display;
        reply.requestor = req.requestor;
        reply.selection = req.selection;
        reply.target = req.target;
        reply.time = req.time;
        // Old clients name no property: the target's name stands in.
        const Atom property = req.property == None ? req.target : req.property;
        reply.property = None;
        if (req.selection == clipboard_ && !formats_.empty()) {
            if (req.target == targets_) {
                std::vector<Atom> list{targets_};
                for (const auto& f : formats_) list.push_back(f.first);
                XChangeProperty(display_, req.requestor, property, atom_, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list.data()),
                                static_cast<int>(list.size()));
                reply.property = property;
            } else {
                const auto found =
                    std::find_if(formats_.begin(), formats_.end(),
                                 [&](const auto& f) { return f.first == req.target; });
                if (found != formats_.end()) {
                    send(req.requestor, property, req.target, found->second);
                    reply.property = property;
                }
            }
        }
        XSendEvent(display_, req.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    }

    void send(Window requestor, Atom property, Atom type,
              const std::shared_ptr<const std::vector<std::uint8_t>>& data) {
        if (data->size() <= kIncrChunk) {
            XChangeProperty(display_, requestor, property, type, 8, PropModeReplace, data->data(),
                            static_cast<int>(data->size()));
            return;
        }
        XSelectInput(display_, requestor, PropertyChangeMask);
        const long size = static_cast<long>(data->size());
        XChangeProperty(display_, requestor, property, incr_, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        transfers_[{requestor, property}] = IncrTransfer{requestor, property, type, data, 0, false};
    }

    void continue_incr(Window requestor, Atom property) {
        const auto found = transfers_.find({requestor, property});
        if (found == transfers_.end()) return;
        IncrTransfer& t = found->second;
        if (t.finished) {
            transfers_.erase(found);
            XSelectInput(display_, requestor, NoEventMask);
            return;
        }
        const std::size_t n = std::min(kIncrChunk, t.data->size() - t.sent);
        XChangeProperty(display_, requestor, property, t.type, 8, PropModeReplace,
                        t.data->data() + t.sent, static_cast<int>(n));
        t.sent += n;
        // The empty piece after the last one ends the transfer.
        if (n == 0) t.finished = true;
    }

    Display* display_;
    Window window_;
    int wake_read_;
    int wake_write_;
    Atom clipboard_ = 0, targets_ = 0, incr_ = 0, atom_ = 0;
    std::mutex mutex_;
    std::vector<std::pair<Atom, std::shared_ptr<const std::vector<std::uint8_t>>>> formats_;
    std::map<std::pair<Window, Atom>, IncrTransfer> transfers_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

std::string file_uri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : path) {
        if (unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

ClipboardOffer file_list_offer(const std::vector<std::string>& paths) {
    std::string uris, gnome = "copy", text;
    for (const auto& p : paths) {
        uris += file_uri(p) + "\r\n";
        gnome += "\n" + file_uri(p);
        if (!text.empty()) text += "\n";
        text += p;
    }
    ClipboardOffer offer;
    offer.formats.emplace_back("text/uri-list", bytes_of(uris));
    offer.formats.emplace_back("x-special/gnome-copied-files", bytes_of(gnome));
    offer.formats.emplace_back("UTF8_STRING", bytes_of(text));
    offer.formats.emplace_back("text/plain;charset=utf-8", bytes_of(text));
    return offer;
}

ClipboardOffer png_offer(std::vector<std::uint8_t> png) {
    ClipboardOffer offer;
    offer.formats.emplace_back("image/png", std::move(png));
    return offer;
}

tl::expected<std::unique_ptr<SystemClipboard>, std::string> open_x11_clipboard(
    const std::string& name) {
    XInitThreads();
    Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (!display) {
        return tl::make_unexpected(std::string(
            "The selected clipboard is not supported with the current system configuration."));
    }
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        XDestroyWindow(display, window);
        XCloseDisplay(display);
        return tl::make_unexpected(
            std::string("Unknown error while interacting with the clipboard: no pipe"));
    }
    return std::make_unique<X11Clipboard>(display, window, pipe_fds[0], pipe_fds[1]);
}

}  // namespace platform

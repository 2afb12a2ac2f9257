#pragma once
// A render back end without an interpreter: pages of chosen sizes whose
// drawing fills the buffer with one colour, or blocks, or throws, as a test
// asks. Shared state is guarded so pool tests can drive it from the owner.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "render/backend.h"

namespace kv::render::testing {

struct FakeControl {
    std::mutex mutex;
    std::condition_variable changed;
    // Pages whose drawing blocks until released (or cancelled when
    // `cancel_unblocks` is set).
    std::set<std::size_t> blocking;
    bool cancel_unblocks = false;
    // Pages whose first drawing blocks until cancelled or released, and later
    // ones do not.
    std::set<std::size_t> blocking_once;
    bool released = false;
    // Pages whose drawing throws.
    std::set<std::size_t> throwing;
    std::atomic<int> parses{0};
    std::atomic<int> draws{0};
    std::atomic<int> blocked_now{0};
    bool fail_parse = false;
    // How long opening a drawing session takes.
    std::chrono::milliseconds open_delay{0};
    DrawParams last_params;

    void release(std::size_t page) {
        std::lock_guard lock(mutex);
        blocking.erase(page);
        changed.notify_all();
    }
    void release_all() {
        std::lock_guard lock(mutex);
        blocking.clear();
        released = true;
        changed.notify_all();
    }
};

class FakeDrawer final : public PageDrawer {
  public:
    explicit FakeDrawer(std::shared_ptr<FakeControl> control) : control_(std::move(control)) {}
    tl::expected<void, BackendFailure> draw(std::size_t page, const PageGeometry&,
                                            const DrawParams& params,
                                            const InterpreterSettings& settings,
                                            CancelToken* cancel, std::uint8_t* out) override {
        ++control_->draws;
        {
            std::unique_lock lock(control_->mutex);
            control_->last_params = params;
            if (control_->throwing.count(page))
                throw std::runtime_error("fake interpreter failure");
            if (control_->blocking_once.erase(page)) {
                ++control_->blocked_now;
                while (!control_->released && !(cancel && cancel->cancelled())) {
                    control_->changed.wait_for(lock, std::chrono::milliseconds(2));
                }
                --control_->blocked_now;
            }
            if (control_->blocking.count(page)) {
                ++control_->blocked_now;
                // Cancelling does not notify the fake, so it looks again now and then.
                while (control_->blocking.count(page) &&
                       !(control_->cancel_unblocks && cancel && cancel->cancelled())) {
                    control_->changed.wait_for(lock, std::chrono::milliseconds(2));
                }
                --control_->blocked_now;
            }
        }
        if (settings.notes) settings.notes->report(JobNotes::kDecodeLimitKind);
        const std::size_t n = std::size_t{params.width} * params.height;
        for (std::size_t i = 0; i < n; ++i) {
            out[4 * i] = static_cast<std::uint8_t>(page);
            out[4 * i + 1] = 0;
            out[4 * i + 2] = 0;
            out[4 * i + 3] = 255;
        }
        return {};
    }
    tl::expected<SharedPageText, BackendFailure> extract_text(std::size_t page, const PageGeometry&,
                                                              const InterpreterSettings&,
                                                              CancelToken*) override {
        auto text = std::make_shared<PageText>();
        TextChar c;
        c.text = std::to_string(page);
        c.box = {0, 0, 1, 1};
        text->chars.push_back(c);
        text->line_ids.push_back(0);
        text->space_before.push_back(0);
        return SharedPageText(text);
    }

  private:
    std::shared_ptr<FakeControl> control_;
};

class FakeParse final : public ParsedFile {
  public:
    FakeParse(std::vector<PageGeometry> pages, std::shared_ptr<FakeControl> control)
        : pages_(std::move(pages)), control_(std::move(control)) {}
    const std::vector<PageGeometry>& pages() const override { return pages_; }
    tl::expected<std::unique_ptr<PageDrawer>, std::string> open_drawer(
        const InterpreterSettings&) const override {
        std::this_thread::sleep_for(control_->open_delay);
        return std::unique_ptr<PageDrawer>(new FakeDrawer(control_));
    }

  private:
    std::vector<PageGeometry> pages_;
    std::shared_ptr<FakeControl> control_;
};

class FakeBackend final : public RenderBackend {
  public:
    FakeBackend(std::vector<PageGeometry> pages, std::shared_ptr<FakeControl> control)
        : pages_(std::move(pages)), control_(std::move(control)) {}
    SharedParse parse(const SharedBytes&, const std::string&) const override {
        ++control_->parses;
        if (control_->fail_parse) return nullptr;
        return std::make_shared<FakeParse>(pages_, control_);
    }

  private:
    std::vector<PageGeometry> pages_;
    std::shared_ptr<FakeControl> control_;
};

inline PageGeometry page_of(double w, double h, int rotation = 0) {
    PageGeometry g;
    g.media_box = {0, 0, w, h};
    g.crop_box = {0, 0, w, h};
    g.rotation = rotation;
    return g;
}

}  // namespace kv::render::testing

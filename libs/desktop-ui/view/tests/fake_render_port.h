#pragma once
// A render pool that answers from a script: results queued by the test,
// submissions recorded.

#include <deque>
#include <vector>

#include "desktop-ui/view/render_port.h"

namespace desktop_ui::view::testing {

class FakeRenderPort : public RenderPort {
  public:
    void submit(std::vector<kv::render::RenderRequest> requests) override {
        submissions.push_back(std::move(requests));
    }
    std::optional<kv::render::RenderResult> next_result() override {
        if (results.empty()) return std::nullopt;
        auto result = std::move(results.front());
        results.pop_front();
        return result;
    }
    bool is_inline() override { return inline_mode; }

    // A finished image for `request` of the given size.
    void answer(const kv::render::RenderRequest& request, std::uint32_t width, std::uint32_t height,
                std::uint32_t elapsed_ms = 10) {
        kv::render::RenderResult result;
        result.request = request;
        result.width = width;
        result.height = height;
        result.pixels.assign(std::size_t{width} * height, 0xffffffffu);
        result.elapsed_ms = elapsed_ms;
        results.push_back(std::move(result));
    }
    void fail(const kv::render::RenderRequest& request, std::string error) {
        kv::render::RenderResult result;
        result.request = request;
        result.error = std::move(error);
        results.push_back(std::move(result));
    }

    std::deque<kv::render::RenderResult> results;
    std::vector<std::vector<kv::render::RenderRequest>> submissions;
    bool inline_mode = false;
};

}  // namespace desktop_ui::view::testing

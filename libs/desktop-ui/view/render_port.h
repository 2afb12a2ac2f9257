#pragma once
// The view's handle on a document's render pool: hand over the wanted list,
// take finished results, never wait. The real pool sits behind it in the
// program; tests put a scripted pool there.

#include <memory>
#include <optional>
#include <vector>

#include "render/render_pool.h"
#include "render/render_types.h"

namespace desktop_ui::view {

class RenderPort {
  public:
    virtual ~RenderPort() = default;
    // The list replaces every request handed over before; empty cancels.
    virtual void submit(std::vector<kv::render::RenderRequest> requests) = 0;
    // The next finished result, or none. In inline mode this renders.
    virtual std::optional<kv::render::RenderResult> next_result() = 0;
    // Whether results are rendered on the calling thread when taken.
    virtual bool is_inline() = 0;
};

// A render pool of the render library behind the port; the pool must outlive it.
class PoolRenderPort : public RenderPort {
  public:
    explicit PoolRenderPort(kv::render::RenderPool& pool) : pool_(pool) {}
    void submit(std::vector<kv::render::RenderRequest> requests) override {
        kv::render::submit_render_requests(pool_, std::move(requests));
    }
    std::optional<kv::render::RenderResult> next_result() override {
        return kv::render::next_render_result(pool_);
    }
    bool is_inline() override { return kv::render::render_pool_is_inline(pool_); }

  private:
    kv::render::RenderPool& pool_;
};

}  // namespace desktop_ui::view

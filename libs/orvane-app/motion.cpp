#include "orvane-app/motion.h"

#include "logging/log.h"
#include "platform/animation.h"

namespace orvane_app {

SystemAnimations::SystemAnimations(AnimationSource source) : source_(std::move(source)) {}

SystemAnimations::SystemAnimations() : SystemAnimations(&platform::read_animation_setting) {}

std::optional<bool> SystemAnimations::read_reduce_motion() {
    auto enabled = source_();
    if (!enabled) {
        logging::debug("orvane::motion", "system animation effects: {}", enabled.error());
        return std::nullopt;
    }
    const bool reduce = !*enabled;
    if (last_ != reduce)
        logging::info("orvane::motion", "system animation effects: {}", *enabled ? "on" : "off");
    last_ = reduce;
    return reduce;
}

}  // namespace orvane_app

#pragma once
// Follows the desktop's animation setting.

#include <functional>
#include <optional>
#include <string>
#include <tl/expected.hpp>

namespace orvane_app {

// Reads the desktop setting: true when animations are on.
using AnimationSource = std::function<tl::expected<bool, std::string>()>;

// How often the interface asks again, in seconds of interface time.
inline constexpr double kMotionPollSeconds = 2.0;

class SystemAnimations {
  public:
    explicit SystemAnimations(AnimationSource source);
    SystemAnimations();  // the desktop's own setting

    // Reduce motion (true when animations are off), or none when the desktop
    // gives no answer. Logs a change of the setting once.
    std::optional<bool> read_reduce_motion();

  private:
    AnimationSource source_;
    std::optional<bool> last_;  // none: not read yet
};

}  // namespace orvane_app

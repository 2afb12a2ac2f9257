#pragma once
// A process-wide value computed by its first caller and kept until exit.

#include <mutex>
#include <optional>
#include <utility>

namespace desktop_ui {

// The first caller of get() runs the computation on its own thread; callers
// arriving meanwhile block until it is done; later callers only pay the
// once_flag check. The value never changes once computed.
template <class T>
class OnceValue {
  public:
    template <class Compute>
    const T& get(Compute&& compute) {
        std::call_once(flag_, [&] { value_.emplace(std::forward<Compute>(compute)()); });
        return *value_;
    }

  private:
    std::once_flag flag_;
    std::optional<T> value_;
};

}  // namespace desktop_ui

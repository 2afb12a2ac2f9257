#pragma once
// Runs a step so that an internal failure becomes an ordinary error whose
// text is the failure's own message ("unknown error" when it has none).

#include <exception>
#include <string>
#include <tl/expected.hpp>
#include <type_traits>

namespace kv::engine {

inline constexpr const char* kUnknownFailure = "unknown error";

template <typename F>
auto run_guarded(F&& step) -> tl::expected<std::invoke_result_t<F>, std::string> {
    using Result = std::invoke_result_t<F>;
    try {
        if constexpr (std::is_void_v<Result>) {
            step();
            return {};
        } else {
            return step();
        }
    } catch (const std::exception& failure) {
        const char* text = failure.what();
        return tl::unexpected(
            std::string(text != nullptr && *text != '\0' ? text : kUnknownFailure));
    } catch (...) {
        return tl::unexpected(std::string(kUnknownFailure));
    }
}

}  // namespace kv::engine

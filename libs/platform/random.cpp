#include "platform/random.h"

#include <sys/random.h>

#include <cerrno>

namespace platform {

tl::expected<void, std::error_code> random_bytes(std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::getrandom(out.data() + done, out.size() - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return tl::unexpected(std::error_code(errno, std::generic_category()));
        }
        done += static_cast<size_t>(n);
    }
    return {};
}

}  // namespace platform

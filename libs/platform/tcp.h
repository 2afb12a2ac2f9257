#pragma once
// TCP on the loopback address only.

#include <cstdint>
#include <system_error>
#include <tl/expected.hpp>

#include "platform/stream.h"
#include "platform/unique_fd.h"

namespace platform {

class LoopbackListener {
  public:
    // Binds 127.0.0.1 at `port` (0 lets the system choose) and listens.
    static tl::expected<LoopbackListener, std::error_code> bind(uint16_t port);

    // The port actually bound, read back from the socket.
    tl::expected<uint16_t, std::error_code> local_port() const;

    tl::expected<Stream, std::error_code> accept();

  private:
    explicit LoopbackListener(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

tl::expected<Stream, std::error_code> connect_loopback(uint16_t port);

}  // namespace platform

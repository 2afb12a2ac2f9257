#pragma once
// Unix-domain stream sockets bound to a path: the local hand-off channel
// between launches of the desktop program.

#include <filesystem>
#include <system_error>
#include <tl/expected.hpp>

#include "platform/stream.h"
#include "platform/unique_fd.h"

namespace platform {

// Connects to the socket at `path`. A missing file gives
// no_such_file_or_directory, a file nobody listens on connection_refused.
tl::expected<Stream, std::error_code> connect_local(const std::filesystem::path& path);

class LocalListener {
  public:
    // Binds and listens at `path`; an existing file gives address_in_use.
    static tl::expected<LocalListener, std::error_code> bind(const std::filesystem::path& path);

    // Blocks until a client connects. The new socket is close-on-exec.
    tl::expected<Stream, std::error_code> accept();

    int fd() const { return fd_.get(); }

  private:
    explicit LocalListener(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

// The user id of the process at the other end of a local stream socket.
tl::expected<unsigned, std::error_code> peer_user_id(const Stream& stream);

}  // namespace platform

#include "platform/local_socket.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::error_code last_error() {
    return {errno, std::generic_category()};
}

tl::expected<sockaddr_un, std::error_code> make_address(const std::filesystem::path& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.empty() || text.size() >= sizeof addr.sun_path) {
        return tl::unexpected(std::make_error_code(std::errc::filename_too_long));
    }
    std::memcpy(addr.sun_path, text.data(), text.size());
    return addr;
}

}  // namespace

tl::expected<Stream, std::error_code> connect_local(const std::filesystem::path& path) {
    auto addr = make_address(path);
    if (!addr) return tl::unexpected(addr.error());
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()) return tl::unexpected(last_error());
    while (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) != 0) {
        if (errno == EINTR) continue;
        return tl::unexpected(last_error());
    }
    return Stream(std::move(fd));
}

tl::expected<LocalListener, std::error_code> LocalListener::bind(
    const std::filesystem::path& path) {
    auto addr = make_address(path);
    if (!addr) return tl::unexpected(addr.error());
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()) return tl::unexpected(last_error());
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) != 0) {
        return tl::unexpected(last_error());
    }
    if (::listen(fd.get(), SOMAXCONN) != 0) return tl::unexpected(last_error());
    return LocalListener(std::move(fd));
}

tl::expected<Stream, std::error_code> LocalListener::accept() {
    for (;;) {
        const int c = ::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) return Stream(UniqueFd(c));
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return tl::unexpected(last_error());
    }
}

tl::expected<unsigned, std::error_code> peer_user_id(const Stream& stream) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(stream.fd(), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) {
        return tl::unexpected(last_error());
    }
    return static_cast<unsigned>(cred.uid);
}

}  // namespace platform

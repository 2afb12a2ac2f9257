#include "platform/tcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

namespace platform {
namespace {

// Queued connections not yet accepted; the accept loop drains them quickly.
constexpr int kListenBacklog = 64;

std::error_code last_error() {
    return {errno, std::generic_category()};
}

sockaddr_in loopback(uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
}

}  // namespace

tl::expected<LoopbackListener, std::error_code> LoopbackListener::bind(uint16_t port) {
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()) return tl::unexpected(last_error());
    const sockaddr_in addr = loopback(port);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        return tl::unexpected(last_error());
    }
    if (::listen(fd.get(), kListenBacklog) != 0) return tl::unexpected(last_error());
    return LoopbackListener(std::move(fd));
}

tl::expected<uint16_t, std::error_code> LoopbackListener::local_port() const {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        return tl::unexpected(last_error());
    }
    return ntohs(addr.sin_port);
}

tl::expected<Stream, std::error_code> LoopbackListener::accept() {
    for (;;) {
        const int c = ::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) return Stream(UniqueFd(c));
        if (errno == EINTR) continue;
        return tl::unexpected(last_error());
    }
}

tl::expected<Stream, std::error_code> connect_loopback(uint16_t port) {
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()) return tl::unexpected(last_error());
    const sockaddr_in addr = loopback(port);
    while (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        if (errno == EINTR) continue;
        return tl::unexpected(last_error());
    }
    return Stream(std::move(fd));
}

}  // namespace platform

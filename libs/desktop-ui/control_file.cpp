#include "desktop-ui/control_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/random.h"

namespace desktop_ui {
namespace {

// Leftovers of interrupted runs may hold a few names; 16 tries is plenty.
constexpr int kTemporaryNameAttempts = 16;

// A keyed 64-bit mix (splitmix64 finaliser over key ^ attempt): the names
// differ per attempt and per run without being guessable in advance.
uint64_t keyed_hash(uint64_t key, uint64_t attempt) {
  uint64_t z = key ^ (attempt + 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t run_key() {
  static uint64_t key = [] {
    std::array<uint8_t, 8> bytes{};
    uint64_t k = 0;
    if (platform::random_bytes(bytes)) {
      for (uint8_t b : bytes) k = (k << 8) | b;
    } else {
      k = static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
          static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    return k;
  }();
  return key;
}

ControlFileError system_error(int err) {
  return ControlFileError{ControlFileError::Kind::System, std::error_code(err, std::generic_category())};
}

bool write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string ControlFileError::message() const {
  switch (kind) {
    case Kind::NotAFileName: return "not a file name";
    case Kind::NoFreeTemporaryName: return "no free name for the control file's temporary copy";
    case Kind::System: break;
  }
  return system.message();
}

std::string control_file_text(uint16_t port, const std::string& token, pid_t pid) {
  nlohmann::json j = {{"pid", static_cast<int64_t>(pid)}, {"port", port}, {"token", token}};
  return j.dump();
}

tl::expected<void, ControlFileError> write_control_file(const std::filesystem::path& file, uint16_t port,
                                                        const std::string& token, pid_t pid) {
  const std::filesystem::path name = file.filename();
  if (name.empty() || name == "." || name == "..") {
    return tl::unexpected(ControlFileError{ControlFileError::Kind::NotAFileName, {}});
  }
  const std::string text = control_file_text(port, token, pid);
  const uint64_t key = run_key();
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    const std::filesystem::path temp =
        file.parent_path() / fmt::format(".{}.{:016x}.tmp", name.native(), keyed_hash(key, static_cast<uint64_t>(attempt)));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      const int err = errno;
      struct stat st {};
      if (err == EEXIST || (err == EACCES && ::lstat(temp.c_str(), &st) == 0)) continue;
      return tl::unexpected(system_error(err));
    }
    // The mode asked for at creation is narrowed by the umask, never widened;
    // set it exactly so the token stays private whatever the umask says.
    const bool written = ::fchmod(fd, 0600) == 0 && write_all(fd, text);
    const int write_err = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
      ::unlink(temp.c_str());
      return tl::unexpected(system_error(written ? errno : write_err));
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
      const int err = errno;
      ::unlink(temp.c_str());
      return tl::unexpected(system_error(err));
    }
    return {};
  }
  return tl::unexpected(ControlFileError{ControlFileError::Kind::NoFreeTemporaryName, {}});
}

}  // namespace desktop_ui

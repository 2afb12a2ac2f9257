#include "platform/atomic_write.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "crypt/primitives.h"
#include "platform/random.h"
#include "platform/unique_fd.h"

namespace platform {
namespace {

std::error_code last_error() {
    return {errno, std::generic_category()};
}

// Length in bytes of the longest prefix of `text` made of whole, well-formed
// UTF-8 characters within `limit` bytes; none when `text` is not UTF-8.
std::optional<std::size_t> utf8_prefix(std::string_view text, std::size_t limit) {
    std::size_t i = 0;
    std::optional<std::size_t> cut;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) {
            n = 1;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            n = 2;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            n = 4;
            cp = b & 0x07;
        } else {
            return std::nullopt;
        }
        if (i + n > text.size()) return std::nullopt;
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        const bool overlong =
            (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
        i += n;
        if (i <= limit) cut = i;
    }
    return cut.value_or(0);
}

std::string temporary_stem(const std::filesystem::path& target) {
    const std::string name = target.filename().native();
    if (name.empty() || name == "." || name == "..") return "save";
    const auto cut = utf8_prefix(name, kAtomicWriteStemBytes);
    if (!cut) return "save";
    return name.substr(0, *cut);
}

// Each thread's key pair, drawn from the kernel once; each call takes the
// current pair and moves the first key on, so two calls never share names.
tl::expected<std::array<std::uint64_t, 2>, std::error_code> next_call_keys() {
    thread_local std::optional<std::array<std::uint64_t, 2>> keys;
    if (!keys) {
        std::array<std::uint8_t, 16> raw{};
        if (auto ok = random_bytes(raw); !ok) return tl::unexpected(ok.error());
        std::array<std::uint64_t, 2> k{};
        for (int i = 0; i < 16; ++i)
            k[static_cast<std::size_t>(i / 8)] |= std::uint64_t{raw[static_cast<std::size_t>(i)]}
                                                  << (8 * (i % 8));
        keys = k;
    }
    const auto now = *keys;
    (*keys)[0] += 1;
    return now;
}

tl::expected<void, std::error_code> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return tl::unexpected(last_error());
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace

std::string AtomicWriteError::message() const {
    if (kind == Kind::AlreadyExists) return "every temporary file name tried is taken";
    return code.message();
}

std::uint64_t siphash13_u64(std::uint64_t k0, std::uint64_t k1, std::uint64_t message) {
    std::array<std::uint8_t, 16> key{};
    std::array<std::uint8_t, 8> bytes{};
    for (int i = 0; i < 8; ++i) {
        key[i] = static_cast<std::uint8_t>(k0 >> (8 * i));
        key[8 + i] = static_cast<std::uint8_t>(k1 >> (8 * i));
        bytes[i] = static_cast<std::uint8_t>(message >> (8 * i));
    }
    return kv::crypt::siphash13(key, bytes);
}

std::filesystem::path atomic_write_temporary_path(const std::filesystem::path& target,
                                                  std::uint64_t value) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    return folder / fmt::format(".{}.orvane-{:016x}.tmp", temporary_stem(target), value);
}

tl::expected<void, AtomicWriteError> write_file_atomic(const std::filesystem::path& target,
                                                       std::string_view bytes,
                                                       const AtomicWriteOptions& options) {
    auto system = [](std::error_code code) {
        return tl::unexpected(AtomicWriteError{AtomicWriteError::Kind::System, code});
    };
    const auto keys = next_call_keys();
    if (!keys) return system(keys.error());

    std::optional<unsigned> exact_mode = options.mode;
    if (!exact_mode) {
        struct stat existing {};
        if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
            exact_mode = static_cast<unsigned>(existing.st_mode & 0777);  // never set-id bits
    }
    const mode_t create_mode = static_cast<mode_t>(exact_mode.value_or(0666));
    UniqueFd fd;
    std::filesystem::path temp;
    for (int attempt = 0; attempt < kAtomicWriteAttempts; ++attempt) {
        temp = atomic_write_temporary_path(
            target, siphash13_u64((*keys)[0], (*keys)[1], static_cast<std::uint64_t>(attempt)));
        const int raw =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, create_mode);
        if (raw >= 0) {
            fd = UniqueFd(raw);
            break;
        }
        const int err = errno;
        struct stat st {};
        if (err == EEXIST || (err == EACCES && ::lstat(temp.c_str(), &st) == 0)) continue;
        return system({err, std::generic_category()});
    }
    if (!fd.valid())
        return tl::unexpected(AtomicWriteError{AtomicWriteError::Kind::AlreadyExists,
                                               std::make_error_code(std::errc::file_exists)});

    // From here on a failure removes the temporary file; the target is only
    // ever touched by the final rename, so it keeps its old content.
    auto fail = [&](std::error_code code) {
        fd.reset();
        ::unlink(temp.c_str());
        return system(code);
    };
    if (exact_mode && ::fchmod(fd.get(), create_mode) != 0) return fail(last_error());
    if (auto written = write_all(fd.get(), bytes); !written) return fail(written.error());
    if (::fsync(fd.get()) != 0) return fail(last_error());
    if (::close(fd.release()) != 0) return fail(last_error());
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(last_error());
    // Make the rename itself durable; a folder that cannot be opened only loses
    // that guarantee, not the write.
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    if (UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.valid())
        ::fsync(dir.get());
    return {};
}

}  // namespace platform

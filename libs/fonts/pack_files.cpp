#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "fonts/font_packs.h"
#include "fonts/text_util.h"

namespace fonts {
namespace {

namespace fs = std::filesystem;

std::string system_text(int error) {
    return std::generic_category().message(error);
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

bool is_normal_relative(std::string_view relative) {
    if (relative.empty() || relative.size() > kMaxPackPathBytes) return false;
    if (relative.find(':') != std::string_view::npos ||
        relative.find('\\') != std::string_view::npos)
        return false;
    auto cps = decode_utf8(relative);
    if (!cps) return false;
    for (char32_t c : *cps)
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relative.find('/', start);
        const std::string_view part =
            relative.substr(start, slash == std::string_view::npos ? relative.npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool starts_with_components(const fs::path& path, const fs::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // a trailing separator of the root
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

}  // namespace

tl::expected<fs::path, std::string> resolve_pack_path(const fs::path& root,
                                                      std::string_view relative) {
    if (!is_normal_relative(relative))
        return tl::unexpected(
            std::string("manifest path must be a normal relative path inside its pack"));
    const std::string rel(relative);
    // Walk the components from an open handle of the root so that no link is followed on
    // the way, wherever it sits.
    Fd dir(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() < 0) return tl::unexpected(rel + ": " + system_text(errno));
    int current = dir.get();
    std::vector<std::unique_ptr<Fd>> opened;
    fs::path joined = root;
    const fs::path parts(rel);
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        const std::string name = it->string();
        if (name == "." || name == ".." || name == "/" || name.empty())
            return tl::unexpected(std::string("manifest path escapes its pack"));
        struct stat st {};
        if (::fstatat(current, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return tl::unexpected(rel + ": " + system_text(errno));
        if (S_ISLNK(st.st_mode))
            return tl::unexpected(rel + ": links and reparse points are not allowed");
        joined /= name;
        if (std::next(it) != parts.end()) {
            auto next = std::make_unique<Fd>(
                ::openat(current, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (next->get() < 0) return tl::unexpected(rel + ": " + system_text(errno));
            current = next->get();
            opened.push_back(std::move(next));
        }
    }
    std::error_code ec;
    const fs::path canonical = fs::canonical(joined, ec);
    if (ec) return tl::unexpected(ec.message());
    if (!starts_with_components(canonical, root))
        return tl::unexpected(std::string("manifest path escapes its pack"));
    return canonical;
}

tl::expected<PackFile, std::string> read_pack_file(const fs::path& root, std::string_view relative,
                                                   std::uint64_t limit, std::uint64_t& budget) {
    auto resolved = resolve_pack_path(root, relative);
    if (!resolved) return tl::unexpected(resolved.error());
    const std::string rel(relative);
    // Non-blocking so that a named pipe cannot stall the scan; it is refused below anyway.
    Fd fd(::open(resolved->c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return tl::unexpected(rel + ": " + system_text(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return tl::unexpected(system_text(errno));
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    if (!S_ISREG(st.st_mode) || size == 0 || size > limit || size > budget)
        return tl::unexpected(rel + ": file is empty, not regular or exceeds its size budget");
    const std::uint64_t cap = std::min(limit, budget);
    std::vector<std::uint8_t> bytes;
    // One byte past the expected size shows a file that grew since it was measured.
    bytes.resize(static_cast<std::size_t>(std::min(cap, size) + 1));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) break;
            return tl::unexpected(system_text(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    budget -= std::min<std::uint64_t>(budget, got);
    if (got != size || got > cap)
        return tl::unexpected(rel + ": file changed while being validated or exceeds its budget");
    auto again = resolve_pack_path(root, relative);
    if (!again) return tl::unexpected(again.error());
    if (*again != *resolved)
        return tl::unexpected(rel + ": file changed while being validated or exceeds its budget");
    return PackFile{*resolved, std::move(bytes)};
}

}  // namespace fonts

#include "platform/clipboard_x11.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform {
namespace {

bool on_path(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string rest = path;
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t end = rest.find(':', start);
        const std::string dir =
            rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// A private X server on a display number of its own choosing.
class Xvfb {
  public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "64x64x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

std::string xclip_out(const std::string& display, const std::string& target) {
    const std::string command = "timeout 60 xclip -display " + display +
                                " -o -selection clipboard -t '" + target + "' 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[65536];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
    return out;
}

TEST(FileUri, EncodesReservedBytes) {
    EXPECT_EQ(file_uri("/tmp/Annual report p3 img2.png"),
              "file:///tmp/Annual%20report%20p3%20img2.png");
    EXPECT_EQ(file_uri("/a/b#c%d\xC3\xA9"), "file:///a/b%23c%25d%C3%A9");
}

TEST(X11Clipboard, OtherProgramsReadFilesAndPictures) {
    if (!on_path("Xvfb") || !on_path("xclip")) GTEST_SKIP() << "Xvfb or xclip is not installed";
    Xvfb server;
    if (server.display().empty()) GTEST_SKIP() << "Xvfb did not start";
    auto clipboard = open_x11_clipboard(server.display());
    ASSERT_TRUE(clipboard) << clipboard.error();

    const std::string path = "/tmp/Kelvora Clipboard/Q3_Report_ final_ p1 img1.jpg";
    ASSERT_TRUE((*clipboard)->offer(file_list_offer({path})));
    const std::string uri = "file:///tmp/Kelvora%20Clipboard/Q3_Report_%20final_%20p1%20img1.jpg";
    EXPECT_EQ(xclip_out(server.display(), "text/uri-list"), uri + "\r\n");
    EXPECT_EQ(xclip_out(server.display(), "x-special/gnome-copied-files"), "copy\n" + uri);
    EXPECT_EQ(xclip_out(server.display(), "UTF8_STRING"), path);
    const std::string targets = xclip_out(server.display(), "TARGETS");
    EXPECT_NE(targets.find("text/uri-list"), std::string::npos) << targets;
    EXPECT_EQ(xclip_out(server.display(), "image/png"), "");

    // A picture larger than one piece of a transfer, replacing the file list.
    std::vector<std::uint8_t> png(700 * 1024);
    for (std::size_t i = 0; i < png.size(); ++i)
        png[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    ASSERT_TRUE((*clipboard)->offer(png_offer(png)));
    const std::string got = xclip_out(server.display(), "image/png");
    ASSERT_EQ(got.size(), png.size());
    EXPECT_TRUE(
        std::equal(png.begin(), png.end(), reinterpret_cast<const std::uint8_t*>(got.data())));
    EXPECT_EQ(xclip_out(server.display(), "text/uri-list"), "");
}

TEST(X11Clipboard, NoDisplayIsAnError) {
    auto clipboard = open_x11_clipboard(":4095");
    EXPECT_FALSE(clipboard);
}

}  // namespace
}  // namespace platform

// The real program in a virtual display: it opens a real PDF, draws, serves
// its control channel and closes cleanly on the quit request.

#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "testsupport/commands.h"
#include "testsupport/files.h"

namespace {

namespace fs = std::filesystem;
using kv::testsupport::read_file;
using kv::testsupport::run_command;
using kv::testsupport::shell_quote;

// Leaks inside the display's OpenGL and X libraries are theirs, not ours.
// The software OpenGL driver is unloaded before the leak check runs, which
// leaves its allocations without a module name to suppress them by; keeping
// it loaded (preloaded, so the program's own unload does not drop it) lets
// them be attributed.
constexpr const char* kSoftwareDriver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
constexpr const char* kThirdPartyLeaks =
    "leak:libGLX_mesa\nleak:libGLX\nleak:libGL.so\nleak:libgallium\nleak:swrast_dri\nleak:"
    "libLLVM\nleak:libX11\n"
    "leak:libxcb\nleak:libglapi\nleak:libdrm\nleak:libEGL\nleak:_XlcDefaultLoader\nleak:"
    "libdbus\nleak:libglfw\n";

bool wait_for(const std::function<bool()>& ready, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ready();
}

TEST(Window, OpensRealPdfsIsDrivenThroughItsControlChannelAndQuits) {
    const fs::path program = fs::path(KV_BINARY_DIR) / "apps/orvane/KelvoraPDF";
    const fs::path cli = fs::path(KV_BINARY_DIR) / "apps/orvane-cli/mirvel-cli";
    const fs::path pdf = fs::path(KV_TESTDATA_DIR) / "pdf20examples/Simple PDF 2.0 file.pdf";
    if (!fs::exists(program) || !fs::exists(cli)) GTEST_SKIP() << "programs not built";
    if (run_command("command -v xvfb-run").exit_status != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    if (!fs::exists(pdf)) GTEST_SKIP() << "test data missing";

    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-window");
    for (const char* sub : {"home", "config", "data", "run"}) fs::create_directories(dir / sub);
    fs::permissions(dir / "run", fs::perms::owner_all);
    std::ofstream(dir / "lsan.supp") << kThirdPartyLeaks;
    const fs::path control = dir / "control.json";
    const fs::path out = dir / "out.txt";
    const fs::path rc = dir / "rc.txt";
    const std::string env =
        "HOME=" + shell_quote((dir / "home").string()) +
        " XDG_CONFIG_HOME=" + shell_quote((dir / "config").string()) +
        " XDG_DATA_HOME=" + shell_quote((dir / "data").string()) +
        " XDG_RUNTIME_DIR=" + shell_quote((dir / "run").string()) + " KV_NO_SPLASH=1" +
        " LSAN_OPTIONS=suppressions=" + shell_quote((dir / "lsan.supp").string()) +
        (fs::exists(kSoftwareDriver)
             ? std::string(" LD_PRELOAD=") + kSoftwareDriver +
                   " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\""
             : std::string());
    const std::string start = "(" + env + " xvfb-run -a -s '-screen 0 1280x1024x24' " +
                              shell_quote(program.string()) + " --control " +
                              shell_quote(control.string()) + " " + shell_quote(pdf.string()) +
                              " >" + shell_quote(out.string()) + " 2>&1; echo $? >" +
                              shell_quote(rc.string()) + ") >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(start.c_str()), 0);
    // A failed check must not leave the program running: end it by the
    // process id its control file names.
    struct StopProgram {
        fs::path control, rc;
        ~StopProgram() {
            if (fs::exists(rc)) return;
            const auto parsed = nlohmann::json::parse(read_file(control), nullptr, false);
            if (parsed.is_object() && parsed.contains("pid"))
                ::kill(parsed["pid"].get<pid_t>(), SIGTERM);
        }
    } stop{control, rc};

    ASSERT_TRUE(wait_for([&] { return fs::exists(control) && fs::file_size(control) > 0; },
                         std::chrono::seconds(60)))
        << read_file(out);
    auto ui = [&](const std::string& args) {
        const auto result = run_command(shell_quote(cli.string()) + " ui --control " +
                                        shell_quote(control.string()) + " " + args + " 2>&1");
        EXPECT_EQ(result.exit_status, 0) << args << ": " << result.output;
        return nlohmann::json::parse(result.output, nullptr, false);
    };
    // The first frame drew the document's tab and its page.
    auto state = ui("ui.state");
    ASSERT_EQ(state["documents"].size(), 1u) << state.dump();
    EXPECT_EQ(state["documents"][0]["name"], "Simple PDF 2.0 file.pdf");
    const fs::path second = fs::path(KV_TESTDATA_DIR) / "pdf20examples/pdf20-utf8-test.pdf";
    const auto opened = ui("ui.open path=" + shell_quote(second.string()));
    EXPECT_TRUE(opened.contains("opened") || opened.contains("accepted")) << opened.dump();
    EXPECT_TRUE(wait_for([&] { return ui("ui.state")["documents"].size() == 2; },
                         std::chrono::seconds(30)));
    EXPECT_EQ(ui("ui.commands")["commands"].size(), 198u);
    ui("ui.click label=" + shell_quote("Simple PDF 2.0 file.pdf"));
    state = ui("ui.state");
    EXPECT_EQ(state["active"]["doc"], state["documents"][0]["doc"]) << state.dump();
    // The page area of a screenshot shows the page's drawing, not a blank.
    const auto pages = ui("ui.inspect role=Image");
    ASSERT_EQ(pages["count"], 1) << pages.dump();
    const auto rect = pages["widgets"][0]["rect"];
    const fs::path shot = dir / "shot.png";
    ui("ui.screenshot --out " + shell_quote(shot.string()));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    std::size_t drawn = 0;
    for (int y = static_cast<int>(rect[1]) + 2; y < static_cast<int>(rect[3]) - 2; ++y) {
        for (int x = static_cast<int>(rect[0]) + 2; x < static_cast<int>(rect[2]) - 2; ++x) {
            const auto* p = &pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            if (p[0] < 200 || p[1] < 200 || p[2] < 200) ++drawn;
        }
    }
    EXPECT_GT(drawn, 100u);

    const auto quit = ui("ui.quit");
    EXPECT_EQ(quit["quitting"], true) << quit.dump();
    ASSERT_TRUE(
        wait_for([&] { return fs::exists(rc) && fs::file_size(rc) > 0; }, std::chrono::seconds(60)))
        << read_file(out);
    const std::string log = read_file(out);
    EXPECT_EQ(read_file(rc), "0\n") << log;
    EXPECT_NE(log.find("drawing with OpenGL"), std::string::npos) << log;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "ERROR"}) {
        EXPECT_EQ(log.find(report), std::string::npos) << log;
    }
    // The control file went with the program.
    EXPECT_FALSE(fs::exists(control));
    // The settings were stored at exit.
    EXPECT_NE(read_file(dir / "config/KelvoraPDF/storage.json").find("\"orvane\""),
              std::string::npos);
}

}  // namespace

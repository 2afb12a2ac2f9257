// The dock area in the real program under a virtual display: a splitter drag
// and a tab drag driven through the control channel change the stored
// workspace, as the program's state reports it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "testsupport/commands.h"
#include "testsupport/files.h"

namespace {

namespace fs = std::filesystem;
using kv::testsupport::read_file;
using kv::testsupport::run_command;
using kv::testsupport::shell_quote;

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

// The dock area's widget of that role and label (the dock lies below the tab strip).
nlohmann::json dock_widget(const nlohmann::json& inspected) {
    for (const auto& w : inspected.value("widgets", nlohmann::json::array()))
        if (w["rect"][1].get<double>() >= 30) return w;
    return nullptr;
}

TEST(DockWindow, SplitterAndTabDragsChangeTheWorkspace) {
    const fs::path program = fs::path(KV_BINARY_DIR) / "apps/orvane/KelvoraPDF";
    const fs::path cli = fs::path(KV_BINARY_DIR) / "apps/orvane-cli/mirvel-cli";
    const fs::path pdf = fs::path(KV_TESTDATA_DIR) / "pdf20examples/Simple PDF 2.0 file.pdf";
    if (!fs::exists(program) || !fs::exists(cli)) GTEST_SKIP() << "programs not built";
    if (run_command("command -v xvfb-run").exit_status != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    if (!fs::exists(pdf)) GTEST_SKIP() << "test data missing";

    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-dock-window");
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
    const std::string start =
        "(" + env + " xvfb-run -a -s '-screen 0 1280x1024x24' " + shell_quote(program.string()) +
        " --control " + shell_quote(control.string()) + " " + shell_quote(pdf.string()) + " >" +
        shell_quote(out.string()) + " 2>&1; echo $? >" + shell_quote(rc.string()) +
        ") >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(start.c_str()), 0);
    ASSERT_TRUE(wait_for([&] { return fs::exists(control) && fs::file_size(control) > 0; },
                         std::chrono::seconds(60)))
        << read_file(out);
    auto ui = [&](const std::string& args) {
        const auto result = run_command(shell_quote(cli.string()) + " ui --control " +
                                        shell_quote(control.string()) + " " + args + " 2>&1");
        EXPECT_EQ(result.exit_status, 0) << args << ": " << result.output;
        return nlohmann::json::parse(result.output, nullptr, false);
    };
    auto root = [&] { return ui("ui.state")["docking"]["layout"]["root"]; };

    // The default layout: tools 272 points wide on the left of the document.
    auto split = root()["Split"];
    ASSERT_TRUE(split.is_object()) << root().dump();
    EXPECT_EQ(split["size"], nlohmann::json({{"FixedFirst", 272.0}}));

    // Dragging the splitter 40 points to the right widens the tools panel.
    const auto handle = dock_widget(ui("ui.inspect role=Splitter"));
    ASSERT_TRUE(handle.is_object());
    const double hx = (handle["rect"][0].get<double>() + handle["rect"][2].get<double>()) / 2;
    ui("ui.drag 'from=[" + std::to_string(hx) + ",400]' 'to=[" + std::to_string(hx + 40) +
       ",400]'");
    EXPECT_TRUE(wait_for(
        [&] {
            return root()["Split"]["size"] == nlohmann::json({{"FixedFirst", 312.0}});
        },
        std::chrono::seconds(10)))
        << root().dump();

    // Dragging the tools tab to the document's right edge puts the tools on the right.
    // The dock's own tab: the mode bar above has tabs too ("All tools").
    nlohmann::json tab;
    const auto tabs = ui("ui.inspect role=Tab query=Tools");
    for (const auto& w : tabs["widgets"]) {
        if (w["label"] == "Tools") tab = w;
    }
    ASSERT_TRUE(tab.is_object());
    const double tx = (tab["rect"][0].get<double>() + tab["rect"][2].get<double>()) / 2;
    const double ty = (tab["rect"][1].get<double>() + tab["rect"][3].get<double>()) / 2;
    ui("ui.drag 'from=[" + std::to_string(tx) + "," + std::to_string(ty) +
       "]' 'to=[1250,500]' steps=12");
    EXPECT_TRUE(wait_for(
        [&] {
            const auto r = root();
            return r.contains("Split") &&
                   r["Split"]["second"]["Tabs"]["panels"] == nlohmann::json({"tools"});
        },
        std::chrono::seconds(10)))
        << root().dump();

    const auto quit = ui("ui.quit");
    EXPECT_EQ(quit["quitting"], true) << quit.dump();
    ASSERT_TRUE(
        wait_for([&] { return fs::exists(rc) && fs::file_size(rc) > 0; }, std::chrono::seconds(60)))
        << read_file(out);
    const std::string log = read_file(out);
    EXPECT_EQ(read_file(rc), "0\n") << log;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "ERROR"}) {
        EXPECT_EQ(log.find(report), std::string::npos) << log;
    }
}

}  // namespace

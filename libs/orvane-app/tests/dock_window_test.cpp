// The dock area in the real program under a virtual display: a splitter drag
// and a tab drag driven through the control channel change the stored
// workspace, as the program's state reports it.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "testsupport/files.h"
#include "testsupport/window_program.h"

namespace {

namespace fs = std::filesystem;
using kv::testsupport::wait_for;
using kv::testsupport::WindowProgram;

// The dock area's widget of that role and label (the dock lies below the tab strip).
nlohmann::json dock_widget(const nlohmann::json& inspected) {
    for (const auto& w : inspected.value("widgets", nlohmann::json::array()))
        if (w["rect"][1].get<double>() >= 30) return w;
    return nullptr;
}

TEST(DockWindow, SplitterAndTabDragsChangeTheWorkspace) {
    const fs::path pdf = fs::path(KV_TESTDATA_DIR) / "pdf20examples/Simple PDF 2.0 file.pdf";
    if (const auto missing = kv::testsupport::window_program_missing(); !missing.empty())
        GTEST_SKIP() << missing;
    if (!fs::exists(pdf)) GTEST_SKIP() << "test data missing";

    WindowProgram program(kv::testsupport::fresh_temp_dir("kv-dock-window"), {pdf});
    ASSERT_TRUE(program.started()) << program.log();
    auto ui = [&](const std::string& args) {
        auto answer = program.ui(args);
        EXPECT_TRUE(answer.is_object()) << args;
        return answer;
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
    ASSERT_TRUE(program.ended()) << program.log();
    const std::string log = program.log();
    EXPECT_EQ(program.exit_status(), "0\n") << log;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "ERROR"}) {
        EXPECT_EQ(log.find(report), std::string::npos) << log;
    }
}

}  // namespace

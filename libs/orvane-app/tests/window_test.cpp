// The real program in a virtual display: it opens a real PDF, draws, serves
// its control channel and closes cleanly on the quit request.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/window_program.h"

namespace {

namespace fs = std::filesystem;
using kv::testsupport::read_file;
using kv::testsupport::run_command;
using kv::testsupport::shell_quote;

using kv::testsupport::wait_for;
using kv::testsupport::WindowProgram;

TEST(Window, OpensRealPdfsIsDrivenThroughItsControlChannelAndQuits) {
    const fs::path pdf = fs::path(KV_TESTDATA_DIR) / "pdf20examples/Simple PDF 2.0 file.pdf";
    if (const auto missing = kv::testsupport::window_program_missing(); !missing.empty())
        GTEST_SKIP() << missing;
    if (!fs::exists(pdf)) GTEST_SKIP() << "test data missing";

    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-window");
    WindowProgram program(dir, {pdf});
    ASSERT_TRUE(program.started()) << program.log();
    auto ui = [&](const std::string& args) {
        auto answer = program.ui(args);
        EXPECT_TRUE(answer.is_object()) << args;
        return answer;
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
    ASSERT_TRUE(program.ended()) << program.log();
    const std::string log = program.log();
    EXPECT_EQ(program.exit_status(), "0\n") << log;
    EXPECT_NE(log.find("drawing with OpenGL"), std::string::npos) << log;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "ERROR"}) {
        EXPECT_EQ(log.find(report), std::string::npos) << log;
    }
    // The control file went with the program.
    EXPECT_FALSE(fs::exists(program.control_file()));
    // The settings were stored at exit.
    EXPECT_NE(read_file(dir / "config/KelvoraPDF/storage.json").find("\"orvane\""),
              std::string::npos);
}

}  // namespace

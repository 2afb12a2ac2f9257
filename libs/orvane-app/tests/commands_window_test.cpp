// Commands end to end in the real program under a virtual display: a page is
// rotated through the control channel, the rotation undone and made again,
// the document saved under a new name through the file picker, and the file
// checked with qpdf and opened again; quitting with unsaved work asks first.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"
#include "testsupport/window_program.h"

namespace {

namespace fs = std::filesystem;
using kv::testsupport::read_file;
using kv::testsupport::run_command;
using kv::testsupport::shell_quote;

using kv::testsupport::wait_for;

// Page count and each page's /Rotate as qpdf reads the file.
std::vector<int> qpdf_rotations(const fs::path& file) {
    const auto out =
        run_command("qpdf --json --json-key=pages --json-key=qpdf " + shell_quote(file.string()));
    const auto json = nlohmann::json::parse(out.output, nullptr, false);
    std::vector<int> rotations;
    if (json.is_discarded()) return rotations;
    for (const auto& page : json["pages"]) {
        const auto& object = json["qpdf"][1]["obj:" + page["object"].get<std::string>()]["value"];
        rotations.push_back(object.contains("/Rotate") ? object["/Rotate"].get<int>() : 0);
    }
    return rotations;
}

// One run of the program on a document; the file dialog is a script in
// dir/bin that answers with the prepared path.
class Program : public kv::testsupport::WindowProgram {
  public:
    Program(const fs::path& dir, const fs::path& document, const std::string& name)
        : WindowProgram(dir, {document}, name,
                        "PATH=" + shell_quote((dir / "bin").string()) + ":\"$PATH\"") {}
    std::string notice() const {
        const auto state = ui("ui.state");
        return state.is_object() && state["notice"].is_string() ? state["notice"].get<std::string>()
                                                                : "";
    }
};

TEST(CommandsWindow, RotateUndoSaveAsThroughThePickerReopenAndQuitAsking) {
    const fs::path program = fs::path(KV_BINARY_DIR) / "apps/orvane/KelvoraPDF";
    const fs::path cli = fs::path(KV_BINARY_DIR) / "apps/orvane-cli/mirvel-cli";
    if (!fs::exists(program) || !fs::exists(cli)) GTEST_SKIP() << "programs not built";
    if (run_command("command -v xvfb-run").exit_status != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    if (run_command("command -v qpdf").exit_status != 0) GTEST_SKIP() << "qpdf is not installed";

    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-commands-window");
    for (const char* sub : {"home", "config", "data", "run", "bin"})
        fs::create_directories(dir / sub);
    fs::permissions(dir / "run", fs::perms::owner_all);
    const fs::path answer = dir / "answer.txt";
    {
        std::ofstream picker(dir / "bin/zenity");
        picker << "#!/bin/sh\ncat " << shell_quote(answer.string()) << "\n";
    }
    fs::permissions(dir / "bin/zenity", fs::perms::owner_all);
    const fs::path source = dir / "two.pdf";
    {
        const auto pdf = kv::testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >> endobj
4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >> endobj
5 0 obj << /Length {{length}} >> stream
0 0 1 rg 72 72 200 100 re f
endstream endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})");
        std::ofstream(source, std::ios::binary) << pdf.text;
    }
    ASSERT_EQ(qpdf_rotations(source), (std::vector<int>{0, 0}));

    const fs::path saved = dir / "rotated.pdf";
    {
        const Program app(dir, source, "first");
        ASSERT_TRUE(app.started()) << app.log();
        EXPECT_EQ(app.ui("ui.command id=page.rotate")["ran"], "page.rotate");
        EXPECT_EQ(app.ui("ui.state")["documents"][0]["dirty"], true);
        EXPECT_EQ(app.ui("ui.command id=edit.undo")["ran"], "edit.undo");
        EXPECT_EQ(app.notice(), "Undid Rotate page");
        app.ui("ui.command id=page.rotate");
        std::ofstream(answer) << saved.string() << "\n";
        EXPECT_EQ(app.ui("ui.command id=file.save_as")["ran"], "file.save_as");
        EXPECT_TRUE(
            wait_for([&] { return app.notice() == "Saved rotated.pdf"; }, std::chrono::seconds(30)))
            << app.notice();
        const auto state = app.ui("ui.state");
        EXPECT_EQ(state["documents"][0]["name"], "rotated.pdf") << state.dump();
        EXPECT_EQ(state["documents"][0]["dirty"], false) << state.dump();
        EXPECT_EQ(app.ui("ui.quit")["quitting"], true);
        ASSERT_TRUE(app.ended()) << app.log();
        EXPECT_EQ(app.exit_status(), "0\n") << app.log();
    }
    EXPECT_EQ(qpdf_rotations(saved), (std::vector<int>{90, 0}));
    EXPECT_EQ(qpdf_rotations(source), (std::vector<int>{0, 0}));

    {
        const Program app(dir, saved, "second");
        ASSERT_TRUE(app.started()) << app.log();
        const auto state = app.ui("ui.state");
        ASSERT_EQ(state["documents"].size(), 1u) << state.dump();
        EXPECT_EQ(state["documents"][0]["pages"], 2);
        // Quitting with unsaved work asks; cancelling keeps the program open.
        app.ui("ui.command id=page.rotate_ccw");
        EXPECT_EQ(app.ui("ui.quit")["needs_confirmation"], true);
        EXPECT_EQ(app.ui("ui.state")["close_prompt"], true);
        app.ui("ui.key key=Escape");
        EXPECT_TRUE(wait_for([&] { return app.ui("ui.state")["close_prompt"] == false; },
                             std::chrono::seconds(10)));
        EXPECT_EQ(app.ui("ui.state")["documents"][0]["dirty"], true);
        // Asked again, saving writes the file and the program ends.
        EXPECT_EQ(app.ui("ui.quit")["needs_confirmation"], true);
        app.ui("ui.key key=Enter");
        ASSERT_TRUE(app.ended()) << app.log();
        const std::string log = app.log();
        EXPECT_EQ(app.exit_status(), "0\n") << log;
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"}) {
            EXPECT_EQ(log.find(report), std::string::npos) << log;
        }
    }
    EXPECT_EQ(qpdf_rotations(saved), (std::vector<int>{0, 0}));
    fs::remove_all(dir);
}

}  // namespace

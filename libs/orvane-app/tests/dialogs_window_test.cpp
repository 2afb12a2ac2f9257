// The modal layer in the real program under a virtual display: a document
// encrypted by qpdf opens through the password card, a wrong password keeps
// the card up, and the right one opens every page.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"
#include "testsupport/window_program.h"

namespace {

namespace fs = std::filesystem;
using kv::testsupport::run_command;
using kv::testsupport::shell_quote;
using kv::testsupport::wait_for;

// The enabled button of that label inside the open card, or null.
nlohmann::json card_button(const kv::testsupport::WindowProgram& app, const std::string& label) {
    const auto dialogs = app.ui("ui.inspect role=Dialog").value("widgets", nlohmann::json::array());
    if (dialogs.empty()) return nullptr;
    const auto& card = dialogs.front()["rect"];
    for (const auto& w :
         app.ui("ui.inspect role=Button").value("widgets", nlohmann::json::array())) {
        if (w.value("label", "") != label || !w.value("enabled", false)) continue;
        const auto& r = w["rect"];
        if (r[0] >= card[0] && r[1] >= card[1] && r[2] <= card[2] && r[3] <= card[3]) return w;
    }
    return nullptr;
}

TEST(DialogsWindow, AnEncryptedDocumentOpensThroughThePasswordCard) {
    if (const auto missing = kv::testsupport::window_program_missing(); !missing.empty())
        GTEST_SKIP() << missing;
    if (run_command("command -v qpdf").exit_status != 0) GTEST_SKIP() << "qpdf is not installed";
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-dialogs-window");
    const fs::path plain = dir / "plain.pdf";
    const fs::path locked = dir / "locked.pdf";
    {
        const auto pdf = kv::testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 6 0 R] /Count 3 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >> endobj
4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >> endobj
6 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >> endobj
5 0 obj << /Length {{length}} >> stream
0 0 1 rg 72 72 200 100 re f
endstream endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})");
        std::ofstream(plain, std::ios::binary) << pdf.text;
    }
    const auto encrypted =
        run_command("qpdf --encrypt open-sesame owner-word 256 -- " + shell_quote(plain.string()) +
                    " " + shell_quote(locked.string()));
    ASSERT_EQ(encrypted.exit_status, 0) << encrypted.output;

    const kv::testsupport::WindowProgram app(dir, {locked});
    ASSERT_TRUE(app.started()) << app.log();
    ASSERT_TRUE(
        wait_for([&] { return app.state()["password_prompt"] == true; }, std::chrono::seconds(30)))
        << app.state().dump();
    EXPECT_TRUE(app.state()["documents"].empty());

    // A wrong password keeps the card up with its error.
    app.ui("ui.type text=wrong");
    app.ui("ui.key key=Enter");
    ASSERT_TRUE(
        wait_for([&] { return app.state()["password_prompt"] == true; }, std::chrono::seconds(10)));
    EXPECT_TRUE(app.state()["documents"].empty());

    // The field keeps what was typed and the focus: clear it, type the right
    // password and confirm with the card's own "Open" (the title bar has one
    // too: the card's is the one inside the dialog).
    app.ui("ui.key key=A modifiers='[\"ctrl\"]'");
    app.ui("ui.key key=Backspace");
    app.ui("ui.type text=open-sesame");
    const auto open = card_button(app, "Open");
    ASSERT_TRUE(open.is_object()) << app.ui("ui.inspect role=Button").dump();
    const auto clicked = app.ui("ui.click id=" + open["id"].dump());
    EXPECT_TRUE(clicked.contains("clicked")) << clicked.dump();
    ASSERT_TRUE(wait_for(
        [&] {
            const auto state = app.state();
            return state["documents"].is_array() && state["documents"].size() == 1 &&
                   state["documents"][0]["pages"] == 3;
        },
        std::chrono::seconds(30)))
        << app.state().dump();
    EXPECT_EQ(app.state()["password_prompt"], false);

    EXPECT_EQ(app.ui("ui.quit")["quitting"], true);
    ASSERT_TRUE(app.ended()) << app.log();
    const std::string log = app.log();
    EXPECT_EQ(app.exit_status(), "0\n") << log;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_EQ(log.find(report), std::string::npos) << log;
}

}  // namespace

// The window's chrome and side panels in the real program under a virtual
// display, driven through the control channel: the menu bar from the
// keyboard, View menu entries chosen, a command run from the universal search box, document tabs
// reordered by dragging, the caption's close button; the home page listing a pinned folder, a
// document opened from it, a bookmark followed and a word searched in the Search panel.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"
#include "testsupport/window_program.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using kv::testsupport::wait_for;
using kv::testsupport::WindowProgram;
using namespace std::chrono_literals;

const fs::path kSimple = fs::path(KV_TESTDATA_DIR) / "pdf20examples/Simple PDF 2.0 file.pdf";
const fs::path kWithOutline = fs::path(KV_TESTDATA_DIR) / "pdf20examples/pdf20-utf8-test.pdf";

// The widgets of that role and label the last frame recorded.
std::vector<json> widgets(const WindowProgram& program, const std::string& role,
                          const std::string& label) {
    std::vector<json> out;
    const auto inspected = program.ui("ui.inspect role=" + role);
    for (const auto& w : inspected.value("widgets", json::array()))
        if (w.value("label", "") == label) out.push_back(w);
    return out;
}

bool shows(const WindowProgram& program, const std::string& role, const std::string& label) {
    return wait_for([&] { return !widgets(program, role, label).empty(); }, 10s);
}

std::string quoted(const std::string& text) {
    return kv::testsupport::shell_quote(text);
}

void click(const WindowProgram& program, const std::string& role, const std::string& label) {
    const auto answer = program.ui("ui.click " + quoted("label=" + label) + " role=" + role);
    EXPECT_TRUE(answer.is_object() && answer.contains("clicked")) << label << ": " << answer.dump();
}

// Tab order as the state reports it: each document's name by its tab.
std::vector<std::string> tab_names(const json& state) {
    std::vector<std::string> names;
    for (const auto& d : state.value("documents", json::array())) names.push_back(d["name"]);
    return names;
}

// The program ended with status 0 and no sanitizer report.
void ended_cleanly(const WindowProgram& program) {
    ASSERT_TRUE(program.ended()) << program.log();
    const std::string log = program.log();
    EXPECT_EQ(program.exit_status(), "0\n") << log;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "ERROR"})
        EXPECT_EQ(log.find(report), std::string::npos) << log;
}

void quit_cleanly(const WindowProgram& program) {
    EXPECT_EQ(program.ui("ui.quit").value("quitting", false), true);
    ended_cleanly(program);
}

// Three pages, a word on each, and an outline whose entries go to pages 2 and 3.
std::string chapters_pdf() {
    std::string pages;
    for (int i = 0; i < 3; ++i) {
        const char* word[] = {"Alpha", "Bravo", "Charlie"};
        const std::string content = std::string("BT /F1 36 Tf 72 700 Td (") + word[i] + ") Tj ET";
        pages += std::to_string(3 + 2 * i) +
                 " 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font "
                 "<< /F1 9 0 R >> >> /Contents " +
                 std::to_string(4 + 2 * i) + " 0 R >> endobj\n" + std::to_string(4 + 2 * i) +
                 " 0 obj << /Length {{length}} >> stream\n" + content + "\nendstream endobj\n";
    }
    return kv::testsupport::build_pdf(
               "%PDF-1.7\n"
               "1 0 obj << /Type /Catalog /Pages 2 0 R /Outlines 10 0 R >> endobj\n"
               "2 0 obj << /Type /Pages /Kids [3 0 R 5 0 R 7 0 R] /Count 3 >> endobj\n" +
               pages +
               "9 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
               "10 0 obj << /Type /Outlines /First 11 0 R /Last 12 0 R /Count 2 >> endobj\n"
               "11 0 obj << /Title (Chapter 2) /Parent 10 0 R /Next 12 0 R /Dest [5 0 R /Fit] >> "
               "endobj\n"
               "12 0 obj << /Title (Chapter 3) /Parent 10 0 R /Prev 11 0 R /Dest [7 0 R /Fit] >> "
               "endobj\n"
               "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}\n")
        .text;
}

class ChromeWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto missing = kv::testsupport::window_program_missing(); !missing.empty())
            GTEST_SKIP() << missing;
        if (!fs::exists(kSimple) || !fs::exists(kWithOutline)) GTEST_SKIP() << "test data missing";
    }
};

TEST_F(ChromeWindow, MenuBarFromTheKeyboardSearchBoxCommandAndTabReorder) {
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-chrome-window");
    WindowProgram program(dir, {kSimple, kWithOutline});
    ASSERT_TRUE(program.started()) << program.log();
    ASSERT_TRUE(wait_for(
        [&] { return program.state().value("documents", json::array()).size() == 2; }, 20s))
        << program.log();

    // F10 opens the first menu of the bar; Escape closes it again.
    const auto menu_open = [&] {
        return program.ui("ui.inspect role=Menu").value("count", 0) > 0 &&
               !widgets(program, "MenuItem", "Open\xE2\x80\xA6").empty();
    };
    ASSERT_FALSE(menu_open());
    program.ui("ui.key key=F10");
    EXPECT_TRUE(wait_for(menu_open, 5s));
    // With documents open their commands are available.
    const auto close_file = widgets(program, "MenuItem", "Close file");
    ASSERT_EQ(close_file.size(), 1u);
    EXPECT_EQ(close_file[0]["enabled"], true);
    program.ui("ui.key key=Escape");
    EXPECT_TRUE(wait_for([&] { return !menu_open(); }, 5s));

    // The View menu's fit entries act on the active document's view.
    ASSERT_NE(program.state()["active"]["fit"], "Height") << program.state().dump();
    click(program, "MenuItem", "View");
    ASSERT_TRUE(shows(program, "MenuItem", "Zoom"));
    click(program, "MenuItem", "Zoom");
    ASSERT_TRUE(shows(program, "MenuItem", "Fit to height"));
    click(program, "MenuItem", "Fit to height");
    EXPECT_TRUE(wait_for([&] { return program.state()["active"]["fit"] == "Height"; }, 5s))
        << program.state().dump();
    EXPECT_TRUE(wait_for([&] { return !menu_open(); }, 5s));

    // A command typed into the universal search box runs on Enter.
    ASSERT_EQ(program.state()["theme"], "Light");
    click(program, "TextInput", "Search tools and document");
    program.ui("ui.type " + quoted("text=dark theme"));
    EXPECT_TRUE(shows(program, "ListItem", "Switch light / dark theme"));
    program.ui("ui.key key=Enter");
    EXPECT_TRUE(wait_for([&] { return program.state()["theme"] == "Dark"; }, 5s))
        << program.state().dump();

    // The mode bar switches the workspace mode.
    ASSERT_EQ(program.state()["mode"], "AllTools");
    click(program, "Tab", "Read");
    EXPECT_TRUE(wait_for([&] { return program.state()["mode"] == "Read"; }, 5s));
    click(program, "Tab", "All tools");
    EXPECT_TRUE(wait_for([&] { return program.state()["mode"] == "AllTools"; }, 5s));

    // Dragging the first document's tab past the second swaps them.
    ASSERT_EQ(tab_names(program.state()),
              (std::vector<std::string>{"Simple PDF 2.0 file.pdf", "pdf20-utf8-test.pdf"}));
    const auto first = widgets(program, "Tab", "Simple PDF 2.0 file.pdf");
    const auto second = widgets(program, "Tab", "pdf20-utf8-test.pdf");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    const double y = (first[0]["rect"][1].get<double>() + first[0]["rect"][3].get<double>()) / 2;
    const double from = first[0]["rect"][0].get<double>() + 30;
    const double to = second[0]["rect"][2].get<double>() - 10;
    program.ui("ui.drag 'from=[" + std::to_string(from) + "," + std::to_string(y) + "]' 'to=[" +
               std::to_string(to) + "," + std::to_string(y) + "]' steps=10");
    EXPECT_TRUE(wait_for(
        [&] {
            return tab_names(program.state()) ==
                   std::vector<std::string>{"pdf20-utf8-test.pdf", "Simple PDF 2.0 file.pdf"};
        },
        5s))
        << program.state().dump();

    // The title row's own close button (the window has no system frame)
    // ends the program like any other close.
    json close;
    for (const auto& w : widgets(program, "Button", "Close"))
        if (close.is_null() || w["rect"][1] < close["rect"][1]) close = w;
    ASSERT_TRUE(close.is_object());
    EXPECT_LT(close["rect"][1].get<double>(), 30);
    const auto quits = program.ui("ui.click id=" + close["id"].dump());
    EXPECT_TRUE(quits.contains("clicked")) << quits.dump();
    ended_cleanly(program);
}

TEST_F(ChromeWindow, HomePagePinnedFolderBookmarksAndSearchPanel) {
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-home-window");
    const fs::path pinned = dir / "scans";
    fs::create_directories(pinned);
    fs::copy_file(kSimple, pinned / kSimple.filename());
    fs::copy_file(kWithOutline, pinned / kWithOutline.filename());
    std::ofstream(pinned / "chapters.pdf", std::ios::binary) << chapters_pdf();
    // The folder is pinned through the stored settings before the start.
    fs::create_directories(WindowProgram::config_dir(dir) / "KelvoraPDF");
    std::ofstream(WindowProgram::config_dir(dir) / "KelvoraPDF/storage.json")
        << json{{"orvane", json{{"pinned_folders", {pinned.string()}}}.dump()}}.dump();

    WindowProgram program(dir, {});
    ASSERT_TRUE(program.started()) << program.log();

    // The home page lists the folder's PDFs.
    EXPECT_TRUE(program.state().value("home", false));
    for (const char* name : {"Simple PDF 2.0 file.pdf", "pdf20-utf8-test.pdf", "chapters.pdf"})
        EXPECT_TRUE(shows(program, "Button", name)) << name;

    // A real PDF with bookmarks opens from there with its bookmarks shown.
    click(program, "Button", "pdf20-utf8-test.pdf");
    ASSERT_TRUE(wait_for([&] { return tab_names(program.state()).size() == 1; }, 20s))
        << program.log();
    EXPECT_EQ(tab_names(program.state())[0], "pdf20-utf8-test.pdf");
    EXPECT_TRUE(wait_for([&] { return program.state()["right_panel"] == "Bookmarks"; }, 5s))
        << program.state().dump();
    EXPECT_TRUE(shows(program, "TreeItem", "PDF 2.0 with UTF-8 test file"));

    // Back home, the next one; its bookmark goes to its page.
    click(program, "Tab", "Home");
    EXPECT_TRUE(wait_for([&] { return program.state().value("home", false); }, 5s));
    click(program, "Button", "chapters.pdf");
    ASSERT_TRUE(wait_for(
        [&] {
            const auto state = program.state();
            return tab_names(state).size() == 2 && state["active"].is_object() &&
                   state["right_panel"] == "Bookmarks";
        },
        20s))
        << program.state().dump();
    EXPECT_EQ(program.state()["active"]["page"], 1);
    ASSERT_TRUE(shows(program, "TreeItem", "Chapter 3"));
    click(program, "TreeItem", "Chapter 3");
    EXPECT_TRUE(wait_for([&] { return program.state()["active"]["page"] == 3; }, 5s))
        << program.state().dump();

    // The Search panel takes the typed word into the view's find.
    program.ui("ui.command id=edit.advanced_search");
    EXPECT_TRUE(wait_for(
        [&] {
            const auto state = program.state();
            return state["right_panel"] == "Search" && state["active"]["find_open"] == true;
        },
        5s))
        << program.state().dump();
    program.ui("ui.type text=Charlie");
    EXPECT_TRUE(wait_for(
        [&] {
            for (const auto& w : widgets(program, "TextInput", "Search"))
                if (w.value("value", "") == "Charlie") return true;
            return false;
        },
        5s));

    // "Appearance settings…" in the View menu opens Preferences.
    click(program, "MenuItem", "View");
    ASSERT_TRUE(shows(program, "MenuItem", "Display theme"));
    click(program, "MenuItem", "Display theme");
    ASSERT_TRUE(shows(program, "MenuItem", "Appearance settings\xE2\x80\xA6"));
    click(program, "MenuItem", "Appearance settings\xE2\x80\xA6");
    EXPECT_TRUE(wait_for([&] { return program.state()["dialog"] == "Preferences"; }, 5s))
        << program.state().dump();

    quit_cleanly(program);
}

}  // namespace

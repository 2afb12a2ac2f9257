// The page canvas and its tools in the real program under a virtual display:
// dragging over a word of a real two-page document selects it, Ctrl+C puts
// exactly the extracted text of that range on the system clipboard, and the
// current page follows the scrolling; a click on an internal link goes to
// the page it names.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "render/text/text_types.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/page_text.h"
#include "testsupport/pdf_builder.h"
#include "testsupport/window_program.h"

namespace {

namespace fs = std::filesystem;
using kv::testsupport::find_word;
using kv::testsupport::run_command;
using kv::testsupport::shell_quote;
using kv::testsupport::wait_for;

// Three pages; the first holds a link over [72 600 300 700] to the third.
std::string linked_pages() {
    return kv::testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 612 792] >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /Contents 6 0 R /Annots [7 0 R] >> endobj
4 0 obj << /Type /Page /Parent 2 0 R /Contents 6 0 R >> endobj
5 0 obj << /Type /Page /Parent 2 0 R /Contents 6 0 R >> endobj
6 0 obj << /Length {{length}} >> stream
0 0 1 rg 72 600 228 100 re f
endstream endobj
7 0 obj << /Type /Annot /Subtype /Link /Rect [72 600 300 700] /Border [0 0 0]
   /Dest [5 0 R /XYZ 0 792 0] >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
        .text;
}

TEST(PageToolsWindow, DragSelectsAWordAndCtrlCCopiesItsExtractedText) {
    const fs::path program = fs::path(KV_BINARY_DIR) / "apps/orvane/KelvoraPDF";
    const fs::path cli = fs::path(KV_BINARY_DIR) / "apps/orvane-cli/mirvel-cli";
    if (!fs::exists(program) || !fs::exists(cli)) GTEST_SKIP() << "programs not built";
    if (run_command("command -v xvfb-run").exit_status != 0 ||
        run_command("command -v xclip").exit_status != 0)
        GTEST_SKIP() << "xvfb-run or xclip is not installed";
    const fs::path pdf =
        fs::path(KV_TESTDATA_DIR) / "pdf20examples" / "PDF 2.0 with page level output intent.pdf";
    if (!fs::exists(pdf)) GTEST_SKIP() << "public test files are not present";

    // The word's characters as the render side extracts them.
    const auto bytes = kv::testsupport::read_file_bytes(pdf);
    const auto text = kv::testsupport::extract_page_text(bytes);
    ASSERT_TRUE(text);
    const std::string word = "effective";
    const auto range = find_word(*text, word);
    ASSERT_TRUE(range) << "the first page no longer reads \"" << word << "\"";
    std::string expected;
    for (std::size_t i = range->first; i <= range->second; ++i) expected += text->chars[i].text;
    ASSERT_EQ(expected, word);

    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-page-tools-window");
    const kv::testsupport::WindowProgram app(dir, {pdf}, "tools");
    ASSERT_TRUE(app.started()) << app.log();

    // Where the first page stands on the screen.
    nlohmann::json page_rect = app.page_rect(1, std::chrono::seconds(30));
    ASSERT_TRUE(page_rect.is_array()) << app.log();
    const float x0 = page_rect[0], y0 = page_rect[1], x1 = page_rect[2];
    const float scale = (x1 - x0) / text->width;
    const auto& first = text->chars[range->first].box;
    const auto& last = text->chars[range->second].box;
    const float y = y0 + scale * (first.y0 + first.y1) / 2;
    const float from = x0 + scale * (first.x0 + 0.2f * (first.x1 - first.x0));
    const float to = x0 + scale * (last.x1 - 0.2f * (last.x1 - last.x0));
    auto point = [](float x, float y) {
        return "[" + std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y)) + "]";
    };

    // The page's text arrives once the pointer rests on the page; until
    // then a drag selects nothing, so the drag is tried again.
    const std::string clipboard = app.display_env() + " xclip -o -selection clipboard 2>/dev/null";
    std::string copied;
    ASSERT_TRUE(wait_for(
        [&] {
            app.ui("ui.move x=" + std::to_string(std::lround(from)) +
                   " y=" + std::to_string(std::lround(y)));
            app.ui("ui.drag from=" + point(from, y) + " to=" + point(to, y) + " steps=8");
            app.ui("ui.key key=C modifiers='[\"ctrl\"]'");
            copied = run_command(clipboard).output;
            return copied == expected;
        },
        std::chrono::seconds(40)))
        << "copied: \"" << copied << "\"\n"
        << app.ui("ui.state")["active"].dump();

    // Scrolling to the second page makes it the current page.
    EXPECT_EQ(app.ui("ui.state")["active"]["page"], 1);
    EXPECT_TRUE(wait_for(
        [&] {
            app.ui("ui.drag from=[640,900] to=[640,150] button=middle steps=10");
            return app.ui("ui.state")["active"]["page"] == 2;
        },
        std::chrono::seconds(30)))
        << app.ui("ui.state")["active"].dump();

    auto quit = [](const kv::testsupport::WindowProgram& program) {
        EXPECT_EQ(program.ui("ui.quit")["quitting"], true);
        ASSERT_TRUE(program.ended()) << program.log();
        const std::string log = program.log();
        EXPECT_EQ(program.exit_status(), "0\n") << log;
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"}) {
            EXPECT_EQ(log.find(report), std::string::npos) << log;
        }
    };
    quit(app);

    // A click inside the link's rectangle on the first page goes to the third.
    const fs::path linked = dir / "linked.pdf";
    std::ofstream(linked, std::ios::binary) << linked_pages();
    const kv::testsupport::WindowProgram links(dir, {linked}, "links");
    ASSERT_TRUE(links.started()) << links.log();
    nlohmann::json first_rect = links.page_rect(1, std::chrono::seconds(30));
    ASSERT_TRUE(first_rect.is_array()) << links.log();
    const float lx0 = first_rect[0], ly0 = first_rect[1];
    const float link_scale = (static_cast<float>(first_rect[2]) - lx0) / 612.0f;
    const long click_x = std::lround(lx0 + link_scale * 186);
    const long click_y = std::lround(ly0 + link_scale * (792 - 650));
    EXPECT_EQ(links.ui("ui.state")["active"]["page"], 1);
    EXPECT_TRUE(wait_for(
        [&] {
            links.ui("ui.move x=" + std::to_string(click_x) + " y=" + std::to_string(click_y));
            links.ui("ui.click x=" + std::to_string(click_x) + " y=" + std::to_string(click_y));
            return links.ui("ui.state")["active"]["page"] == 3;
        },
        std::chrono::seconds(20)))
        << links.ui("ui.state")["active"].dump();
    quit(links);
    fs::remove_all(dir);
}

}  // namespace

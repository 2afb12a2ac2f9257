// Comments made in the real program under a virtual display: a highlight
// dragged over a word of a real document and a sticky note typed in the
// composer, saved under a new name through the file picker, then a file
// attached with the attachment tool and saved again; the saved file holds the
// three annotations with their appearances and passes qpdf's check.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "render/text/text_types.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/page_text.h"
#include "testsupport/window_program.h"

namespace {

namespace fs = std::filesystem;
using kv::testsupport::find_word;
using kv::testsupport::run_command;
using kv::testsupport::shell_quote;
using kv::testsupport::wait_for;

std::string point(float x, float y) {
    return "[" + std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y)) + "]";
}

bool dirty(const kv::testsupport::WindowProgram& app) {
    const auto state = app.ui("ui.state");
    return state.is_object() && state["documents"].is_array() && !state["documents"].empty() &&
           state["documents"][0]["dirty"] == true;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(CommentsWindow, HighlightNoteAndAttachmentAreSavedWithAppearances) {
    if (auto missing = kv::testsupport::window_program_missing(); !missing.empty())
        GTEST_SKIP() << missing;
    if (run_command("command -v qpdf").exit_status != 0 ||
        run_command("command -v mutool").exit_status != 0)
        GTEST_SKIP() << "qpdf or mutool is not installed";
    const fs::path pdf =
        fs::path(KV_TESTDATA_DIR) / "pdf20examples" / "PDF 2.0 with page level output intent.pdf";
    if (!fs::exists(pdf)) GTEST_SKIP() << "public test files are not present";

    const auto bytes = kv::testsupport::read_file_bytes(pdf);
    const auto text = kv::testsupport::extract_page_text(bytes);
    ASSERT_TRUE(text);
    const auto range = find_word(*text, "effective");
    ASSERT_TRUE(range);

    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-comments-window");
    fs::create_directories(dir / "bin");
    const fs::path answer = dir / "answer.txt";
    const fs::path saved = dir / "commented.pdf";
    std::ofstream(answer) << saved.string() << "\n";
    {
        std::ofstream picker(dir / "bin/zenity");
        picker << "#!/bin/sh\ncat " << shell_quote(answer.string()) << "\n";
    }
    fs::permissions(dir / "bin/zenity", fs::perms::owner_all);
    const fs::path source = dir / "source.pdf";
    fs::copy_file(pdf, source);

    const kv::testsupport::WindowProgram app(
        dir, {source}, "comments", "PATH=" + shell_quote((dir / "bin").string()) + ":\"$PATH\"");
    ASSERT_TRUE(app.started()) << app.log();
    nlohmann::json page_rect = app.page_rect(1, std::chrono::seconds(30));
    ASSERT_TRUE(page_rect.is_array()) << app.log();
    const float x0 = page_rect[0], y0 = page_rect[1], x1 = page_rect[2];
    const float scale = (x1 - x0) / text->width;
    const auto& first = text->chars[range->first].box;
    const auto& last = text->chars[range->second].box;
    const float y = y0 + scale * (first.y0 + first.y1) / 2;
    const float from = x0 + scale * (first.x0 + 0.2f * (first.x1 - first.x0));
    const float to = x0 + scale * (last.x1 - 0.2f * (last.x1 - last.x0));

    // The highlight tool marks what the drag selects; the page's text comes
    // once the pointer has rested, so the drag is repeated until it marks.
    EXPECT_EQ(app.ui("ui.command id=comment.highlight")["ran"], "comment.highlight");
    ASSERT_TRUE(wait_for(
        [&] {
            app.ui("ui.move x=" + std::to_string(std::lround(from)) +
                   " y=" + std::to_string(std::lround(y)));
            app.ui("ui.drag from=" + point(from, y) + " to=" + point(to, y) + " steps=8");
            return dirty(app);
        },
        std::chrono::seconds(40)))
        << app.ui("ui.state")["active"].dump() << app.log();

    // A sticky note: a click with the note tool opens the composer.
    EXPECT_EQ(app.ui("ui.command id=comment.note")["ran"], "comment.note");
    const float nx = x0 + scale * 40, ny = y0 + scale * 40;
    app.ui("ui.drag from=" + point(nx, ny) + " to=" + point(nx, ny) + " steps=1");
    const auto composer_open = [&] {
        return app.ui("ui.inspect").dump().find("\"Post\"") != std::string::npos;
    };
    ASSERT_TRUE(wait_for(composer_open, std::chrono::seconds(10))) << app.ui("ui.inspect").dump();
    app.ui("ui.type text='Please check this'");
    const auto posted = app.call("ui.click label=Post");
    EXPECT_EQ(posted.exit_status, 0) << posted.output;
    EXPECT_TRUE(wait_for([&] { return !composer_open(); }, std::chrono::seconds(10)));
    // The comments panel lists the new note as a card.
    EXPECT_TRUE(wait_for(
        [&] { return app.ui("ui.inspect").dump().find("Please check this") != std::string::npos; },
        std::chrono::seconds(10)))
        << app.ui("ui.inspect").dump();

    EXPECT_EQ(app.ui("ui.command id=file.save_as")["ran"], "file.save_as");
    EXPECT_TRUE(
        wait_for([&] { return fs::exists(saved) && !dirty(app); }, std::chrono::seconds(30)))
        << app.ui("ui.state").dump();
    // A file attached with the attachment tool; saved in place.
    const fs::path attached = dir / "notes.txt";
    std::ofstream(attached) << "attached notes\n";
    std::ofstream(answer) << attached.string() << "\n";
    EXPECT_EQ(app.ui("ui.command id=comment.attach")["ran"], "comment.attach");
    const float ax = x0 + scale * 80, ay = y0 + scale * 40;
    app.ui("ui.drag from=" + point(ax, ay) + " to=" + point(ax, ay) + " steps=1");
    EXPECT_TRUE(wait_for([&] { return dirty(app); }, std::chrono::seconds(20)))
        << app.ui("ui.state").dump();
    EXPECT_EQ(app.ui("ui.command id=file.save")["ran"], "file.save");
    EXPECT_TRUE(wait_for([&] { return !dirty(app); }, std::chrono::seconds(30)))
        << app.ui("ui.state").dump();
    EXPECT_EQ(app.ui("ui.quit")["quitting"], true);
    ASSERT_TRUE(app.ended()) << app.log();
    const std::string log = app.log();
    EXPECT_EQ(app.exit_status(), "0\n") << log;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_EQ(log.find(report), std::string::npos) << log;

    const auto check = run_command("qpdf --check " + shell_quote(saved.string()) + " 2>&1");
    EXPECT_EQ(check.exit_status, 0) << check.output;
    const auto annots = run_command("mutool show " + shell_quote(saved.string()) +
                                    " 'trailer/Root/Pages/Kids/1/Annots/*' 2>&1");
    ASSERT_EQ(annots.exit_status, 0) << annots.output;
    EXPECT_EQ(count(annots.output, "/Subtype /Highlight"), 1u) << annots.output;
    EXPECT_EQ(count(annots.output, "/Subtype /Text"), 1u) << annots.output;
    EXPECT_EQ(count(annots.output, "/Subtype /FileAttachment"), 1u) << annots.output;
    EXPECT_EQ(count(annots.output, "/AP"), 3u) << annots.output;
    EXPECT_NE(annots.output.find("Please check this"), std::string::npos) << annots.output;
    fs::remove_all(dir);
}

}  // namespace

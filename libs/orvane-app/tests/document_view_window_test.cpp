// The document view in the real program under a virtual display: a
// six-page document shows its pages one under another in the scroll area,
// the arrow keys, Ctrl+= and the middle mouse button move and zoom them,
// the pages are drawn, the find bar goes to the page that holds a word, the
// snapshot tool copies a dragged area and the marquee zoom tool zooms to one.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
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

// Six pages, each with a black bar across its top half and a line of text;
// only the fourth page's text holds the word "Kelvin".
std::string six_pages() {
    std::string kids, objects;
    for (int i = 0; i < 6; ++i) {
        kids += std::to_string(3 + i) + " 0 R ";
        objects += std::to_string(3 + i) + " 0 obj << /Type /Page /Parent 2 0 R /Contents " +
                   std::to_string(9 + i) +
                   " 0 R /Resources << /Font << /F1 15 0 R >> >> >> endobj\n";
    }
    for (int i = 0; i < 6; ++i) {
        const std::string text = "0 0 0 rg 50 500 512 200 re f BT /F1 24 Tf 72 420 Td (Page " +
                                 std::to_string(i + 1) + (i == 3 ? " Kelvin" : " plain") +
                                 ") Tj ET";
        objects += std::to_string(9 + i) + " 0 obj << /Length " + std::to_string(text.size()) +
                   " >> stream\n" + text + "\nendstream endobj\n";
    }
    return kv::testsupport::build_pdf(
               "%PDF-1.7\n"
               "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
               "2 0 obj << /Type /Pages /Kids [" +
               kids + "] /Count 6 /MediaBox [0 0 612 792] >> endobj\n" + objects +
               "15 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
               "{{xref}}\n"
               "trailer << /Size {{size}} /Root 1 0 R >>\n"
               "{{startxref}}")
        .text;
}

std::vector<int> pages_on_screen(const nlohmann::json& state) {
    std::vector<int> pages;
    for (const auto& p : state["active"]["pages_on_screen"]) pages.push_back(p["page"].get<int>());
    return pages;
}

TEST(DocumentViewWindow, PagesScrollPanAndDraw) {
    const fs::path program = fs::path(KV_BINARY_DIR) / "apps/orvane/KelvoraPDF";
    const fs::path cli = fs::path(KV_BINARY_DIR) / "apps/orvane-cli/mirvel-cli";
    if (!fs::exists(program) || !fs::exists(cli)) GTEST_SKIP() << "programs not built";
    if (run_command("command -v xvfb-run").exit_status != 0)
        GTEST_SKIP() << "xvfb-run is not installed";

    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-view-window");
    const fs::path pdf = dir / "six.pdf";
    std::ofstream(pdf, std::ios::binary) << six_pages();
    const kv::testsupport::WindowProgram app(dir, {pdf}, "view");
    ASSERT_TRUE(app.started()) << app.log();
    auto ui = [&](const std::string& args) {
        const auto answer = app.ui(args);
        EXPECT_TRUE(answer.is_object()) << args;
        return answer;
    };

    // The first pages stand one under another in the scroll area.
    ASSERT_TRUE(wait_for([&] { return !pages_on_screen(ui("ui.state")).empty(); },
                         std::chrono::seconds(30)));
    const auto first = pages_on_screen(ui("ui.state"));
    EXPECT_EQ(first.front(), 1) << ui("ui.state").dump();

    // The arrow keys scroll the view by the view's own step.
    EXPECT_EQ(ui("ui.state")["active"]["page"], 1);
    EXPECT_TRUE(wait_for(
        [&] {
            ui("ui.key key=Down");
            return ui("ui.state")["active"]["page"].get<int>() >= 2;
        },
        // Each press is one round trip and one frame: slow on a loaded machine.
        std::chrono::seconds(90)))
        << ui("ui.state")["active"].dump();

    // Ctrl+= zooms in a step, leaving the fit to the width.
    const auto before = ui("ui.state")["active"];
    ASSERT_EQ(before["fit"], "Width") << before.dump();
    ui("ui.key key=Equals modifiers='[\"ctrl\"]'");
    EXPECT_TRUE(wait_for(
        [&] {
            const auto now = ui("ui.state")["active"];
            return now["fit"] != "Width" &&
                   now["zoom_percent"].get<double>() > before["zoom_percent"].get<double>();
        },
        std::chrono::seconds(10)))
        << before.dump() << "\n"
        << ui("ui.state")["active"].dump();

    // Dragging with the middle button pans the pages upwards.
    for (int i = 0; i < 3; ++i) ui("ui.drag from=[800,800] to=[800,100] button=middle steps=10");
    const auto panned = pages_on_screen(ui("ui.state"));
    ASSERT_FALSE(panned.empty());
    EXPECT_GT(panned.front(), first.front());

    // The drawn pages show their black bars once their images arrived.
    const auto images = ui("ui.inspect role=Image");
    ASSERT_GE(images["count"].get<int>(), 1) << images.dump();
    const fs::path shot = dir / "shot.png";
    std::size_t dark = 0;
    ASSERT_TRUE(wait_for(
        [&] {
            ui("ui.screenshot --out " + shell_quote(shot.string()));
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_file(&image, shot.c_str())) return false;
            image.format = PNG_FORMAT_RGBA;
            std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
            if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
            dark = 0;
            for (const auto& widget : images["widgets"]) {
                const auto& rect = widget["rect"];
                const int x1 =
                    std::min<int>(static_cast<int>(rect[2]), static_cast<int>(image.width));
                const int y1 =
                    std::min<int>(static_cast<int>(rect[3]), static_cast<int>(image.height));
                for (int y = std::max(0, static_cast<int>(rect[1])); y < y1; ++y) {
                    for (int x = std::max(0, static_cast<int>(rect[0])); x < x1; ++x) {
                        const auto* p =
                            &pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
                        if (p[0] < 60 && p[1] < 60 && p[2] < 60) ++dark;
                    }
                }
            }
            return dark > 1000;
        },
        std::chrono::seconds(30)))
        << dark;

    // Finding a word goes to the page that holds it.
    ui("ui.command id=edit.find");
    ui("ui.type text=Kelvin");
    EXPECT_TRUE(
        wait_for([&] { return ui("ui.state")["active"]["page"] == 4; }, std::chrono::seconds(30)))
        << ui("ui.state")["active"].dump();
    EXPECT_EQ(pages_on_screen(ui("ui.state")).front(), 4);

    // The marquee zoom tool zooms to the rectangle dragged over a page.
    ui("ui.command id=view.marquee_zoom");
    const auto shown = ui("ui.state")["active"];
    const auto& view_rect = shown["viewport"];
    float cx = 0, cy = 0, best = 0;
    for (const auto& p : shown["pages_on_screen"]) {
        const float x0 = std::max(p["rect"][0].get<float>(), view_rect[0].get<float>());
        const float y0 = std::max(p["rect"][1].get<float>(), view_rect[1].get<float>());
        const float x1 = std::min(p["rect"][2].get<float>(), view_rect[2].get<float>());
        const float y1 = std::min(p["rect"][3].get<float>(), view_rect[3].get<float>());
        if ((x1 - x0) * (y1 - y0) > best && x1 > x0) {
            best = (x1 - x0) * (y1 - y0);
            cx = (x0 + x1) / 2;
            cy = (y0 + y1) / 2;
        }
    }
    ASSERT_GT(best, 200.0f * 150.0f) << shown.dump();
    auto at = [](float x, float y) {
        return "[" + std::to_string(int(x)) + "," + std::to_string(int(y)) + "]";
    };
    // The snapshot tool puts the dragged area on the clipboard as a PNG.
    if (run_command("command -v xclip").exit_status == 0) {
        ui("ui.command id=edit.snapshot");
        ui("ui.drag from=" + at(cx - 100, cy - 75) + " to=" + at(cx + 100, cy + 75) + " steps=8");
        const std::string png =
            app.display_env() +
            " xclip -o -selection clipboard -t image/png 2>/dev/null | head -c 4";
        EXPECT_TRUE(wait_for([&] { return run_command(png).output == "\x89PNG"; },
                             std::chrono::seconds(10)));
        ui("ui.command id=view.marquee_zoom");
    }
    ui("ui.drag from=" + at(cx - 100, cy - 75) + " to=" + at(cx + 100, cy + 75) + " steps=8");
    EXPECT_TRUE(wait_for(
        [&] {
            return ui("ui.state")["active"]["zoom_percent"].get<double>() >
                   2 * shown["zoom_percent"].get<double>();
        },
        std::chrono::seconds(10)))
        << shown.dump() << "\n"
        << ui("ui.state")["active"].dump();

    const auto quit = ui("ui.quit");
    EXPECT_EQ(quit["quitting"], true) << quit.dump();
    ASSERT_TRUE(app.ended()) << app.log();
    const std::string log = app.log();
    EXPECT_EQ(app.exit_status(), "0\n") << log;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "ERROR"}) {
        EXPECT_EQ(log.find(report), std::string::npos) << log;
    }
}

}  // namespace

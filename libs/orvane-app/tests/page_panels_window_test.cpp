// The Layers panel and the page organiser in the real program under a
// virtual display: a click on a layer's row hides what that layer draws on
// the page and a second click brings it back, the other layer staying as it
// was; the organiser's "Insert pages from a file…" asks for files (a script
// stands in for the dialog) and inserts their pages after the frame.

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"
#include "testsupport/window_program.h"

namespace {

namespace fs = std::filesystem;
using kv::testsupport::shell_quote;
using kv::testsupport::wait_for;

// A wide page: red on the left half under layer "Red", blue on the right
// half under layer "Blue"; both shown when the file opens.
std::string two_layer_page() {
    return kv::testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R
  /OCProperties << /OCGs [5 0 R 6 0 R] /D << /Order [5 0 R 6 0 R] >> >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 800 300]
  /Resources << /Properties << /R 5 0 R /B 6 0 R >> >> /Contents 7 0 R >> endobj
5 0 obj << /Type /OCG /Name (Red) >> endobj
6 0 obj << /Type /OCG /Name (Blue) >> endobj
7 0 obj << /Length {{length}} >> stream
/OC /R BDC 1 0 0 rg 0 0 400 300 re f EMC
/OC /B BDC 0 0 1 rg 400 0 400 300 re f EMC
endstream endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
        .text;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The colours of a screenshot at the given points; none when it can't be read.
std::optional<std::vector<Rgb>> colours_at(const fs::path& shot,
                                           const std::vector<std::array<long, 2>>& points) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, shot.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return std::nullopt;
    std::vector<Rgb> out;
    for (const auto& [x, y] : points) {
        if (x < 0 || y < 0 || x >= static_cast<long>(image.width) ||
            y >= static_cast<long>(image.height))
            return std::nullopt;
        const auto* p = &pixels[(static_cast<std::size_t>(y) * image.width + x) * 3];
        out.push_back({p[0], p[1], p[2]});
    }
    return out;
}

bool is_red(const Rgb& c) {
    return c.r > 200 && c.g < 60 && c.b < 60;
}
bool is_blue(const Rgb& c) {
    return c.b > 200 && c.r < 60 && c.g < 60;
}
bool is_white(const Rgb& c) {
    return c.r > 230 && c.g > 230 && c.b > 230;
}

TEST(LayersWindow, ClickingALayerHidesAndShowsWhatItDraws) {
    if (const std::string missing = kv::testsupport::window_program_missing(); !missing.empty())
        GTEST_SKIP() << missing;
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-layers-window");
    const fs::path pdf = dir / "layers.pdf";
    std::ofstream(pdf, std::ios::binary) << two_layer_page();
    const kv::testsupport::WindowProgram app(dir, {pdf}, "layers");
    ASSERT_TRUE(app.started()) << app.log();

    nlohmann::json rect = app.page_rect(1, std::chrono::seconds(30));
    ASSERT_TRUE(rect.is_array()) << app.log();
    ASSERT_TRUE(app.ui("ui.set key=panel value=layers").is_object());

    // The middle of each half, from the page's place once the panel is open.
    const fs::path shot = dir / "shot.png";
    std::vector<std::array<long, 2>> points;
    auto sample = [&]() -> std::optional<std::vector<Rgb>> {
        const auto state = app.ui("ui.state");
        if (!state.is_object()) return std::nullopt;
        for (const auto& p : state["active"]["pages_on_screen"])
            if (p["page"] == 1) rect = p["rect"];
        const float x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
        const long y = std::lround((y0 + y1) / 2);
        points = {{std::lround(x0 + (x1 - x0) / 4), y}, {std::lround(x0 + 3 * (x1 - x0) / 4), y}};
        app.ui("ui.screenshot --out " + shell_quote(shot.string()));
        return colours_at(shot, points);
    };
    auto shows = [&](bool red_shown) {
        return wait_for(
            [&] {
                const auto c = sample();
                return c && (red_shown ? is_red((*c)[0]) : is_white((*c)[0])) && is_blue((*c)[1]);
            },
            std::chrono::seconds(30));
    };
    ASSERT_TRUE(shows(true)) << app.ui("ui.state")["active"].dump();

    auto click_red = [&] {
        const auto answer = app.ui("ui.click label=Red role=CheckBox");
        EXPECT_TRUE(answer.contains("clicked")) << answer.dump();
    };
    click_red();
    EXPECT_TRUE(shows(false)) << app.log();
    click_red();
    EXPECT_TRUE(shows(true)) << app.log();

    EXPECT_EQ(app.ui("ui.quit")["quitting"], true);
    ASSERT_TRUE(app.ended()) << app.log();
    const std::string log = app.log();
    EXPECT_EQ(app.exit_status(), "0\n") << log;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_EQ(log.find(report), std::string::npos) << log;
    fs::remove_all(dir);
}

TEST(OrganiserWindow, InsertPagesFromAFileThroughTheToolbar) {
    if (const std::string missing = kv::testsupport::window_program_missing(); !missing.empty())
        GTEST_SKIP() << missing;
    const fs::path dir = kv::testsupport::fresh_temp_dir("kv-organiser-window");
    fs::create_directories(dir / "bin");
    const fs::path inserted = dir / "inserted.pdf";
    std::ofstream(inserted, std::ios::binary) << two_layer_page();
    {
        std::ofstream picker(dir / "bin/zenity");
        picker << "#!/bin/sh\nprintf '%s\\n' " << shell_quote(inserted.string()) << "\n";
    }
    fs::permissions(dir / "bin/zenity", fs::perms::owner_all);
    const fs::path pdf = dir / "target.pdf";
    std::ofstream(pdf, std::ios::binary) << two_layer_page();
    const kv::testsupport::WindowProgram app(
        dir, {pdf}, "organiser", "PATH=" + shell_quote((dir / "bin").string()) + ":\"$PATH\"");
    ASSERT_TRUE(app.started()) << app.log();
    auto pages = [&] {
        const auto state = app.ui("ui.state");
        return state.is_object() && !state["documents"].empty()
                   ? state["documents"][0]["pages"].get<int>()
                   : -1;
    };
    ASSERT_TRUE(wait_for([&] { return pages() == 1; }, std::chrono::seconds(30))) << app.log();
    EXPECT_EQ(app.ui("ui.command id=page.organize")["ran"], "page.organize");
    ASSERT_TRUE(wait_for(
        [&] {
            return app.ui("ui.click " + shell_quote("label=Insert pages from a file…"))
                .contains("clicked");
        },
        std::chrono::seconds(30)))
        << app.ui("ui.inspect role=Button").dump();
    EXPECT_TRUE(wait_for([&] { return pages() == 2; }, std::chrono::seconds(30)))
        << app.ui("ui.state").dump();
    EXPECT_EQ(app.ui("ui.state")["documents"][0]["dirty"], true);

    // The unsaved insert asks before quitting; saving writes it and ends the
    // program.
    EXPECT_EQ(app.ui("ui.quit")["needs_confirmation"], true);
    app.ui("ui.key key=Enter");
    ASSERT_TRUE(app.ended()) << app.log();
    const std::string log = app.log();
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_EQ(log.find(report), std::string::npos) << log;
    const auto saved =
        kv::testsupport::run_command("qpdf --show-npages " + shell_quote(pdf.string()));
    if (saved.exit_status == 0) {
        EXPECT_EQ(saved.output, "2\n");
    }
    fs::remove_all(dir);
}

}  // namespace

// The look in the real program under a virtual display: screenshots taken
// through the control channel show the page and the palette of each theme.

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/window_program.h"
#include "ui-imgui/look/palette.h"

namespace ui_imgui::look {
namespace {

namespace fs = std::filesystem;
using kv::testsupport::read_file;
using kv::testsupport::run_command;
using kv::testsupport::shell_quote;
using nlohmann::json;

using kv::testsupport::wait_for;

struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    Rgba at(int x, int y) const {
        const auto* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], 255};
    }
    // The most frequent colour of a rectangle (clamped to the image).
    Rgba dominant(int x0, int y0, int x1, int y1) const {
        std::map<std::uint32_t, int> counts;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const Rgba c = at(x, y);
                ++counts[(std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b];
            }
        std::uint32_t best = 0;
        int most = -1;
        for (const auto& [rgb, n] : counts)
            if (n > most) best = rgb, most = n;
        return opaque(best);
    }
    // Pixels of a rectangle that are not near white.
    std::size_t inked(int x0, int y0, int x1, int y1) const {
        std::size_t n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const Rgba c = at(x, y);
                n += c.r < 200 || c.g < 200 || c.b < 200;
            }
        return n;
    }
};

std::optional<Shot> read_png(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGBA;
    Shot shot;
    shot.width = static_cast<int>(image.width);
    shot.height = static_cast<int>(image.height);
    shot.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, shot.rgba.data(), 0, nullptr)) return std::nullopt;
    return shot;
}

int luminance(Rgba c) {
    return 299 * c.r + 587 * c.g + 114 * c.b;
}

std::string hex(Rgba c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

// The program started on a PDF under Xvfb with the stored settings `settings`
// (the settings record's JSON), driven through `mirvel-cli ui`.
class Program {
  public:
    Program(const std::string& name, const std::string& settings)
        : dir_(kv::testsupport::fresh_temp_dir(name)) {
        const fs::path pdf = fs::path(KV_TESTDATA_DIR) / "pdf20examples/Simple PDF 2.0 file.pdf";
        fs::create_directories(dir_ / "config/KelvoraPDF");
        std::ofstream(dir_ / "config/KelvoraPDF/storage.json") << json{{"orvane", settings}}.dump();
        program_.emplace(dir_, std::vector<fs::path>{pdf});
        started_ = ready_ = program_->started();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool ready() const { return ready_; }
    std::string log() const { return program_->log(); }

    // Quits and checks the program ended cleanly.
    void quit() {
        if (!started_) return;
        started_ = false;
        call("ui.quit");
        EXPECT_TRUE(program_->ended());
        const std::string text = log();
        EXPECT_EQ(program_->exit_status(), "0\n") << text;
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
            EXPECT_EQ(text.find(report), std::string::npos) << text;
    }
    ~Program() { quit(); }

    // A control call; `ok` false when the program refused it.
    struct Reply {
        bool ok = false;
        json value;
        std::string output;
    };
    Reply call(const std::string& args) {
        const auto result = program_->call(args);
        return {result.exit_status == 0, json::parse(result.output, nullptr, false), result.output};
    }
    json ui(const std::string& args) {
        Reply reply = call(args);
        EXPECT_TRUE(reply.ok) << args << ": " << reply.output;
        return reply.value;
    }
    Shot screenshot(const std::string& name) {
        const fs::path path = dir_ / (name + ".png");
        ui("ui.screenshot --out " + shell_quote(path.string()));
        auto shot = read_png(path);
        EXPECT_TRUE(shot) << path;
        return shot ? *shot : Shot{};
    }
    // The rectangle (points) of the first widget the filter finds; null when none.
    json widget_rect(const std::string& filter) {
        const auto found = ui("ui.inspect " + filter);
        if (found.value("count", 0) < 1) return json();
        return found["widgets"][0]["rect"];
    }

  private:
    fs::path dir_;
    std::optional<kv::testsupport::WindowProgram> program_;
    bool started_ = false, ready_ = false;
};

// What a screenshot shows: ink on the page, and the colours the chrome is
// filled with around the page, in the tools panel and along the top edge.
struct Surfaces {
    std::size_t page_ink = 0;
    Rgba canvas, panel, top;
};

Surfaces surfaces(Program& program, const std::string& name) {
    Surfaces s;
    const Shot shot = program.screenshot(name);
    const json page = program.widget_rect("role=Image");
    const json heading = program.widget_rect("role=Heading");
    EXPECT_TRUE(page.is_array() && heading.is_array()) << "page or panel heading not found";
    if (!page.is_array() || !heading.is_array() || shot.width == 0) return s;
    const int px0 = page[0], py0 = page[1], px1 = page[2], py1 = page[3];
    // The panel's body, under its heading, at its start.
    const int panel_x0 = 14, panel_y = heading[3].get<int>();
    s.page_ink = shot.inked(px0 + 2, py0 + 2, px1 - 2, py1 - 2);
    s.canvas = shot.dominant(px0, py1 + 4, px1, py1 + 40);
    s.panel = shot.dominant(panel_x0, panel_y + 20, panel_x0 + 150, panel_y + 200);
    s.top = shot.dominant(0, 0, shot.width, 3);
    return s;
}

bool programs_available() {
    return fs::exists(fs::path(KV_BINARY_DIR) / "apps/orvane/KelvoraPDF") &&
           fs::exists(fs::path(KV_BINARY_DIR) / "apps/orvane-cli/mirvel-cli") &&
           run_command("command -v xvfb-run").exit_status == 0 &&
           fs::exists(fs::path(KV_TESTDATA_DIR) / "pdf20examples/Simple PDF 2.0 file.pdf");
}

// Two runs, one stored as light and one as dark: each screenshot shows the
// page, and the chrome in the colours of its theme's palette.
TEST(LookWindow, ScreenshotsShowThePageAndEachThemesPalette) {
    if (!programs_available()) GTEST_SKIP() << "programs, xvfb-run or test data missing";
    std::map<bool, Surfaces> seen;
    for (const bool dark : {false, true}) {
        const std::string name = dark ? "Dark" : "Light";
        Program program("kv-look-" + name, json{{"theme", name}}.dump());
        ASSERT_TRUE(program.ready()) << program.log();
        ASSERT_EQ(program.ui("ui.state")["theme"], name);
        // The page arrives from the render workers a few frames after the start.
        Surfaces s;
        wait_for(
            [&] {
                s = surfaces(program, name);
                return s.page_ink > 100;
            },
            std::chrono::seconds(20));
        const ThemePalette p = palette_for(dark);
        EXPECT_GT(s.page_ink, 100u) << name << ": the page area is blank";
        EXPECT_EQ(hex(s.canvas), hex(p.sunken_bg)) << name << ": the canvas around the page";
        EXPECT_EQ(hex(s.panel), hex(p.panel_bg)) << name << ": the tools panel";
        seen[dark] = s;

        // Where the control channel can switch the theme, the switched window
        // looks like a window started in the other theme.
        if (dark) continue;
        if (!program.call("ui.set key=theme value=dark").ok)
            program.call("ui.command id=view.theme.dark");
        if (wait_for([&] { return program.ui("ui.state")["theme"] == "Dark"; },
                     std::chrono::seconds(3))) {
            const Surfaces switched = surfaces(program, "switched");
            const ThemePalette d = palette_for(true);
            EXPECT_EQ(hex(switched.canvas), hex(d.sunken_bg));
            EXPECT_EQ(hex(switched.panel), hex(d.panel_bg));
        }
        program.quit();
    }
    // The palettes' surfaces differ between the themes and so do the shots:
    // the dark theme is darker everywhere, along the top edge too.
    const Surfaces& light = seen[false];
    const Surfaces& dark = seen[true];
    EXPECT_NE(light_palette().sunken_bg, dark_palette().sunken_bg);
    EXPECT_LT(luminance(dark.canvas), luminance(light.canvas));
    EXPECT_LT(luminance(dark.panel), luminance(light.panel));
    EXPECT_LT(luminance(dark.top), luminance(light.top))
        << hex(dark.top) << " vs " << hex(light.top);
}

}  // namespace
}  // namespace ui_imgui::look

#include "orvane-app/command_line.h"

#include <gtest/gtest.h>

#include <set>

using orvane_app::CommandLineAction;
using orvane_app::RendererChoice;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct ParseCase {
    std::vector<std::string> args;  // after the program path
    CommandLineAction action;
    std::vector<std::string> files;
    Pairs ui;
    std::optional<std::string> control;
    bool new_window;
    bool create_images;
};

TEST(CommandLine, Grammar) {
    const ParseCase kCases[] = {
        {{}, CommandLineAction::Run, {}, {}, {}, false, false},
        {{"a.pdf", "-x", "b", ""},
         CommandLineAction::Run,
         {"a.pdf", "-x", "b", ""},
         {},
         {},
         false,
         false},
        {{"--", "a.pdf"}, CommandLineAction::Run, {}, {{"", "a.pdf"}}, {}, false, false},
        {{"--control"}, CommandLineAction::Run, {}, {}, {}, false, false},
        {{"--control", "x", "--control", "y"}, CommandLineAction::Run, {}, {}, "y", false, false},
        {{"--page", "3", "a.pdf"},
         CommandLineAction::Run,
         {"a.pdf"},
         {{"page", "3"}},
         {},
         false,
         false},
        {{"----page", "3"}, CommandLineAction::Run, {}, {{"page", "3"}}, {}, false, false},
        {{"--page", "--help"}, CommandLineAction::Run, {}, {{"page", "--help"}}, {}, false, false},
        {{"--zoom"}, CommandLineAction::Run, {}, {{"zoom", ""}}, {}, false, false},
        {{"--theme", "dark", "--theme", "light"},
         CommandLineAction::Run,
         {},
         {{"theme", "dark"}, {"theme", "light"}},
         {},
         false,
         false},
        {{"--new-window", "--create-images", "i.png"},
         CommandLineAction::Run,
         {"i.png"},
         {},
         {},
         true,
         true},
        {{"--control", "x", "--help"}, CommandLineAction::Help, {}, {}, {}, false, false},
        {{"a.pdf", "-h"}, CommandLineAction::Help, {}, {}, {}, false, false},
        {{"--version", "--help"}, CommandLineAction::Version, {}, {}, {}, false, false},
        {{"--HELP"}, CommandLineAction::Run, {}, {{"HELP", ""}}, {}, false, false},
        {{"file:///tmp/My%20Files/a.pdf"},
         CommandLineAction::Run,
         {"/tmp/My Files/a.pdf"},
         {},
         {},
         false,
         false},
    };
    for (const auto& c : kCases) {
        std::vector<std::string> args{"/usr/bin/KelvoraPDF"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto parsed = orvane_app::parse_command_line(args);
        std::string name;
        for (const auto& a : c.args) name += "[" + a + "]";
        EXPECT_EQ(parsed.action, c.action) << name;
        if (c.action != CommandLineAction::Run) continue;
        EXPECT_EQ(parsed.options.files, c.files) << name;
        EXPECT_EQ(parsed.options.ui_options, c.ui) << name;
        EXPECT_EQ(parsed.options.control_file, c.control) << name;
        EXPECT_EQ(parsed.options.new_window, c.new_window) << name;
        EXPECT_EQ(parsed.options.create_images, c.create_images) << name;
    }
}

TEST(CommandLine, HandOffOnlyWithFilesAndNoOption) {
    auto allowed = [](std::vector<std::string> args) {
        args.insert(args.begin(), "KelvoraPDF");
        return orvane_app::hand_off_allowed(orvane_app::parse_command_line(args).options);
    };
    EXPECT_TRUE(allowed({"a.pdf", "b.pdf"}));
    EXPECT_FALSE(allowed({}));
    EXPECT_FALSE(allowed({"--page", "3", "a.pdf"}));
    EXPECT_FALSE(allowed({"--new-window", "a.pdf"}));
    EXPECT_FALSE(allowed({"--create-images", "a.png"}));
}

TEST(CommandLine, HelpAndVersionTexts) {
    const std::string help = orvane_app::help_text("/opt/kv/KelvoraPDF");
    EXPECT_EQ(help.substr(0, help.find('\n', 13) + 1),
              "Kelvora PDF\nUsage: KelvoraPDF [options] [files]\n");
    size_t lines = 0;
    for (char ch : help) lines += ch == '\n';
    EXPECT_EQ(lines, 15u);
    EXPECT_NE(help.find("  --zoom PERCENT      Set the initial zoom\n"), std::string::npos);
    EXPECT_EQ(help.find("  --help, -h          Show") + 22, help.find("Show this help"));
    EXPECT_NE(orvane_app::help_text("").find("Usage: KelvoraPDF [options]"), std::string::npos);
    EXPECT_EQ(orvane_app::version_line(), "Kelvora PDF 0.8.0 r10\n");
}

TEST(CommandLine, FileUrls) {
    const std::pair<const char*, const char*> kCases[] = {
        {"file:///C:/My%20Files/a.pdf", "C:/My Files/a.pdf"},
        {"file://server/share/a.pdf", "file://server/share/a.pdf"},
        {"file:///C:/a%zz.pdf", "C:/a%zz.pdf"},
        {"file://", "file://"},
        {"file://localhost", "file://localhost"},
        {"file://localhost/tmp/a%2Fb%c3%a9.pdf", "/tmp/a/b\xC3\xA9.pdf"},
        {"file:///tmp/%FF.pdf", "file:///tmp/%FF.pdf"},  // not UTF-8 once decoded
        {"file:///x%4", "/x%4"},
    };
    for (const auto& [in, out] : kCases) EXPECT_EQ(orvane_app::decode_file_url(in), out) << in;
}

TEST(CommandLine, SplitPathsAreRejoined) {
    const std::set<std::string> existing{"/d/My Files/a b.pdf", "/d/x.pdf"};
    auto exists = [&](const std::string& p) { return existing.count(p) > 0; };
    using V = std::vector<std::string>;
    EXPECT_EQ(orvane_app::join_split_paths({"/d/My", "Files/a", "b.pdf"}, exists),
              V{"/d/My Files/a b.pdf"});
    EXPECT_EQ(
        orvane_app::join_split_paths({"/d/x.pdf", "/d/My", "Files/a", "b.pdf", "gone.pdf"}, exists),
        (V{"/d/x.pdf", "/d/My Files/a b.pdf", "gone.pdf"}));
    EXPECT_EQ(orvane_app::join_split_paths({"nope", "x"}, exists), (V{"nope", "x"}));
    // at most 32 arguments are joined into one path
    V many(40, "w");
    const std::string joined33 = [] {
        std::string s = "w";
        for (int i = 1; i < 33; ++i) s += " w";
        return s;
    }();
    auto only33 = [&](const std::string& p) { return p == joined33; };
    EXPECT_EQ(orvane_app::join_split_paths(many, only33).size(), 40u);
}

TEST(CommandLine, RendererChoice) {
    using O = std::optional<std::string>;
    const std::tuple<O, O, RendererChoice> kCases[] = {
        {std::nullopt, std::nullopt, RendererChoice::Automatic},
        {O{"gl"}, std::nullopt, RendererChoice::OpenGlOnly},
        {O{"  OpenGL "}, O{"gpu"}, RendererChoice::OpenGlOnly},
        {O{" "}, O{"OPENGL"}, RendererChoice::OpenGlOnly},
        {O{""}, O{"gpu"}, RendererChoice::GpuOnly},
        {O{"gpu"}, O{"gl"}, RendererChoice::GpuOnly},
        {O{"vulkan"}, O{"gl"}, RendererChoice::Automatic},
    };
    for (const auto& [m, o, want] : kCases) {
        EXPECT_EQ(orvane_app::choose_renderer(m, o), want)
            << m.value_or("<unset>") << " / " << o.value_or("<unset>");
    }
}

TEST(CommandLine, AbsolutePaths) {
    EXPECT_EQ(orvane_app::absolute_path_text(""), "");
    EXPECT_EQ(orvane_app::absolute_path_text("/a/./b/../c.pdf"), "/a/c.pdf");
    EXPECT_EQ(orvane_app::absolute_path_text("rel.pdf"),
              (std::filesystem::current_path() / "rel.pdf").string());
}

}  // namespace

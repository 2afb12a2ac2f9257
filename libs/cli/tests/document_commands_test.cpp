// End-to-end tests of the entry, info, render and text subcommands.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "program_runner.h"

namespace cli::test {
namespace {

TEST(Entry, UsageHelpVersionAndUnknownCommands) {
    const ProgramRun none = run_program({});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err.rfind("mirvel-cli: usage:\nmirvel-cli info   <file.pdf>", 0), 0u);
    const std::string tail = "\nhelp and feedback: https://community.kelvora.example\n";
    ASSERT_GT(none.err.size(), tail.size());
    EXPECT_EQ(none.err.substr(none.err.size() - tail.size()), tail);

    for (auto args : std::vector<std::vector<std::string>>{{"help"},
                                                           {"--help"},
                                                           {"-h"},
                                                           {"help", "extra", "words"},
                                                           {"info", "--help"},
                                                           {"nonsense", "-h"}}) {
        const ProgramRun r = run_program(args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(r.out.rfind("mirvel-cli info", 0), 0u) << args[0];
        EXPECT_EQ(r.out.back(), '\n');
        EXPECT_EQ(r.err, "");
    }
    const ProgramRun version = run_program({"--version", "ignored"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out,
              "mirvel-cli 0.8.0 r10\nCommunity: https://community.kelvora.example  (help and "
              "feedback)\nWebsite: "
              "https://kelvora.example\n");

    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case failures[] = {
        {{"Info"}, "mirvel-cli: unknown command 'Info'; see mirvel-cli --help\n"},
        {{"info", "file.pdf", "--help"}, "mirvel-cli: info: unknown option --help\n"},
        {{"info"}, "mirvel-cli: info: missing file\n"},
        {{"info", "--password", "x"}, "mirvel-cli: info: missing file\n"},
        {{"info", "a.pdf", "--page", "1"}, "mirvel-cli: info: unknown option --page\n"},
        {{"export", "x.pdf"}, "mirvel-cli: export: not available in this build\n"},
        {{"mcp"}, "mirvel-cli: mcp: not available in this build\n"},
    };
    for (const auto& c : failures) {
        const ProgramRun r = run_program(c.args);
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST(Entry, ClosedStandardOutputEndsQuietly) {
    for (auto args : std::vector<std::vector<std::string>>{{"--help"}, {"--version"}}) {
        const ProgramRun r = run_with_closed_stdout(args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(r.err, "") << args[0];
    }
}

TEST(Entry, ProgramStoredUnderAnotherNameUsesThatName) {
    Scratch scratch;
    const std::string alias = scratch.path("pdftool.bin");
    std::filesystem::create_symlink(KV_MIRVEL_CLI, alias);
    const ProgramRun r = run_program_as(alias, {"Info"});
    EXPECT_EQ(r.err, "pdftool: unknown command 'Info'; see pdftool --help\n");
    EXPECT_EQ(run_program_as(alias, {"--version"}).out.rfind("mirvel-cli 0.8.0", 0), 0u);
}

TEST(Info, SummaryOfAPlainDocument) {
    Scratch scratch;
    const std::string pdf = scratch.path("a.pdf");
    write_text(pdf, text_pdf({"Hello"}));
    const ProgramRun r = run_program({"info", pdf, "b.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["file"], pdf);
    EXPECT_EQ(json["pages"], 1);
    EXPECT_EQ(json["first_page_pt"], nlohmann::json::parse("[612.0, 792.0]"));
    EXPECT_EQ(json["page_labels"], nlohmann::json::parse(R"(["1"])"));
    EXPECT_TRUE(json["title"].is_null());
    EXPECT_TRUE(json["xfa"].is_null());
    EXPECT_EQ(json.size(), 22u);
    // Pretty-printed with sorted members and a final line break.
    EXPECT_EQ(
        r.out.rfind("{\n  \"annotations\": 0,\n  \"attachments\": 0,\n  \"author\": null,", 0), 0u);
    EXPECT_NE(r.out.find("  \"first_page_pt\": [\n    612.0,\n    792.0\n  ],"), std::string::npos);
    EXPECT_NE(r.out.find("  \"warnings\": [],"), std::string::npos);
    EXPECT_EQ(r.out.substr(r.out.size() - 3), "\n}\n");
}

TEST(Info, XfaFormKinds) {
    Scratch scratch;
    const std::string head = "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R ";
    const std::string rest =
        ">> endobj\n2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [5 0 R] >> endobj\n"
        "4 0 obj << /Fields [5 0 R] /XFA 6 0 R >> endobj\n"
        "5 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [10 10 100 30] /P 3 0 R "
        ">> endobj\n"
        "6 0 obj << /Length {{length}} >> stream\n<xdp:xdp "
        "xmlns:xdp=\"http://ns.adobe.com/xdp/\"/>\nendstream endobj\n"
        "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}";
    struct Case {
        std::string catalog_extra;
        std::string kind;
    };
    for (const Case& c : {Case{"", "static"}, Case{"/NeedsRendering true ", "dynamic"}}) {
        write_text(scratch.path("x.pdf"),
                   kv::testsupport::build_pdf(head + c.catalog_extra + rest).text);
        const ProgramRun r = run_program({"info", scratch.path("x.pdf")});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto json = nlohmann::json::parse(r.out);
        EXPECT_EQ(json["xfa"], c.kind);
        EXPECT_EQ(json["fields"], 1);
        EXPECT_TRUE(json["xfa_layout"].is_null());
    }
}

TEST(Info, ManyPagesListEightLabels) {
    Scratch scratch;
    const std::string pdf = scratch.path("many.pdf");
    write_text(pdf, text_pdf(std::vector<std::string>(20, "x")));
    const ProgramRun r = run_program({"info", pdf});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["pages"], 20);
    EXPECT_EQ(json["page_labels"].size(), 8u);
}

TEST(Info, PasswordsAndUnreadableFiles) {
    Scratch scratch;
    const std::string plain = scratch.path("plain.pdf");
    const std::string locked = scratch.path("locked.pdf");
    write_text(plain, text_pdf({"Secret"}));
    if (!run_tool("qpdf --encrypt user owner 256 -- " + shell_quote(plain) + " " +
                  shell_quote(locked))) {
        GTEST_SKIP() << "qpdf is not available";
    }
    EXPECT_EQ(run_program({"info", locked}).err,
              "mirvel-cli: the document is protected by a password\n");
    EXPECT_EQ(run_program({"info", locked, "--password"}).err,
              "mirvel-cli: the document is protected by a password\n");
    EXPECT_EQ(run_program({"info", locked, "--password", ""}).err,
              "mirvel-cli: the password is incorrect\n");
    EXPECT_EQ(run_program({"info", locked, "--password", "wrong"}).err,
              "mirvel-cli: the password is incorrect\n");
    const ProgramRun opened = run_program({"info", locked, "--password", "user"});
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(nlohmann::json::parse(opened.out)["encrypted"], true);

    const ProgramRun missing = run_program({"info", scratch.path("nope.pdf")});
    EXPECT_EQ(missing.err,
              "mirvel-cli: " + scratch.path("nope.pdf") + ": No such file or directory\n");
    const std::string junk = scratch.path("junk.pdf");
    write_text(junk, "this is not a PDF");
    EXPECT_EQ(
        run_program({"info", junk}).err.rfind("mirvel-cli: the file is not a readable PDF: ", 0),
        0u);
}

TEST(Render, OptionErrorsComeBeforeTheFileIsRead) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"render"}, "render: missing file"},
        {{"render", "in.pdf", "--root", "x"}, "render: unknown option --root"},
        {{"render", "in.pdf", "--page", "-1", "--out", "p.png"}, "bad --page"},
        {{"render", "in.pdf", "--page", "1.0", "--out", "p.png"}, "bad --page"},
        {{"render", "in.pdf", "--page", " 1", "--out", "p.png"}, "bad --page"},
        {{"render", "in.pdf", "--page", "+", "--out", "p.png"}, "bad --page"},
        {{"render", "in.pdf", "--page", "00", "--out", "p.png"}, "--page must be at least 1"},
        {{"render", "in.pdf", "--dpi", "abc", "--out", "p.png"}, "bad --dpi"},
        {{"render", "in.pdf"}, "render: missing --out (.png, .jpg, .tif or .pam)"},
        {{"render", "in.pdf", "--out"}, "render: missing --out (.png, .jpg, .tif or .pam)"},
        {{"render", "in.pdf", "--out", "p.jpe"},
         "render: --out p.jpe: use a .png, .jpg, .tif or .pam name"},
        {{"render", "in.pdf", "--out", "p.gif"},
         "render: --out p.gif: use a .png, .jpg, .tif or .pam name"},
        {{"render", "in.pdf", "--out", "p"},
         "render: --out p: use a .png, .jpg, .tif or .pam name"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = run_program(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "mirvel-cli: " + c.message + "\n") << ::testing::PrintToString(c.args);
    }
}

TEST(Render, WritesEachFormatAndReportsOnStandardError) {
    Scratch scratch;
    const std::string pdf = scratch.path("in.pdf");
    write_text(pdf, text_pdf({"One", "Two"}));

    const ProgramRun pam = run_program({"render", pdf, "--page", "2", "--page", "1", "--dpi", "72",
                                        "--out", scratch.path("p.pam")});
    ASSERT_EQ(pam.status, 0) << pam.err;
    EXPECT_EQ(pam.out, "");
    EXPECT_EQ(pam.err.rfind("rendered page 2 at 72 dpi: 612\u00D7792 px in ", 0), 0u) << pam.err;
    const std::string header =
        "P7\nWIDTH 612\nHEIGHT 792\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    const std::string bytes = read_text(scratch.path("p.pam"));
    EXPECT_EQ(bytes.size(), header.size() + 612u * 792u * 4u);
    EXPECT_EQ(bytes.substr(0, header.size()), header);

    const ProgramRun png = run_program({"render", pdf, "--out", scratch.path("P.PNG")});
    ASSERT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(png.err.rfind("rendered page 1 at 96 dpi: 816\u00D71056 px", 0), 0u) << png.err;
    EXPECT_EQ(read_text(scratch.path("P.PNG")).substr(1, 3), "PNG");

    const ProgramRun jpeg =
        run_program({"render", pdf, "--dpi", "1e2", "--out", scratch.path("p.Jpeg")});
    ASSERT_EQ(jpeg.status, 0) << jpeg.err;
    EXPECT_EQ(jpeg.err.rfind("rendered page 1 at 100 dpi: 850\u00D71100 px", 0), 0u) << jpeg.err;
    const ProgramRun tiff =
        run_program({"render", pdf, "--dpi", "72.5", "--out", scratch.path("p.TIF")});
    ASSERT_EQ(tiff.status, 0) << tiff.err;
    EXPECT_EQ(tiff.err.rfind("rendered page 1 at 72.5 dpi", 0), 0u) << tiff.err;
    EXPECT_EQ(read_text(scratch.path("p.TIF")).substr(0, 2), "II");
}

TEST(Render, FailuresLeaveTheOutputAlone) {
    Scratch scratch;
    const std::string pdf = scratch.path("in.pdf");
    write_text(pdf, text_pdf({"One"}));
    const std::string out = scratch.path("keep.png");
    write_text(out, "earlier");

    const ProgramRun big = run_program({"render", pdf, "--dpi", "800", "--out", out});
    EXPECT_EQ(big.err,
              "mirvel-cli: requested page 1 raster scale 11.111111 exceeds renderer limits "
              "(maximum scale 10.343434)\n");
    for (const char* dpi : {"0", "-96", "inf", "nan"}) {
        EXPECT_NE(run_program({"render", pdf, "--dpi", dpi, "--out", out})
                      .err.find("exceeds renderer limits"),
                  std::string::npos)
            << dpi;
    }
    EXPECT_EQ(read_text(out), "earlier");
    EXPECT_EQ(run_program({"render", pdf, "--dpi", "744", "--out", out}).status, 0);

    const ProgramRun missing =
        run_program({"render", scratch.path("none.pdf"), "--out", scratch.path("new.png")});
    EXPECT_EQ(missing.err,
              "mirvel-cli: " + scratch.path("none.pdf") + ": No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(scratch.path("new.png")));

    const ProgramRun beyond = run_program({"render", pdf, "--page", "5", "--out", out});
    EXPECT_EQ(beyond.status, 1);
    const ProgramRun unwritable =
        run_program({"render", pdf, "--out", scratch.path("no/such/dir/p.png")});
    EXPECT_EQ(unwritable.err.rfind("mirvel-cli: " + scratch.path("no/such/dir/p.png") + ": ", 0),
              0u)
        << unwritable.err;
}

TEST(Text, PagesSeparatedByFormFeeds) {
    Scratch scratch;
    const std::string pdf = scratch.path("abc.pdf");
    write_text(pdf, text_pdf({"Alpha", "Beta", "Gamma"}));
    const ProgramRun all = run_program({"text", pdf});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, "Alpha\n\f\nBeta\n\f\nGamma\n");
    EXPECT_EQ(run_program({"text", pdf, "--page", "2"}).out, "Beta\n");
    EXPECT_EQ(run_program({"text", pdf, "--page", "3", "--page", "1"}).out, "Gamma\n");

    const ProgramRun beyond = run_program({"text", pdf, "--page", "9"});
    EXPECT_EQ(beyond.status, 1);
    EXPECT_EQ(beyond.out, "");
    EXPECT_EQ(beyond.err.rfind("page 9: ", 0), 0u) << beyond.err;
    EXPECT_NE(beyond.err.find("\nmirvel-cli: text: page(s) 9 could not be read\n"),
              std::string::npos)
        << beyond.err;

    for (auto args : std::vector<std::vector<std::string>>{
             {"--page", "2", "--page", "x"}, {"--page"}, {"--page", "0"}}) {
        args.insert(args.begin(), {"text", scratch.path("missing.pdf")});
        EXPECT_EQ(run_program(args).err,
                  "mirvel-cli: bad --page: expected a positive page number\n");
    }
}

TEST(Text, ProtectedDocuments) {
    Scratch scratch;
    const std::string plain = scratch.path("plain.pdf");
    const std::string locked = scratch.path("locked.pdf");
    const std::string no_copy = scratch.path("nocopy.pdf");
    write_text(plain, text_pdf({"Secret"}));
    if (!run_tool("qpdf --encrypt user owner 256 -- " + shell_quote(plain) + " " +
                  shell_quote(locked)) ||
        !run_tool("qpdf --encrypt user owner 256 --extract=n -- " + shell_quote(plain) + " " +
                  shell_quote(no_copy))) {
        GTEST_SKIP() << "qpdf is not available";
    }
    EXPECT_EQ(run_program({"text", locked}).err,
              "mirvel-cli: text: the document is protected by a password\n");
    EXPECT_EQ(run_program({"text", locked, "--password", "bad"}).err,
              "mirvel-cli: text: the password is incorrect\n");
    EXPECT_EQ(run_program({"text", locked, "--password", "user"}).out, "Secret\n");
    const ProgramRun refused = run_program({"text", no_copy, "--password", "user"});
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "mirvel-cli: text: the document's permissions don't allow copying its text; pass the "
              "owner password with "
              "--password to extract it\n");
    EXPECT_EQ(run_program({"text", no_copy, "--password", "owner"}).out, "Secret\n");
}

}  // namespace
}  // namespace cli::test

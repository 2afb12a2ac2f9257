// End-to-end tests of the combine, extract and split subcommands on files
// made here and on real files, checked with qpdf and pdftotext.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "peer_tools.h"

namespace cli::test {
namespace {

std::vector<std::string> numbered(int count, const std::string& prefix) {
    std::vector<std::string> texts;
    for (int i = 1; i <= count; ++i) texts.push_back(prefix + std::to_string(i));
    return texts;
}

std::size_t entries_in(const std::filesystem::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

// Runs the program from `folder` as its current folder.
ProgramRun run_in(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    std::string command =
        "cd " + shell_quote(folder.string()) + " && exec " + shell_quote(KV_MIRVEL_CLI);
    for (const auto& a : args) command += " " + shell_quote(a);
    return run_program_as("/bin/sh", {"-c", command});
}

TEST(Combine, JoinsInputsInOrderAndMayReplaceOne) {
    Scratch scratch;
    const std::string a = scratch.path("a.pdf");
    const std::string b = scratch.path("b.pdf");
    const std::string out = scratch.path("out.pdf");
    write_text(a, text_pdf({"Apple1", "Apple2"}));
    write_text(b, text_pdf({"Banana1"}));
    const ProgramRun r = run_program({"combine", a, b, a, "--out", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_TRUE(qpdf_clean(out));
    EXPECT_EQ(page_texts(out),
              (std::vector<std::string>{"Apple1", "Apple2", "Banana1", "Apple1", "Apple2"}));

    const ProgramRun over = run_program({"combine", "--out", a, a, b});
    ASSERT_EQ(over.status, 0) << over.err;
    EXPECT_TRUE(qpdf_clean(a));
    EXPECT_EQ(page_texts(a), (std::vector<std::string>{"Apple1", "Apple2", "Banana1"}));
    EXPECT_EQ(entries_in(scratch.dir()), 3u);
}

TEST(Combine, RealFiles) {
    const std::filesystem::path suite = std::filesystem::path(KV_TESTDATA_DIR) / "pdf20examples";
    if (!std::filesystem::exists(suite)) GTEST_SKIP() << "test data folder is absent";
    Scratch scratch;
    const std::string first = (suite / "Simple PDF 2.0 file.pdf").string();
    const std::string second = (suite / "PDF 2.0 UTF-8 string and annotation.pdf").string();
    const std::string out = scratch.path("joined.pdf");
    const ProgramRun r = run_program({"combine", first, second, "--out", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(qpdf_clean(out));
    std::vector<std::string> expected = page_texts(first);
    for (const auto& text : page_texts(second)) expected.push_back(text);
    EXPECT_EQ(page_texts(out), expected);
}

TEST(Combine, FailuresWriteNothing) {
    Scratch scratch;
    const std::string a = scratch.path("a.pdf");
    const std::string out = scratch.path("out.pdf");
    write_text(a, text_pdf({"Apple"}));
    const std::string missing = scratch.path("missing.pdf");
    EXPECT_EQ(run_program({"combine", a, missing, "--out", out}).err,
              "mirvel-cli: " + missing + ": No such file or directory\n");
    const std::string report = scratch.path("report.pdf");
    if (run_tool("qpdf --encrypt user owner 256 -- " + shell_quote(a) + " " +
                 shell_quote(report))) {
        const ProgramRun locked = run_program({"combine", a, report, "--out", out});
        EXPECT_EQ(locked.status, 1);
        EXPECT_EQ(locked.err, "mirvel-cli: couldn't use report: it is password-protected\n");
    }
    EXPECT_EQ(run_program({"combine", a, "--out", out}).err,
              "mirvel-cli: combine: give at least two input files\n");
    EXPECT_EQ(run_program({"combine", a}).err, "mirvel-cli: combine: missing --out\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(Extract, ChosenPagesInTheOrderGiven) {
    Scratch scratch;
    const std::string in = scratch.path("in.pdf");
    const std::string out = scratch.path("out.pdf");
    write_text(in, text_pdf(numbered(5, "Page")));
    struct Case {
        std::string pages;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"1,3,5", {"Page1", "Page3", "Page5"}},
        {"3,1", {"Page3", "Page1"}},
        {" 2 ", {"Page2"}},
        {"+2,2", {"Page2", "Page2"}},
    };
    for (const Case& c : cases) {
        const ProgramRun r = run_program({"extract", in, "--pages", c.pages, "--out", out});
        ASSERT_EQ(r.status, 0) << c.pages << ": " << r.err;
        EXPECT_EQ(r.out + r.err, "");
        EXPECT_TRUE(qpdf_clean(out)) << c.pages;
        EXPECT_EQ(page_texts(out), c.texts) << c.pages;
    }
    const ProgramRun past = run_program({"extract", in, "--pages", "2,9", "--out", out});
    EXPECT_EQ(past.status, 1);
    EXPECT_EQ(past.err, "mirvel-cli: page 9 does not exist\n");
    const std::string nowhere = scratch.path("no/such/folder/out.pdf");
    EXPECT_EQ(run_program({"extract", in, "--pages", "1", "--out", nowhere}).err,
              "mirvel-cli: " + nowhere + ": No such file or directory\n");
    // The output may name the input.
    ASSERT_EQ(run_program({"extract", in, "--pages", "4", "--out", in}).status, 0);
    EXPECT_EQ(page_texts(in), (std::vector<std::string>{"Page4"}));
}

TEST(Extract, PasswordsAndReadOnlyFolders) {
    Scratch scratch;
    const std::string plain = scratch.path("plain.pdf");
    const std::string locked = scratch.path("locked.pdf");
    const std::string out = scratch.path("out.pdf");
    write_text(plain, text_pdf({"One", "Two"}));
    if (!run_tool("qpdf --encrypt user owner 256 -- " + shell_quote(plain) + " " +
                  shell_quote(locked)))
        GTEST_SKIP() << "qpdf is not available";
    EXPECT_EQ(run_program({"extract", locked, "--pages", "1", "--out", out}).err,
              "mirvel-cli: the document is protected by a password\n");
    EXPECT_EQ(
        run_program({"extract", locked, "--pages", "1", "--out", out, "--password", "bad"}).err,
        "mirvel-cli: the password is incorrect\n");
    const ProgramRun opened =
        run_program({"extract", locked, "--pages", "2", "--out", out, "--password", "user"});
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_TRUE(qpdf_clean(out));
    EXPECT_EQ(page_texts(out), (std::vector<std::string>{"Two"}));

    const std::filesystem::path folder = scratch.dir() / "readonly";
    std::filesystem::create_directory(folder);
    const std::string inside = (folder / "in.pdf").string();
    write_text(inside, read_text(plain));
    ASSERT_EQ(::chmod(scratch.dir().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(inside.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const ProgramRun denied =
        run_program_unprivileged({"extract", inside, "--pages", "1", "--out", inside});
    EXPECT_EQ(denied.status, 1);
    EXPECT_EQ(denied.err, "mirvel-cli: " + inside + ": Permission denied\n");
    EXPECT_EQ(read_text(inside), read_text(plain));
    EXPECT_EQ(entries_in(folder), 1u);
    ::chmod(folder.c_str(), 0755);
}

TEST(Split, PartNamesFollowThePlan) {
    Scratch scratch;
    const std::string report = scratch.path("report.pdf");
    write_text(report, text_pdf(numbered(10, "Page")));
    struct Case {
        std::vector<std::string> plan;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{"--before", "3,7"}, {"report-p1-2.pdf", "report-p3-6.pdf", "report-p7-10.pdf"}},
        {{"--before", "7,3,3,1,99"}, {"report-p1-2.pdf", "report-p3-6.pdf", "report-p7-10.pdf"}},
        {{"--every", "4"}, {"report-p1-4.pdf", "report-p5-8.pdf", "report-p9-10.pdf"}},
        {{"--before", "1"}, {"report-p1-10.pdf"}},
        {{"--before", "99"}, {"report-p1-10.pdf"}},
        {{"--every", "10"}, {"report-p1-10.pdf"}},
        {{"--before", "3", "--every"}, {"report-p1-2.pdf", "report-p3-10.pdf"}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path dir = scratch.dir() / "parts";
        std::filesystem::remove_all(dir);
        std::vector<std::string> args = {"split", report, "--out-dir", dir.string()};
        args.insert(args.end(), c.plan.begin(), c.plan.end());
        const ProgramRun r = run_program(args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::string expected_out;
        std::vector<std::string> texts;
        for (const auto& name : c.names) {
            expected_out += (dir / name).string() + "\n";
            EXPECT_TRUE(qpdf_clean((dir / name).string())) << name;
            for (const auto& text : page_texts((dir / name).string())) texts.push_back(text);
        }
        EXPECT_EQ(r.out, expected_out);
        EXPECT_EQ(entries_in(dir), c.names.size());
        EXPECT_EQ(texts, numbered(10, "Page")) << ::testing::PrintToString(c.plan);
    }
    const std::string parts = (scratch.dir() / "parts").string();
    ASSERT_EQ(run_program({"split", report, "--before", "3,7", "--out-dir", parts}).status, 0);
    EXPECT_EQ(page_texts(parts + "/report-p3-6.pdf"),
              (std::vector<std::string>{"Page3", "Page4", "Page5", "Page6"}));
}

TEST(Split, FoldersAndNames) {
    Scratch scratch;
    ASSERT_EQ(::chmod(scratch.dir().c_str(), 0755), 0);
    write_text(scratch.path("in.pdf"), text_pdf(numbered(3, "Page")));
    write_text(scratch.path("one.pdf"), text_pdf({"Only"}));
    write_text(scratch.path("scan.final.pdf"), text_pdf({"A", "B"}));

    // Without --out-dir the parts go to the current folder, printed with "./".
    const ProgramRun here = run_in(scratch.dir(), {"split", "in.pdf", "--every", "5"});
    ASSERT_EQ(here.status, 0) << here.err;
    EXPECT_EQ(here.out, "./in-p1-3.pdf\n");
    const ProgramRun bare =
        run_in(scratch.dir(), {"split", "one.pdf", "--every", "1", "--out-dir", ""});
    EXPECT_EQ(bare.out, "one-p1.pdf\n");
    const ProgramRun each =
        run_in(scratch.dir(), {"split", "scan.final.pdf", "--every", "0", "--out-dir", "a/b"});
    EXPECT_EQ(each.out, "a/b/scan.final-p1.pdf\na/b/scan.final-p2.pdf\n");
    EXPECT_EQ(page_texts(scratch.path("a/b/scan.final-p2.pdf")), (std::vector<std::string>{"B"}));

    const std::string under_file = scratch.path("in.pdf") + "/parts";
    const ProgramRun not_folder =
        run_program({"split", scratch.path("in.pdf"), "--every", "1", "--out-dir", under_file});
    EXPECT_EQ(not_folder.status, 1);
    EXPECT_EQ(not_folder.out, "");
    EXPECT_EQ(not_folder.err, "mirvel-cli: split: --out-dir " + under_file + ": Not a directory\n");

    // A split that fails before writing creates no folder.
    const std::string unused = scratch.path("unused");
    EXPECT_EQ(run_program({"split", scratch.path("junk.pdf"), "--every", "1", "--out-dir", unused})
                  .status,
              1);
    EXPECT_FALSE(std::filesystem::exists(unused));

    const std::filesystem::path locked = scratch.dir() / "locked";
    std::filesystem::create_directory(locked);
    ASSERT_EQ(::chmod(scratch.path("in.pdf").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    const ProgramRun denied = run_program_unprivileged(
        {"split", scratch.path("in.pdf"), "--every", "1", "--out-dir", locked.string()});
    EXPECT_EQ(denied.status, 1);
    EXPECT_EQ(denied.out, "");
    EXPECT_EQ(denied.err,
              "mirvel-cli: " + (locked / "in-p1.pdf").string() + ": Permission denied\n");
    EXPECT_EQ(entries_in(locked), 0u);
    ::chmod(locked.c_str(), 0755);
}

}  // namespace
}  // namespace cli::test

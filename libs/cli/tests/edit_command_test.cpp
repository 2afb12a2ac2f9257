// End-to-end tests of the edit subcommand and the page-list reader.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli/page_numbers.h"
#include "peer_tools.h"

namespace cli::test {
namespace {

TEST(PageNumbers, ListsAndRefusedPieces) {
    struct Case {
        std::string text;
        std::vector<std::uint64_t> pages;
        std::string error;
    };
    const Case cases[] = {
        {"1,3,5", {0, 2, 4}, ""},
        {"3,1,3", {2, 0, 2}, ""},
        {" 2 ", {1}, ""},
        {"+2", {1}, ""},
        {"\xC2\xA0"
         "7\t",
         {6},
         ""},
        {"18446744073709551615", {18446744073709551614u}, ""},
        {"0", {}, "bad page number \"0\""},
        {"1-3", {}, "bad page number \"1-3\""},
        {"-1", {}, "bad page number \"-1\""},
        {"1,,2", {}, "bad page number \"\""},
        {"", {}, "bad page number \"\""},
        {"2,", {}, "bad page number \"\""},
        {"+", {}, "bad page number \"+\""},
        {"1, x ", {}, "bad page number \" x \""},
        {"a\"b\\c\td\n", {}, "bad page number \"a\\\"b\\\\c\\td\\n\""},
        {"18446744073709551616", {}, "bad page number \"18446744073709551616\""},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_page_numbers(c.text);
        if (c.error.empty()) {
            ASSERT_TRUE(parsed) << c.text << ": " << parsed.error();
            EXPECT_EQ(*parsed, c.pages) << c.text;
        } else {
            ASSERT_FALSE(parsed) << c.text;
            EXPECT_EQ(parsed.error(), c.error) << c.text;
        }
    }
}

TEST(PageNumbers, PathStems) {
    const std::pair<std::string, std::string> cases[] = {
        {"a.b.c.pdf", "a.b.c"}, {"dir/scan.final.pdf", "scan.final"},
        {"name.", "name"},      {".hidden", ".hidden"},
        {"plain", "plain"},     {"", ""},
        {"dir/..", "dir/.."},   {"/", "/"},
    };
    for (const auto& [path, stem] : cases) EXPECT_EQ(path_stem(path), stem) << path;
}

TEST(Edit, ArgumentErrorsComeBeforeTheFileIsRead) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string unknown_tail =
        " (expected one of: --out, --password, --full, --rotate, --delete, --move, "
        "--insert-blank, --title, --author)";
    const Case cases[] = {
        {{}, "edit: missing file"},
        {{"--full"}, "edit: missing file"},
        {{"--out", "o.pdf"}, "edit: missing file"},
        {{"a.pdf"}, "edit: missing --out"},
        {{"--full", "a.pdf", "--title", "T"}, "edit: missing --out"},
        {{"a.pdf", "b\"c.pdf", "--out", "o.pdf"},
         "edit: unexpected argument \"b\\\"c.pdf\" (one input file, then options)"},
        {{"a.pdf", "--out", "o.pdf", "--title"}, "edit: --title needs a value"},
        {{"a.pdf", "--bogus"}, "edit: --bogus needs a value"},
        {{"a.pdf", "--bogus", "x", "--out", "o.pdf"},
         "edit: unknown option \"--bogus\"" + unknown_tail},
        {{"a.pdf", "--title", "--out", "o.pdf"},
         "edit: unexpected argument \"o.pdf\" (one input file, then options)"},
        {{"a.pdf", "--rotate", "1"}, "--rotate PAGES:DEGREES"},
        {{"a.pdf", "--rotate", "1:"}, "bad degrees"},
        {{"a.pdf", "--rotate", "1:+"}, "bad degrees"},
        {{"a.pdf", "--rotate", "1:2:90"}, "bad degrees"},
        {{"a.pdf", "--rotate", "0:90"}, "bad page number \"0\""},
        {{"a.pdf", "--move", "1"}, "--move PAGES:TO"},
        {{"a.pdf", "--move", "1:0"}, "--move target must be at least 1"},
        {{"a.pdf", "--move", "1:-1"}, "bad target"},
        {{"a.pdf", "--move", "x:0"}, "bad page number \"x\""},
        {{"a.pdf", "--insert-blank", "0"}, "--insert-blank must be at least 1"},
        {{"a.pdf", "--insert-blank", " 1"}, "bad position"},
        {{"a.pdf", "--delete", "1,,2"}, "bad page number \"\""},
        // The first faulty argument in order is the one reported.
        {{"a.pdf", "--delete", "x", "--rotate", "1"}, "bad page number \"x\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"edit"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun r = run_program(args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.err, "mirvel-cli: " + c.message + "\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(Edit, StepsRunInOrderAgainstThePagesTheEarlierStepsLeft) {
    Scratch scratch;
    const std::string three = scratch.path("three.pdf");
    const std::string two = scratch.path("two.pdf");
    const std::string one = scratch.path("one.pdf");
    const std::string out = scratch.path("out.pdf");
    write_text(three, text_pdf({"One", "Two", "Three"}));
    write_text(two, text_pdf({"One", "Two"}));
    write_text(one, text_pdf({"One"}));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case failures[] = {
        {{three, "--move", "5:1"},
         "--move: page 5 does not exist; after the earlier options the document has 3 pages"},
        {{three, "--move", "1:5"},
         "--move target 5 is past the end: it must be between 1 and 4 (the document has 3 "
         "pages)"},
        {{two, "--insert-blank", "4"},
         "--insert-blank 4 is past the end: it must be between 1 and 3 (the document has 2 "
         "pages)"},
        {{two, "--delete", "3"},
         "--delete: page 3 does not exist; after the earlier options the document has 2 pages"},
        {{two, "--rotate", "1,3:90"},
         "--rotate: page 3 does not exist; after the earlier options the document has 2 pages"},
        {{one, "--delete", "2", "--insert-blank", "1"},
         "--delete: page 2 does not exist; after the earlier options the document has 1 pages"},
        {{three, "--rotate", "1:45"}, "rotation must be a multiple of 90 degrees"},
        {{three, "--rotate", "1:-9223372036854775808"},
         "rotation must be a multiple of 90 degrees"},
        {{three, "--delete", "1", "--delete", "3"},
         "--delete: page 3 does not exist; after the earlier options the document has 2 pages"},
    };
    for (const Case& c : failures) {
        std::vector<std::string> args = {"edit", "--out", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun r = run_program(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "mirvel-cli: " + c.message + "\n");
        EXPECT_FALSE(std::filesystem::exists(out)) << c.message;
    }

    const ProgramRun moved = run_program({"edit", three, "--move", "1:4", "--out", out});
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_EQ(moved.out + moved.err, "");
    EXPECT_TRUE(qpdf_clean(out));
    EXPECT_EQ(page_texts(out), (std::vector<std::string>{"Two", "Three", "One"}));

    const ProgramRun blank_first =
        run_program({"edit", one, "--insert-blank", "1", "--delete", "2", "--out", out});
    ASSERT_EQ(blank_first.status, 0) << blank_first.err;
    EXPECT_TRUE(qpdf_clean(out));
    EXPECT_EQ(page_texts(out), (std::vector<std::string>{""}));

    const ProgramRun appended = run_program({"edit", two, "--insert-blank", "3", "--out", out});
    ASSERT_EQ(appended.status, 0) << appended.err;
    EXPECT_EQ(page_texts(out), (std::vector<std::string>{"One", "Two", ""}));
    EXPECT_NE(capture("pdfinfo -f 3 -l 3 " + shell_quote(out)).find("size:  612 x 792 pts"),
              std::string::npos);
}

TEST(Edit, RotatesMovesAndSetsInformationIncrementallyOrInFull) {
    Scratch scratch;
    const std::string in = scratch.path("in.pdf");
    write_text(in, text_pdf({"Alpha", "Beta", "Gamma", "Delta"}));
    const std::string original = read_text(in);
    for (const bool full : {false, true}) {
        const std::string out = scratch.path(full ? "full.pdf" : "incremental.pdf");
        std::vector<std::string> args = {
            "edit",   in,    "--rotate", "1,3:90", "--rotate", "2:-90", "--rotate", "1:+270",
            "--move", "4:1", "--title",  "Résumé", "--author", "",      "--out",    out};
        if (full) args.push_back("--full");
        const ProgramRun r = run_program(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out + r.err, "");
        EXPECT_TRUE(qpdf_clean(out));
        EXPECT_EQ(page_texts(out), (std::vector<std::string>{"Delta", "Alpha", "Beta", "Gamma"}));
        EXPECT_EQ(page_rotations(out), (std::vector<int>{0, 0, 270, 90}));
        const std::string info = capture("pdfinfo " + shell_quote(out));
        EXPECT_NE(info.find("Title:           Résumé\n"), std::string::npos) << info;
        // An incremental save keeps the original bytes in front of the update.
        EXPECT_EQ(read_text(out).rfind(original, 0) == 0, !full);
        EXPECT_EQ(read_text(in), original);
    }
}

TEST(Edit, OutputMayNameTheInputAndTheLastOutWins) {
    Scratch scratch;
    const std::string in = scratch.path("in.pdf");
    const std::string first = scratch.path("first.pdf");
    write_text(in, text_pdf({"One", "Two"}));
    const ProgramRun twice =
        run_program({"edit", in, "--out", first, "--delete", "1", "--out", in});
    ASSERT_EQ(twice.status, 0) << twice.err;
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(qpdf_clean(in));
    EXPECT_EQ(page_texts(in), (std::vector<std::string>{"Two"}));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(scratch.dir()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST(Edit, SignedDocumentIsOnlySavedIncrementally) {
    Scratch scratch;
    const std::string in = scratch.path("signed.pdf");
    write_text(in, kv::testsupport::build_pdf(
                       "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 "
                       "R] /SigFlags 3 >> >> endobj\n"
                       "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                       "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj\n"
                       "4 0 obj << /FT /Sig /T (Sig1) /V 5 0 R >> endobj\n"
                       "5 0 obj << /Type /Sig /Filter /Adobe.PPKLite /Contents <00> >> endobj\n"
                       "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}")
                       .text);
    const std::string original = read_text(in);
    const std::string out = scratch.path("out.pdf");
    const ProgramRun full = run_program({"edit", in, "--title", "T", "--full", "--out", out});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err,
              "mirvel-cli: this document is signed: rewriting it would invalidate its signatures "
              "(save it incrementally instead)\n");
    EXPECT_FALSE(std::filesystem::exists(out));
    const ProgramRun incremental = run_program({"edit", in, "--title", "T", "--out", out});
    ASSERT_EQ(incremental.status, 0) << incremental.err;
    EXPECT_EQ(read_text(out).rfind(original, 0), 0u);
    EXPECT_TRUE(qpdf_clean(out));
}

TEST(Edit, RealFileRewrittenInFull) {
    const std::string real =
        std::string(KV_TESTDATA_DIR) + "/pdf20examples/Simple PDF 2.0 file.pdf";
    if (!std::filesystem::exists(real)) GTEST_SKIP() << "test data folder is absent";
    Scratch scratch;
    const std::string out = scratch.path("out.pdf");
    const ProgramRun r = run_program(
        {"edit", real, "--rotate", "1:180", "--insert-blank", "1", "--full", "--out", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(qpdf_clean(out));
    const auto before = page_texts(real);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(page_texts(out), (std::vector<std::string>{"", before[0]}));
    EXPECT_EQ(page_rotations(out), (std::vector<int>{0, 180}));
}

TEST(Edit, UnreadableInputsAndUnwritableOutputs) {
    Scratch scratch;
    const std::string in = scratch.path("in.pdf");
    write_text(in, text_pdf({"One", "Two"}));
    const std::string original = read_text(in);
    const ProgramRun missing =
        run_program({"edit", scratch.path("none.pdf"), "--out", scratch.path("o.pdf")});
    EXPECT_EQ(missing.err,
              "mirvel-cli: " + scratch.path("none.pdf") + ": No such file or directory\n");
    const std::string junk = scratch.path("junk.pdf");
    write_text(junk, "not a PDF at all");
    EXPECT_EQ(run_program({"edit", junk, "--out", scratch.path("o.pdf")})
                  .err.rfind("mirvel-cli: the file is not a readable PDF: ", 0),
              0u);

    // A folder the program may not write to: nothing appears there, and the
    // input (named as the output too) stays as it was.
    const std::filesystem::path locked = scratch.dir() / "locked";
    std::filesystem::create_directory(locked);
    const std::string inside = (locked / "in.pdf").string();
    write_text(inside, original);
    ASSERT_EQ(::chmod(scratch.dir().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(inside.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    const std::string target = (locked / "out.pdf").string();
    const ProgramRun denied =
        run_program_unprivileged({"edit", inside, "--delete", "1", "--out", target});
    EXPECT_EQ(denied.status, 1);
    EXPECT_EQ(denied.err, "mirvel-cli: " + target + ": Permission denied\n");
    const ProgramRun over_input =
        run_program_unprivileged({"edit", inside, "--delete", "1", "--out", inside});
    EXPECT_EQ(over_input.err, "mirvel-cli: " + inside + ": Permission denied\n");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(locked)) ++entries;
    EXPECT_EQ(entries, 1u);
    EXPECT_EQ(read_text(inside), original);
    ::chmod(locked.c_str(), 0755);
}

}  // namespace
}  // namespace cli::test

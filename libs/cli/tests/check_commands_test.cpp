// End-to-end tests of check-one and of check with its child processes.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "program_runner.h"

namespace cli::test {
namespace {

TEST(CheckOne, ReportsOneJsonLine) {
    Scratch scratch;
    const std::string pdf = scratch.path("ok.pdf");
    write_text(pdf, text_pdf({"One", "Two"}));
    for (auto edit : {false, true}) {
        std::vector<std::string> args = {"check-one", pdf};
        if (edit) args.push_back("--edit");
        const ProgramRun r = run_program(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
        EXPECT_EQ(
            r.out.rfind("{\"detail\":\"\",\"failed_pages\":0,\"file\":\"" + pdf + "\",\"ms\":", 0),
            0u)
            << r.out;
        const auto json = nlohmann::json::parse(r.out);
        EXPECT_EQ(json["status"], "ok");
        EXPECT_EQ(json["pages"], 2);
        EXPECT_EQ(json["warnings"], 0);
        EXPECT_EQ(json.size(), 7u);
    }
}

TEST(CheckOne, OpenErrorsAreResultsAndUsageErrorsAreFailures) {
    Scratch scratch;
    const std::string junk = scratch.path("junk.pdf");
    write_text(junk, "not a pdf at all");
    const ProgramRun r = run_program({"check-one", junk});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["status"], "open-error:the-file-is-not");
    EXPECT_EQ(json["detail"].get<std::string>().rfind("the file is not a readable PDF: ", 0), 0u);
    EXPECT_EQ(json["pages"], 0);

    const std::string plain = scratch.path("plain.pdf");
    const std::string locked = scratch.path("locked.pdf");
    write_text(plain, text_pdf({"x"}));
    if (run_tool("qpdf --encrypt user owner 256 -- " + shell_quote(plain) + " " +
                 shell_quote(locked))) {
        EXPECT_EQ(nlohmann::json::parse(run_program({"check-one", locked}).out)["status"],
                  "open-error:the-document-is-protected");
    }
    EXPECT_EQ(run_program({"check-one"}).err, "mirvel-cli: check-one: missing file\n");
    EXPECT_EQ(run_program({"check-one", plain, "--dpi", "abc"}).err, "mirvel-cli: bad --dpi\n");
    EXPECT_EQ(run_program({"check-one", plain, "--password", "x"}).err,
              "mirvel-cli: check-one: unknown option --password\n");
    const ProgramRun missing = run_program({"check-one", scratch.path("none.pdf")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
}

TEST(Check, ExpandsFoldersChecksEachFileInAChildAndWritesTheReport) {
    Scratch scratch;
    std::filesystem::create_directories(scratch.dir() / "docs" / "sub");
    write_text(scratch.path("a.pdf"), text_pdf({"A"}));
    write_text(scratch.path("docs/b.PDF"), text_pdf({"B"}));
    write_text(scratch.path("docs/c.txt"), "text");
    write_text(scratch.path("docs/.pdf"), "no extension");
    write_text(scratch.path("docs/sub/d.pdf"), "broken");
    std::filesystem::create_directory_symlink(scratch.dir() / "docs", scratch.dir() / "again");
    const std::string report = scratch.path("report.json");

    const ProgramRun r =
        run_program({"check", scratch.path("a.pdf"), scratch.path("docs"), scratch.path("again"),
                     scratch.path("gone.pdf"), "--json", report});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const auto results = nlohmann::json::parse(read_text(report));
    ASSERT_EQ(results.size(), 4u) << results.dump(2);
    EXPECT_EQ(results[0]["file"], scratch.path("a.pdf"));
    // The folder is searched once, under the name met first: the last argument
    // is taken first.
    EXPECT_EQ(results[1]["file"], scratch.path("again/b.PDF"));
    EXPECT_EQ(results[2]["file"], scratch.path("again/sub/d.pdf"));
    EXPECT_EQ(results[3]["file"], scratch.path("gone.pdf"));
    EXPECT_EQ(results[0]["status"], "ok");
    EXPECT_EQ(results[2]["status"], "open-error:the-file-is-not");
    EXPECT_EQ(results[3],
              nlohmann::json::parse(R"({"detail": "child exited with exit code: 1", "file": ")" +
                                    scratch.path("gone.pdf") + R"(", "status": "crash"})"));
    EXPECT_EQ(read_text(report).back(), ']');

    EXPECT_NE(r.err.find("[3/4] open-error:the-file-is-not   " + scratch.path("again/sub/d.pdf") +
                         "  the file is not"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("[4/4] crash                        " + scratch.path("gone.pdf") +
                         "  child exited with exit code: 1\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("[1/4]"), std::string::npos);
    EXPECT_NE(r.err.find("\n\nchecked 4 files: {\"crash\": 1, \"ok\": 2, \"open-error\": 1}\n"),
              std::string::npos)
        << r.err;
}

TEST(Check, RunLevelFailures) {
    Scratch scratch;
    write_text(scratch.path("notes.txt"), "x");
    write_text(scratch.path("a.pdf"), text_pdf({"A"}));
    EXPECT_EQ(run_program({"check"}).err, "mirvel-cli: check: no PDF files found\n");
    EXPECT_EQ(run_program({"check", scratch.path("notes.txt"), "--timeout", "x"}).err,
              "mirvel-cli: check: no PDF files found\n");
    EXPECT_EQ(run_program({"check", scratch.path("a.pdf"), "--timeout", "-1"}).err,
              "mirvel-cli: bad --timeout\n");

    const ProgramRun bad_dpi = run_program({"check", scratch.path("a.pdf"), "--dpi", "abc"});
    EXPECT_EQ(bad_dpi.status, 0);
    EXPECT_NE(bad_dpi.err.find("crash"), std::string::npos);

    const ProgramRun no_time = run_program(
        {"check", scratch.path("a.pdf"), "--timeout", "0", "--json", scratch.path("t.json")});
    EXPECT_EQ(no_time.status, 0);
    EXPECT_EQ(nlohmann::json::parse(read_text(scratch.path("t.json")))[0],
              nlohmann::json::parse(R"({"detail": "exceeded 0s", "file": ")" +
                                    scratch.path("a.pdf") + R"(", "status": "timeout"})"));

    // Limits too long for the clock's nanoseconds still mean "long", not "already over".
    for (const char* huge : {"10000000000", "18446744073709551615"}) {
        const ProgramRun long_time = run_program(
            {"check", scratch.path("a.pdf"), "--timeout", huge, "--json", scratch.path("h.json")});
        EXPECT_EQ(long_time.status, 0);
        EXPECT_EQ(nlohmann::json::parse(read_text(scratch.path("h.json")))[0]["status"], "ok")
            << huge;
    }

    const ProgramRun no_folder =
        run_program({"check", scratch.path("a.pdf"), "--json", scratch.path("no/such/r.json")});
    EXPECT_EQ(no_folder.status, 1);
    EXPECT_NE(
        no_folder.err.find("checked 1 files: {\"ok\": 1}\nmirvel-cli: No such file or directory\n"),
        std::string::npos)
        << no_folder.err;
}

TEST(Check, RootedPathsSortBeforeRelativeOnes) {
    Scratch scratch;
    write_text(scratch.path("a.pdf"), text_pdf({"A"}));
    write_text(scratch.path("b.pdf"), text_pdf({"B"}));
    // From the test's working folder the scratch folder is reached through "..".
    const std::string relative = std::filesystem::relative(scratch.path("a.pdf")).string();
    ASSERT_EQ(relative.rfind("..", 0), 0u) << relative;
    const ProgramRun r =
        run_program({"check", relative, scratch.path("b.pdf"), "--json", scratch.path("r.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto results = nlohmann::json::parse(read_text(scratch.path("r.json")));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0]["file"], scratch.path("b.pdf"));
    EXPECT_EQ(results[1]["file"], relative);
}

TEST(Check, RealFilesOfThePublicSuites) {
    const std::filesystem::path suite = std::filesystem::path(KV_TESTDATA_DIR) / "pdf20examples";
    if (!std::filesystem::is_directory(suite)) GTEST_SKIP() << "no test data";
    Scratch scratch;
    const ProgramRun r = run_program({"check", suite.string(), "--json", scratch.path("r.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto results = nlohmann::json::parse(read_text(scratch.path("r.json")));
    ASSERT_FALSE(results.empty());
    for (const auto& result : results) {
        EXPECT_EQ(result["status"], "ok") << result.dump();
    }
}

}  // namespace
}  // namespace cli::test

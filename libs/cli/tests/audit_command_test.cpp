// End-to-end tests of the audit subcommand: faux redactions in files made
// here, each finding's rectangle checked against what pdftotext reads there.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "peer_tools.h"

namespace cli::test {
namespace {

// The secret line: 24 pt Helvetica at (72, 700).
const std::string kSecretText = "BT /F1 24 Tf 72 700 Td (SECRET) Tj ET\n";
// A box over the secret line, and one over an empty part of the page.
const std::string kBoxOverText = "70 690 110 40 re f\n";
const std::string kBoxOverBlank = "70 300 110 40 re f\n";

struct PageSpec {
    std::string content;
    std::string resources;  // entries added to the page's resources
    std::string page;       // entries added to the page dictionary
    std::string objects;    // objects 6 and up
};

std::string one_page_pdf(const PageSpec& spec) {
    return kv::testsupport::build_pdf(
               "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
               "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
               "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font "
               "<< /F1 4 0 R >> " +
               spec.resources + " >> /Contents 5 0 R " + spec.page +
               " >> endobj\n"
               "4 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n"
               "5 0 obj << /Length {{length}} >> stream\n" +
               spec.content + "endstream endobj\n" + spec.objects +
               "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}")
        .text;
}

// What pdftotext reads inside a finding's rectangle (page counted from 1).
std::string text_in_rect(const std::string& path, const nlohmann::json& finding) {
    const auto& r = finding["rect"];
    const double page_height = 792;
    const int x = static_cast<int>(std::floor(r[0].get<double>()));
    const int y = static_cast<int>(std::floor(page_height - r[3].get<double>()));
    const int w = static_cast<int>(std::ceil(r[2].get<double>())) - x;
    const int h = static_cast<int>(std::ceil(page_height - r[1].get<double>())) - y;
    const std::string page = std::to_string(finding["page"].get<int>());
    std::string text = capture("pdftotext -f " + page + " -l " + page + " -x " + std::to_string(x) +
                               " -y " + std::to_string(y) + " -W " + std::to_string(w) + " -H " +
                               std::to_string(h) + " " + shell_quote(path) + " -");
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\f') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

struct AuditRun {
    ProgramRun run;
    nlohmann::json json;
};

AuditRun audit(const std::string& path, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"audit", path};
    args.insert(args.end(), extra.begin(), extra.end());
    AuditRun a{run_program(args), nullptr};
    if (!a.run.out.empty()) a.json = nlohmann::json::parse(a.run.out);
    return a;
}

TEST(Audit, BoxOverTextIsFoundAndTheSameBoxOverBlankSpaceIsNot) {
    Scratch scratch;
    const std::string covered = scratch.path("covered.pdf");
    write_text(covered, one_page_pdf({kSecretText + "0 g " + kBoxOverText, "", "", ""}));
    const AuditRun found = audit(covered);
    EXPECT_EQ(found.run.status, 1);
    EXPECT_EQ(found.run.err, "mirvel-cli: audit: 1 faux redaction(s) found\n");
    EXPECT_EQ(found.run.out,
              "{\"count\":1,\"file\":\"" + covered +
                  "\",\"findings\":[{\"covered_text\":\"SECRET\",\"kind\":\"covered-text\","
                  "\"page\":1,\"rect\":[70.0,690.0,180.0,730.0]}]}\n");
    EXPECT_EQ(text_in_rect(covered, found.json["findings"][0]), "SECRET");
    // The text is still there for anyone to copy.
    EXPECT_EQ(page_texts(covered), (std::vector<std::string>{"SECRET"}));

    // Findings fail the run also when the reader of the report has gone.
    const ProgramRun unread = run_with_closed_stdout({"audit", covered});
    EXPECT_EQ(unread.status, 1);
    EXPECT_EQ(unread.err, "mirvel-cli: audit: 1 faux redaction(s) found\n");

    const std::string blank = scratch.path("blank.pdf");
    write_text(blank, one_page_pdf({kSecretText + "0 g " + kBoxOverBlank, "", "", ""}));
    const AuditRun clean = audit(blank);
    EXPECT_EQ(clean.run.status, 0) << clean.run.err;
    EXPECT_EQ(clean.run.err, "");
    EXPECT_EQ(clean.run.out, "{\"count\":0,\"file\":\"" + blank + "\",\"findings\":[]}\n");
    const ProgramRun clean_unread = run_with_closed_stdout({"audit", blank});
    EXPECT_EQ(clean_unread.status, 0);
    EXPECT_EQ(clean_unread.err, "");
}

TEST(Audit, CoversOfEveryKind) {
    Scratch scratch;
    const std::string image =
        "6 0 obj << /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Length 1 >> stream\nA\nendstream endobj\n";
    const std::string soft_image =
        "6 0 obj << /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /SMask 7 0 R /Length 1 >> stream\nA\nendstream endobj\n"
        "7 0 obj << /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Length 1 >> stream\nB\nendstream endobj\n";
    const std::string form =
        "6 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Length {{length}} >> "
        "stream\n0 g " +
        kBoxOverText + "endstream endobj\n";
    const std::string separation =
        "6 0 obj [/Separation /Spot /DeviceCMYK 7 0 R] endobj\n"
        "7 0 obj << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 0 1] /N 1 >> endobj\n";
    const std::string square_appearance =
        "6 0 obj << /Type /Annot /Subtype /Square /Rect [70 690 180 730] /AP << /N 7 0 R >> >> "
        "endobj\n7 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 110 40] /Length {{length}} "
        ">> stream\n0 0 0 rg 0 0 110 40 re f\nendstream endobj\n";
    const std::string stamp =
        "6 0 obj << /Type /Annot /Subtype /Stamp /Rect [70 690 180 730] /AP << /N 7 0 R >> >> "
        "endobj\n7 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject "
        "<< /Im 8 0 R >> >> /Length {{length}} >> stream\n1 0 0 1 0 0 cm /Im Do\nendstream "
        "endobj\n8 0 obj << /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace "
        "/DeviceGray /BitsPerComponent 8 /Length 1 >> stream\nA\nendstream endobj\n";
    const std::string free_text =
        "6 0 obj << /Type /Annot /Subtype /FreeText /Rect [60 680 200 740] /DA (/Helv 12 Tf 1 g) "
        "/AP << /N 7 0 R >> >> endobj\n7 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 140 60] "
        "/Length {{length}} >> stream\n0.1 g 0 0 m 140 0 l 140 60 l 0 60 l h f\nendstream "
        "endobj\n";
    struct Case {
        const char* what;
        PageSpec spec;
        bool found;
    };
    const Case cases[] = {
        {"black box after the text", {kSecretText + "0 g " + kBoxOverText, "", "", ""}, true},
        {"black box before the text", {"0 g " + kBoxOverText + kSecretText, "", "", ""}, false},
        {"white box", {kSecretText + "1 g " + kBoxOverText, "", "", ""}, false},
        {"dark grey box", {kSecretText + "0.2 g " + kBoxOverText, "", "", ""}, true},
        {"black box through rg", {kSecretText + "0 0 0 rg " + kBoxOverText, "", "", ""}, true},
        {"black box through k", {kSecretText + "0 0 0 1 k " + kBoxOverText, "", "", ""}, true},
        {"half-transparent box",
         {kSecretText + "/Half gs 0 g " + kBoxOverText, "/ExtGState << /Half << /ca 0.5 >> >>", "",
          ""},
         false},
        {"black box blended by multiplying",
         {kSecretText + "/Mul gs 0 g " + kBoxOverText, "/ExtGState << /Mul << /BM /Multiply >> >>",
          "", ""},
         false},
        {"dark highlight over the text",
         {kSecretText, "", "/Annots [6 0 R]",
          "6 0 obj << /Type /Annot /Subtype /Highlight /Rect [70 690 180 730] /C [0 0 0.5] /AP "
          "<< /N 7 0 R >> >> endobj\n7 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 110 40] "
          "/Length {{length}} >> stream\n0 0 0.5 rg 0 0 110 40 re f\nendstream endobj\n"},
         false},
        {"box drawn as a closed polygon",
         {kSecretText + "0 g 70 690 m 180 690 l 180 730 l 70 730 l h f\n", "", "", ""},
         true},
        {"rotated quadrilateral",
         {kSecretText + "0 g 60 700 m 120 680 l 190 720 l 120 740 l h f\n", "", "", ""},
         false},
        {"box over a third of the line",
         {kSecretText + "0 g 70 690 30 40 re f\n", "", "", ""},
         false},
        {"black through cs and sc",
         {kSecretText + "/DeviceRGB cs 0 0 0 sc " + kBoxOverText, "", "", ""},
         true},
        {"white through cs and scn",
         {kSecretText + "/DeviceGray cs 1 scn " + kBoxOverText, "", "", ""},
         false},
        {"full tint of a spot colour",
         {kSecretText + "/Spot cs 1 scn " + kBoxOverText, "/ColorSpace << /Spot 6 0 R >>", "",
          separation},
         true},
        {"no tint of a spot colour",
         {kSecretText + "/Spot cs 0 scn " + kBoxOverText, "/ColorSpace << /Spot 6 0 R >>", "",
          separation},
         false},
        {"opaque image over the text",
         {kSecretText + "q 110 0 0 40 70 690 cm /Im Do Q\n", "/XObject << /Im 6 0 R >>", "", image},
         true},
        {"image with a soft mask",
         {kSecretText + "q 110 0 0 40 70 690 cm /Im Do Q\n", "/XObject << /Im 6 0 R >>", "",
          soft_image},
         false},
        {"inline image over the text",
         {kSecretText + "q 110 0 0 40 70 690 cm BI /W 1 /H 1 /CS /G /BPC 8 ID A EI Q\n", "", "",
          ""},
         true},
        {"box painted by a form XObject",
         {kSecretText + "/Fm Do\n", "/XObject << /Fm 6 0 R >>", "", form},
         true},
        {"form XObject painted before the text",
         {"/Fm Do\n" + kSecretText, "/XObject << /Fm 6 0 R >>", "", form},
         false},
        {"square annotation with a black appearance",
         {kSecretText, "", "/Annots [6 0 R]", square_appearance},
         true},
        {"hidden square annotation",
         {kSecretText, "", "/Annots [6 0 R]",
          "6 0 obj << /Type /Annot /Subtype /Square /F 2 /Rect [70 690 180 730] /IC [0 0 0] >> "
          "endobj\n"},
         false},
        {"square annotation filled black without an appearance",
         {kSecretText, "", "/Annots [6 0 R]",
          "6 0 obj << /Type /Annot /Subtype /Square /Rect [70 690 180 730] /IC [0 0 0] >> "
          "endobj\n"},
         true},
        {"square annotation filled white",
         {kSecretText, "", "/Annots [6 0 R]",
          "6 0 obj << /Type /Annot /Subtype /Square /Rect [70 690 180 730] /IC [1] >> endobj\n"},
         false},
        {"stamp showing a black picture", {kSecretText, "", "/Annots [6 0 R]", stamp}, true},
        {"free text box with a dark background",
         {kSecretText, "", "/Annots [6 0 R]", free_text},
         true},
    };
    const std::string path = scratch.path("case.pdf");
    for (const Case& c : cases) {
        write_text(path, one_page_pdf(c.spec));
        const AuditRun a = audit(path);
        ASSERT_FALSE(a.json.is_null()) << c.what << ": " << a.run.err;
        EXPECT_EQ(a.json["count"], c.found ? 1 : 0) << c.what << ": " << a.run.out;
        EXPECT_EQ(a.run.status, c.found ? 1 : 0) << c.what;
        if (!c.found || a.json["count"] != 1) continue;
        const auto& finding = a.json["findings"][0];
        EXPECT_EQ(finding["kind"], "covered-text") << c.what;
        EXPECT_EQ(finding["covered_text"], "SECRET") << c.what;
        EXPECT_EQ(text_in_rect(path, finding), "SECRET") << c.what;
    }
}

TEST(Audit, UnappliedMarksComeAfterCoveredTextOnTheirPage) {
    Scratch scratch;
    const std::string path = scratch.path("marks.pdf");
    const std::string content =
        kSecretText + "BT /F1 12 Tf 72 400 Td (Account 1234) Tj ET\n0 g " + kBoxOverText;
    const std::string marks =
        "6 0 obj << /Type /Annot /Subtype /Redact /Rect [200 420 60 390] >> endobj\n"
        "7 0 obj << /Type /Annot /Subtype /Redact /Rect [60 100 200 130] >> endobj\n";
    write_text(path, one_page_pdf({content, "", "/Annots [7 0 R 6 0 R]", marks}));
    const AuditRun a = audit(path);
    EXPECT_EQ(a.run.status, 1);
    EXPECT_EQ(a.run.err, "mirvel-cli: audit: 2 faux redaction(s) found\n");
    ASSERT_EQ(a.json["count"], 2) << a.run.out;
    EXPECT_EQ(a.json["findings"][0]["kind"], "covered-text");
    EXPECT_EQ(a.json["findings"][1]["kind"], "unapplied-mark");
    EXPECT_EQ(a.json["findings"][1]["covered_text"], "Account 1234");
    EXPECT_EQ(a.json["findings"][1]["rect"], nlohmann::json::parse("[60.0,390.0,200.0,420.0]"));
    for (const auto& finding : a.json["findings"])
        EXPECT_EQ(text_in_rect(path, finding), finding["covered_text"].get<std::string>());
}

TEST(Audit, FileWrittenByAnotherProducer) {
    Scratch scratch;
    const std::string page = scratch.path("page.txt");
    const std::string pdf = scratch.path("mutool.pdf");
    write_text(page,
               "%%MediaBox 0 0 612 792\n%%Font F1 Times-Roman\n"
               "BT /F1 14 Tf 1 0 0 1 100 600 Tm (Patient name: John Q. Public) Tj ET\n"
               "BT /F1 14 Tf 1 0 0 1 100 560 Tm (Diagnosis withheld) Tj ET\n"
               "q 2 0 0 2 0 0 cm 0 0 0 1 k 48 276 80 12 re f Q\n");
    if (!run_tool("mutool create -O compress -o " + shell_quote(pdf) + " " + shell_quote(page)))
        GTEST_SKIP() << "mutool is not available";
    const AuditRun a = audit(pdf);
    ASSERT_EQ(a.json["count"], 1) << a.run.out << a.run.err;
    EXPECT_EQ(a.json["findings"][0]["covered_text"], "Diagnosis withheld");
    EXPECT_EQ(a.json["findings"][0]["rect"], nlohmann::json::parse("[96.0,552.0,256.0,576.0]"));
    EXPECT_EQ(text_in_rect(pdf, a.json["findings"][0]), "Diagnosis withheld");
}

TEST(Audit, FindingsOnALaterPageCarryItsNumber) {
    Scratch scratch;
    const std::string plain = scratch.path("plain.pdf");
    const std::string covered = scratch.path("covered.pdf");
    const std::string joined = scratch.path("joined.pdf");
    write_text(plain, text_pdf({"One", "Two"}));
    write_text(covered, one_page_pdf({kSecretText + "0 g " + kBoxOverText, "", "", ""}));
    if (!run_tool("qpdf --empty --pages " + shell_quote(plain) + " " + shell_quote(covered) +
                  " -- " + shell_quote(joined)))
        GTEST_SKIP() << "qpdf is not available";
    const AuditRun a = audit(joined);
    ASSERT_EQ(a.json["count"], 1) << a.run.out << a.run.err;
    EXPECT_EQ(a.json["findings"][0]["page"], 3);
    EXPECT_EQ(text_in_rect(joined, a.json["findings"][0]), "SECRET");
}

TEST(Audit, RealFilesWithoutCoversAreClean) {
    const std::filesystem::path suite = std::filesystem::path(KV_TESTDATA_DIR) / "pdf20examples";
    if (!std::filesystem::exists(suite)) GTEST_SKIP() << "test data folder is absent";
    for (const char* name : {"Simple PDF 2.0 file.pdf", "PDF 2.0 UTF-8 string and annotation.pdf",
                             "PDF 2.0 via incremental save.pdf"}) {
        const AuditRun a = audit((suite / name).string());
        EXPECT_EQ(a.run.status, 0) << name << ": " << a.run.err;
        EXPECT_EQ(a.json["count"], 0) << name;
    }
}

TEST(Audit, FailuresPrintNothingOnStandardOutput) {
    Scratch scratch;
    const std::string bad_annots = scratch.path("annots.pdf");
    write_text(bad_annots, one_page_pdf({kSecretText, "", "/Annots << /A 1 >>", ""}));
    std::string nested = "0 g " + kBoxOverText;
    std::string forms;
    for (int level = 33; level >= 1; --level) {
        const int number = 5 + level;
        const std::string body = level == 33 ? nested : "/F" + std::to_string(level + 1) + " Do\n";
        const std::string resources = level == 33 ? ""
                                                  : "/Resources << /XObject << /F" +
                                                        std::to_string(level + 1) + " " +
                                                        std::to_string(number + 1) + " 0 R >> >> ";
        forms = std::to_string(number) +
                " 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 612 792] " + resources +
                "/Length {{length}} >> stream\n" + body + "endstream endobj\n" + forms;
    }
    const std::string deep = scratch.path("deep.pdf");
    write_text(deep,
               one_page_pdf({kSecretText + "/F1 Do\n", "/XObject << /F1 6 0 R >>", "", forms}));
    // One operation past the bound on the work of one page.
    std::string many;
    many.reserve(4'000'002);
    for (int i = 0; i < 2'000'001; ++i) many += "n\n";
    const std::string busy = scratch.path("busy.pdf");
    write_text(busy, one_page_pdf({many, "", "", ""}));
    const std::string plain = scratch.path("plain.pdf");
    const std::string locked = scratch.path("locked.pdf");
    write_text(plain, text_pdf({"Secret"}));
    const bool have_qpdf = run_tool("qpdf --encrypt user owner 256 -- " + shell_quote(plain) + " " +
                                    shell_quote(locked));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    std::vector<Case> cases = {
        {{"audit"}, "audit: missing file"},
        {{"audit", "--password", "x"}, "audit: missing file"},
        {{"audit", plain, "--json"}, "audit: unknown option --json"},
        {{"audit", scratch.path("none.pdf")},
         scratch.path("none.pdf") + ": No such file or directory"},
        {{"audit", bad_annots}, bad_annots + ": page has a malformed /Annots entry"},
        {{"audit", deep}, deep + ": form XObjects nest deeper than the audit follows"},
        {{"audit", busy}, busy + ": content walk exceeded the operator bound"},
    };
    if (have_qpdf) {
        cases.push_back(
            {{"audit", locked, "--password", "wrong"}, locked + ": the password is incorrect"});
        cases.push_back({{"audit", locked, "--password"}, ""});
    }
    for (const Case& c : cases) {
        const ProgramRun r = run_program(c.args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        if (c.message.empty()) {
            EXPECT_EQ(r.err.rfind("mirvel-cli: " + locked + ": ", 0), 0u) << r.err;
        } else {
            EXPECT_EQ(r.err, "mirvel-cli: " + c.message + "\n");
        }
    }
    if (have_qpdf) {
        const AuditRun opened = audit(locked, {"--password", "user", "ignored.pdf"});
        EXPECT_EQ(opened.run.status, 0) << opened.run.err;
        EXPECT_EQ(opened.json["file"], locked);
    }
    // Thirty-two levels are still followed.
    const std::string shallow = scratch.path("shallow.pdf");
    write_text(shallow,
               one_page_pdf({kSecretText + "/F2 Do\n", "/XObject << /F2 7 0 R >>", "", forms}));
    EXPECT_EQ(audit(shallow).json["count"], 1);
}

TEST(Audit, RelativePathShowsAsWritten) {
    Scratch scratch;
    const std::string pdf = scratch.path("clean.pdf");
    write_text(pdf, text_pdf({"Nothing hidden"}));
    const std::string relative =
        std::filesystem::relative(pdf, std::filesystem::current_path()).string();
    const AuditRun a = audit(relative);
    EXPECT_EQ(a.run.out, "{\"count\":0,\"file\":\"" + relative + "\",\"findings\":[]}\n");
}

}  // namespace
}  // namespace cli::test

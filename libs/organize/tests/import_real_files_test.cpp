// Page import, insertion, combining and merging on real files, checked with outside tools.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "fixtures.h"
#include "organize/combine.h"
#include "organize/dedup.h"
#include "organize/document_info.h"
#include "organize/extract_pages.h"
#include "organize/insert_pages.h"
#include "organize/outline_editor.h"
#include "organize/outline_headings.h"
#include "organize/outline_listing.h"
#include "organize/page_boxes_writer.h"
#include "organize/page_labels_writer.h"
#include "organize/page_xobject.h"
#include "organize/pages.h"

namespace {

using namespace kv;
using namespace kv::organize;
namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(KV_TESTDATA_DIR) / "verapdf-corpus";
// Tagged, two pages, two form fields, bookmarks.
const fs::path kTagged =
    kCorpus / "PDF_UA-1/7.18 Annotations/7.18.3 Tab order/7-18.3-t01-pass-a.pdf";
// One text field.
const fs::path kForm =
    kCorpus / "PDF_A-4e/6.6 Action/6.6.1 General/veraPDF test suite 6-6-1-t01-pass-a.pdf";
// One embedded file.
const fs::path kAttached =
    kCorpus / "PDF_A-3b/6.8 Embedded files/veraPDF test suite 6-8-t02-pass-d.pdf";
// Four pages, six bookmarks.
const fs::path kLong =
    kCorpus /
    "PDF_A-2b/6.1 File structure/6.1.13 Implementation limits/veraPDF test suite "
    "6-1-13-t09-fail-a.pdf";

std::string run(const std::string& command) {
    return testsupport::command_output(command);
}

std::string page_text(const fs::path& file, std::uint64_t page) {
    std::string text =
        run("pdftotext -layout -f " + std::to_string(page + 1) + " -l " + std::to_string(page + 1) +
            " " + testsupport::shell_quote(file.string()) + " - 2>/dev/null");
    const auto first = text.find_first_not_of(" \n\r\t\f");
    const auto last = text.find_last_not_of(" \n\r\t\f");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::uint64_t page_total(const fs::path& file) {
    return std::stoull("0" + run("qpdf --show-npages " + testsupport::shell_quote(file.string()) +
                                 " 2>/dev/null"));
}

// The full names of the form fields, one per line, as qpdf lists them.
std::vector<std::string> field_names(const fs::path& file) {
    const std::string out =
        run("qpdf --json --json-key=acroform " + testsupport::shell_quote(file.string()) +
            " | python3 -c \"import json,sys; [print(f['fullname']) for f in "
            "json.load(sys.stdin)['acroform']['fields']]\"");
    std::vector<std::string> names;
    std::string line;
    for (char c : out) {
        if (c == '\n') {
            names.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return names;
}

// The page (from 1) of every bookmark with a destination, as qpdf resolves it: "none" for
// a destination qpdf cannot place on a page.
std::vector<std::string> bookmark_pages(const fs::path& file) {
    const std::string out =
        run("qpdf --json --json-key=outlines " + testsupport::shell_quote(file.string()) +
            " | python3 -c \"import json,sys\n"
            "def walk(items):\n"
            "  for i in items:\n"
            "    if i['dest'] is not None: print(i['destpageposfrom1'])\n"
            "    walk(i['kids'])\n"
            "walk(json.load(sys.stdin)['outlines'])\"");
    std::vector<std::string> pages;
    std::string line;
    for (char c : out) {
        if (c == '\n') {
            pages.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return pages;
}

class ImportRealFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kTagged) || !fs::exists(kForm) || !fs::exists(kAttached) ||
            !fs::exists(kLong)) {
            GTEST_SKIP() << "the public test files are not in " << kCorpus;
        }
    }
    static cos::Document open(const fs::path& file) {
        auto doc = test::load_file(file);
        EXPECT_TRUE(doc) << file;
        return doc ? std::move(*doc) : cos::Document::create();
    }
};

// What a result must show: no qpdf warnings, the source pages' text in order, unique field
// names, and bookmarks on existing pages.
void expect_sound(const fs::path& result,
                  const std::vector<std::pair<fs::path, std::uint64_t>>& pages) {
    EXPECT_EQ(test::qpdf_problems(result), "");
    ASSERT_EQ(page_total(result), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(page_text(result, i), page_text(pages[i].first, pages[i].second))
            << "page " << i + 1 << " from " << pages[i].first.filename();
    }
    const auto names = field_names(result);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const std::string& page : bookmark_pages(result)) {
        ASSERT_NE(page, "None");
        EXPECT_GE(std::stoull(page), 1u);
        EXPECT_LE(std::stoull(page), pages.size());
    }
}

TEST_F(ImportRealFiles, CombiningSelectionsKeepsPagesFieldsBookmarksAndFiles) {
    auto tagged = open(kTagged);
    auto form = open(kForm);
    auto attached = open(kAttached);
    auto long_doc = open(kLong);
    auto form_again = open(kForm);
    auto combined = combine_selections(
        {
            {"Tagged", &tagged, 1, std::nullopt},
            {"Form", &form, 2, std::nullopt},
            {"Attached", &attached, 3, std::nullopt},
            {"Long", &long_doc, 4, std::vector<std::uint64_t>{3, 0}},
            {"Tagged again", &tagged, 1, std::vector<std::uint64_t>{1}},
            {"Form again", &form_again, 5, std::nullopt},
        },
        FieldRenaming::Rename);
    ASSERT_TRUE(combined) << combined.error().message();
    EXPECT_EQ(combined->field_renames,
              (std::vector<RenamedField>{{"Text Form Field", "Text Form Field-1"}}));
    const auto path = test::save_to(combined->document, "real-combine");
    expect_sound(path, {{kTagged, 0},
                        {kTagged, 1},
                        {kForm, 0},
                        {kAttached, 0},
                        {kLong, 3},
                        {kLong, 0},
                        {kTagged, 1},
                        {kForm, 0}});
    EXPECT_EQ(field_names(path).size(), 4u);
    // One bookmark per document, each on its first page.
    const OutlineListing top = list_outline_items(combined->document, 0, 0);
    ASSERT_EQ(top.items.size(), 5u);
    EXPECT_EQ(top.items[0].page, 0u);
    EXPECT_EQ(top.items[3].page, 4u);
    const std::string files =
        run("qpdf --list-attachments " + testsupport::shell_quote(path.string()));
    EXPECT_NE(files.find("MathML.xml"), std::string::npos) << files;
}

TEST_F(ImportRealFiles, CombiningThePdf20Examples) {
    const fs::path folder = fs::path(KV_TESTDATA_DIR) / "pdf20examples";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // pdf20-utf8-test.pdf is damaged beyond its cross-reference table: its image data went
        // through a text conversion, so any copy of it fails to decode.
        if (entry.path().extension() == ".pdf" &&
            entry.path().filename() != "pdf20-utf8-test.pdf") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    std::vector<cos::Document> documents;
    for (const fs::path& file : files) documents.push_back(open(file));
    std::vector<CombineInput> inputs;
    std::vector<std::pair<fs::path, std::uint64_t>> expected;
    for (std::size_t i = 0; i < files.size(); ++i) {
        inputs.push_back({files[i].stem().string(), &documents[i], i, std::nullopt});
        for (std::uint64_t p = 0; p < page_total(files[i]); ++p) expected.emplace_back(files[i], p);
    }
    auto combined = combine_selections(inputs, FieldRenaming::Rename);
    ASSERT_TRUE(combined) << combined.error().message();
    expect_sound(test::save_to(combined->document, "real-pdf20"), expected);
}

TEST_F(ImportRealFiles, InsertingRenamesFieldsAndSharesResources) {
    auto target = open(kLong);
    auto tagged = open(kTagged);
    auto first = import_pages_and_deduplicate(target, tagged, {0, 1}, 1, FieldRenaming::Rename);
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_TRUE(first->field_renames.empty());
    const std::size_t objects_before = target.object_numbers().size();
    auto second = import_pages_and_deduplicate(target, tagged, {0}, 99, FieldRenaming::Rename);
    ASSERT_TRUE(second) << second.error().message();
    EXPECT_EQ(second->field_renames.size(), 2u);
    // The second copy brings only what differs from the first: fonts and images merge.
    std::size_t live = 0;
    for (std::uint32_t n : target.object_numbers()) live += !target.get_object(n)->is_null();
    EXPECT_LT(live - objects_before, 40u);
    const auto path = test::save_to(target, "real-insert");
    expect_sound(
        path,
        {{kLong, 0}, {kTagged, 0}, {kTagged, 1}, {kLong, 1}, {kLong, 2}, {kLong, 3}, {kTagged, 0}});
    EXPECT_EQ(field_names(path).size(), 4u);
}

TEST_F(ImportRealFiles, ExtractingKeepsThePagesAndTheDescription) {
    auto source = open(kTagged);
    auto extracted = extract_pages(source, {1, 0, 1});
    ASSERT_TRUE(extracted) << extracted.error().message();
    const auto path = test::save_to(*extracted, "real-extract");
    expect_sound(path, {{kTagged, 1}, {kTagged, 0}, {kTagged, 1}});
    EXPECT_EQ(info_string(*extracted, "Title"), info_string(source, "Title"));
    EXPECT_EQ(info_string(*extracted, "Producer"), std::nullopt);
    const cos::Dictionary& catalog =
        *extracted->get_object(extracted->trailer_root()->number)->dict_of();
    EXPECT_FALSE(catalog.contains_key("Outlines") || catalog.contains_key("Names"));

    auto missing = extract_pages(source, {2});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "page 3 does not exist");
}

TEST_F(ImportRealFiles, EditingBookmarksLabelsBoxesAndPlacingAPage) {
    auto doc = open(kTagged);
    ASSERT_TRUE(add_bookmark(doc, {}, 0, "Start", 0));
    ASSERT_TRUE(add_bookmark(doc, {0}, 0, "Inner", 1));
    ASSERT_TRUE(move_bookmark(doc, {0, 0}, {}, 99));
    ASSERT_TRUE(delete_bookmark(doc, {1}));
    ASSERT_TRUE(set_bookmark_destination(doc, {0}, 1));
    ASSERT_TRUE(outline_from_headings(doc, "Untitled",
                                      {{"H1", 0, std::nullopt, 1}, {"H2", 1, std::nullopt, 2}}));
    ASSERT_TRUE(set_page_labels(doc, 0, 0, LabelStyle::LowerRoman, "", 1));
    ASSERT_TRUE(set_page_boxes(doc, {0, 1}, PageBox::Crop, BoxMargins{0, 0, 0, 0}));
    ASSERT_TRUE(set_page_boxes(doc, {1}, PageBox::Trim, BoxMargins{5, 5, 5, 5}));

    // Draw the first page, half size, on the last page.
    auto other = open(kTagged);
    auto placed = page_to_form_xobject(doc, other, 0);
    ASSERT_TRUE(placed) << placed.error().message();
    auto pages = collect_pages(doc);
    ASSERT_TRUE(pages);
    const cos::ObjectId last = pages->back().id;
    cos::Object page = *doc.get_object(last.number);
    cos::Dictionary& dict = *page.as_dictionary_mut();
    cos::Dictionary resources =
        doc.resolve_dict(*dict.get("Resources")).value_or(cos::Dictionary());
    cos::Dictionary xobjects =
        resources.get("XObject")
            ? doc.resolve_dict(*resources.get("XObject")).value_or(cos::Dictionary())
            : cos::Dictionary();
    xobjects.set("KvPlaced", cos::Object::reference(placed->id));
    resources.set("XObject", cos::Object::dictionary(std::move(xobjects)));
    dict.set("Resources", cos::Object::dictionary(std::move(resources)));
    const std::string draw = "q 0.5 0 0 0.5 0 0 cm /KvPlaced Do Q";
    const cos::ObjectId drawing = doc.add_object(cos::Object::stream(
        cos::Stream::make(cos::Dictionary(), cos::Bytes(draw.begin(), draw.end()))));
    cos::Array contents;
    if (const cos::Object* old = dict.get("Contents")) contents.push_back(*old);
    contents.push_back(cos::Object::reference(drawing));
    dict.set("Contents", cos::Object::array(std::move(contents)));
    doc.set_object(last.number, last.generation, std::move(page));

    const auto path = test::save_to(doc, "real-edits");
    EXPECT_EQ(test::qpdf_problems(path), "");
    ASSERT_EQ(page_total(path), 2u);
    EXPECT_EQ(page_text(path, 0), page_text(kTagged, 0));
    EXPECT_NE(page_text(path, 1).find("Welcome to Dual lab"), std::string::npos);
    EXPECT_NE(page_text(path, 1).find("Sign Up"), std::string::npos) << page_text(path, 1);
    const auto bookmarks = bookmark_pages(path);
    // Start, the two headings and Inner, beside the file's own but the deleted one.
    EXPECT_EQ(bookmarks.size(), 4 + bookmark_pages(kTagged).size() - 1);
    for (const std::string& p : bookmarks) EXPECT_NE(p, "None");
    const std::string labels =
        run("qpdf --json --json-key=pagelabels " + testsupport::shell_quote(path.string()) +
            " | python3 -c \"import json,sys; [print(l['index'], l['label'].get('/S'), "
            "l['label'].get('/St')) for l in json.load(sys.stdin)['pagelabels']]\"");
    EXPECT_EQ(labels, "0 /r 1\n1 /D 2\n");
    EXPECT_EQ(run("mutool draw -q -o /dev/null " + testsupport::shell_quote(path.string()) +
                  " 2>&1 | grep -i error"),
              "");
}

TEST_F(ImportRealFiles, MergingIdenticalObjectsLeavesTheRenderingAlone) {
    auto tagged = open(kTagged);
    auto doc = cos::Document::create();
    ASSERT_TRUE(import_pages(doc, tagged, {0, 1}, 0, FieldRenaming::Skip));
    ASSERT_TRUE(import_pages(doc, tagged, {1, 0}, 2, FieldRenaming::Skip));
    const auto before = test::save_to(doc, "real-dedup-before");
    EXPECT_GT(deduplicate_objects(doc, all_object_ids(doc), ExistingObjects::Ignore), 0u);
    const auto after = test::save_to(doc, "real-dedup-after");
    EXPECT_EQ(test::qpdf_problems(after), "");
    EXPECT_LT(fs::file_size(after), fs::file_size(before));
    const auto render = [](const fs::path& file) {
        const auto out = file.parent_path() / "page%d.pnm";
        run("mutool draw -q -r 36 -o " + testsupport::shell_quote(out.string()) + " " +
            testsupport::shell_quote(file.string()) + " 2>/dev/null");
        std::vector<std::string> pages;
        for (int i = 1; i <= 4; ++i) {
            pages.push_back(
                testsupport::read_file(file.parent_path() / ("page" + std::to_string(i) + ".pnm")));
        }
        return pages;
    };
    const auto a = render(before);
    const auto b = render(after);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_FALSE(a[i].empty()) << "page " << i + 1;
        EXPECT_TRUE(a[i] == b[i]) << "page " << i + 1 << " renders differently";
    }
}

}  // namespace

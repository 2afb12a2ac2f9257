// The page dialogs' work on a real document: extracting and splitting into a
// folder chosen through the (answered) picker, the names they write, and the
// replacement of pages by pages of another file.

#include "desktop-ui/dialogs/page_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/app/status.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/commands/document_service.h"
#include "desktop-ui/dialogs/dialog_host.h"
#include "desktop-ui/dialogs/page_choices.h"
#include "organize/page_labels.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"

namespace desktop_ui::dialogs {
namespace {

namespace fs = std::filesystem;

kv::engine::SharedBytes pdf_bytes(std::uint64_t pages) {
    std::string kids, objects;
    for (std::uint64_t i = 0; i < pages; ++i) {
        const std::uint64_t id = 3 + i;
        kids += std::to_string(id) + " 0 R ";
        objects += std::to_string(id) + " 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                   std::to_string(200 + 10 * i) + " 300] >> endobj\n";
    }
    const auto pdf = kv::testsupport::build_pdf(
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages "
        "/Kids [" +
        kids + "] /Count " + std::to_string(pages) + " >> endobj\n" + objects +
        "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}");
    return std::make_shared<const std::vector<std::uint8_t>>(pdf.text.begin(), pdf.text.end());
}

std::uint64_t pages_in(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto count = kv::engine::page_count_of_bytes(file.filename().string(), bytes);
    return count ? *count : 0;
}

struct PageJobs : ::testing::Test {
    AppState state;
    fs::path folder = kv::testsupport::fresh_temp_dir("kv-page-jobs");

    void SetUp() override {
        const kv::engine::DocumentSession settings;
        auto loaded =
            kv::engine::load_open_document(kv::engine::make_load_context(settings), "three.pdf",
                                           std::nullopt, pdf_bytes(3), std::nullopt);
        ASSERT_TRUE(loaded);
        adopt_session_document(state, 1, std::move(*loaded));
        view::DocView tab;
        tab.doc_id = 1;
        tab.page_count = 3;
        state.tabs.push_back(std::move(tab));
        state.active_tab = 0;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Answers the folder picker and runs what it hands back.
    void confirm(DialogKind kind, auto&& request) {
        state.commands.preset_picker_paths = std::vector<std::string>{folder.string()};
        DialogRequests r = empty_requests({kind, 0});
        request(r);
        r.close = true;
        finish_dialog_frame(state, {kind, 0}, r, {});
        for (auto& outcome : state.picker_outcomes->take_all()) {
            state.file_dialog_open->store(false);
            outcome.completion(state, outcome.paths);
        }
    }
    std::uint64_t page_count() { return active_session_document(state)->inspection.pages.size(); }
};

TEST(PageJobNames, TypedNamesStayInsideTheFolder) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"report", "report"},   {"  report.PDF ", "report"}, {"../outside", std::nullopt},
        {"a/b", std::nullopt},  {"..", std::nullopt},        {"", std::nullopt},
        {".pdf", std::nullopt}, {"notes.txt", "notes.txt"},
    };
    for (const auto& [typed, stem] : cases) EXPECT_EQ(safe_file_stem(typed), stem) << typed;
}

TEST_F(PageJobs, ExtractWritesTheSelectionAndDeletesItWhenAsked) {
    open_dialog(state, DialogKind::Extract);
    EXPECT_EQ(state.dialog_states.extract.file_name, "three");
    state.tabs[0].selected_pages = {0, 2};
    EXPECT_EQ(pages_to_extract(state), (std::vector<std::uint64_t>{0, 2}));
    state.dialog_states.extract.delete_after = true;
    confirm(DialogKind::Extract, [](DialogRequests& r) { r.extract_confirmed = true; });
    ASSERT_TRUE(fs::exists(folder / "three.pdf")) << state.status.value_or("");
    EXPECT_EQ(pages_in(folder / "three.pdf"), 2u);
    EXPECT_EQ(state.status.value_or(""), "Extracted 2 pages");
    EXPECT_EQ(page_count(), 1u);

    // Separate files, and an existing name is never overwritten.
    state.tabs[0].selected_pages.clear();
    state.dialog_states.extract.delete_after = false;
    confirm(DialogKind::Extract, [](DialogRequests& r) { r.extract_confirmed = true; });
    EXPECT_EQ(pages_in(folder / "three (2).pdf"), 1u);
    EXPECT_EQ(pages_in(folder / "three.pdf"), 2u);
    state.dialog_states.extract.separate_files = true;
    confirm(DialogKind::Extract, [](DialogRequests& r) { r.extract_confirmed = true; });
    EXPECT_EQ(pages_in(folder / "three-1.pdf"), 1u);
    EXPECT_EQ(state.status.value_or(""), "Extracted 1 page");

    // A name that would leave the folder writes nothing.
    state.dialog_states.extract.file_name = "../escape";
    const auto before = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    confirm(DialogKind::Extract, [](DialogRequests& r) { r.extract_confirmed = true; });
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), before);
    EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.pdf"));
}

TEST_F(PageJobs, SplitWritesOneFilePerPart) {
    confirm(DialogKind::Split,
            [](DialogRequests& r) { r.split_request = SplitPlan{SplitStartPages{{2}}}; });
    EXPECT_EQ(pages_in(folder / "three-1.pdf"), 2u) << state.status.value_or("");
    EXPECT_EQ(pages_in(folder / "three-2.pdf"), 1u);
    EXPECT_EQ(state.status.value_or(""), "Split into 2 files");
    confirm(DialogKind::Split,
            [](DialogRequests& r) { r.split_request = SplitPlan{SplitEveryN{1}}; });
    EXPECT_EQ(pages_in(folder / "three-3.pdf"), 1u);
    EXPECT_EQ(pages_in(folder / "three-1 (2).pdf"), 1u);
    EXPECT_EQ(page_count(), 3u);  // the document itself is unchanged
}

TEST_F(PageJobs, ReplaceTakesTheChosenRunOrNothingAfterAChange) {
    ASSERT_TRUE(open_replace_pages(state, 1, "two.pdf", "/x/two.pdf", pdf_bytes(2)));
    EXPECT_EQ(state.dialog, DialogKind::ReplacePages);
    ASSERT_TRUE(state.dialog_states.replace_pages);
    EXPECT_EQ(state.dialog_states.replace_pages->replacement_pages, 2u);
    state.dialog_states.replace_pages->first = 2;
    state.dialog_states.replace_pages->last = 3;
    DialogRequests r = empty_requests({DialogKind::ReplacePages, 0});
    r.apply_replace_pages = r.close = true;
    finish_dialog_frame(state, {DialogKind::ReplacePages, 0}, r, {});
    const auto* doc = active_session_document(state);
    ASSERT_EQ(doc->undo.size(), 1u) << state.status.value_or("");
    EXPECT_EQ(page_count(), 3u);
    EXPECT_FALSE(state.dialog_states.replace_pages);

    // Not a PDF: the dialog does not open.
    const auto junk = std::make_shared<const std::vector<std::uint8_t>>(4, 'x');
    EXPECT_FALSE(open_replace_pages(state, 1, "junk.pdf", "/x/junk.pdf", junk));

    // The document changed while the file was chosen: nothing is replaced.
    ASSERT_TRUE(open_replace_pages(state, 1, "two.pdf", "/x/two.pdf", pdf_bytes(2)));
    state.documents.front().change_generation += 1;
    r = empty_requests({DialogKind::ReplacePages, 0});
    r.apply_replace_pages = r.close = true;
    finish_dialog_frame(state, {DialogKind::ReplacePages, 0}, r, {});
    EXPECT_EQ(active_session_document(state)->undo.size(), 1u);
    EXPECT_EQ(state.status.value_or(""),
              "The document changed while you were choosing a file, so nothing was changed.");
}

TEST_F(PageJobs, ReplacementFileIsReadWhenPickedNotWhenTheFrameTakesIt) {
    const fs::path two = folder / "two.pdf";
    {
        std::ofstream out(two, std::ios::binary);
        out.write(reinterpret_cast<const char*>(pdf_bytes(2)->data()),
                  static_cast<std::streamsize>(pdf_bytes(2)->size()));
    }
    // Picks `path`, lets `meanwhile` run before the frame takes the answer,
    // then hands the answer over as the frame does.
    auto pick = [&](const fs::path& path, auto&& meanwhile) {
        state.commands.preset_picker_paths = std::vector<std::string>{path.string()};
        choose_replacement_file(state);
        auto outcomes = state.picker_outcomes->take_all();
        meanwhile();
        for (auto& outcome : outcomes) {
            state.file_dialog_open->store(false);
            ASSERT_TRUE(outcome.completion);
            outcome.completion(state, outcome.paths);
        }
    };
    // The bytes were taken on the picker thread: the file going away before
    // the frame runs the answer changes nothing.
    pick(two, [&] { fs::remove(two); });
    ASSERT_EQ(state.dialog, DialogKind::ReplacePages) << state.status.value_or("");
    ASSERT_TRUE(state.dialog_states.replace_pages);
    EXPECT_EQ(state.dialog_states.replace_pages->replacement_pages, 2u);
    EXPECT_EQ(state.dialog_states.replace_pages->replacement_path, two.string());
    ASSERT_TRUE(state.dialog_states.replace_pages->replacement_bytes);
    EXPECT_EQ(*state.dialog_states.replace_pages->replacement_bytes, *pdf_bytes(2));

    // A file that can't be read opens nothing and says which one.
    state.dialog.reset();
    state.dialog_states.replace_pages.reset();
    pick(folder / "gone.pdf", [] {});
    EXPECT_FALSE(state.dialog);
    EXPECT_EQ(state.status.value_or("").rfind("Couldn't use gone.pdf: ", 0), 0u)
        << state.status.value_or("");
}

TEST_F(PageJobs, NumberPagesLabelsTheRunAndKeepsTheRest) {
    open_dialog(state, DialogKind::NumberPages);
    auto& s = state.dialog_states.number_pages;
    s.first_page = 1;
    s.last_page = 2;
    s.label_style = LabelStyle::LowerRoman;
    s.prefix = "P-";
    s.start_number = 4;
    DialogRequests r = empty_requests({DialogKind::NumberPages, 0});
    r.page_labels_edit = page_labels_edit(s);
    r.apply_page_labels = r.close = true;
    finish_dialog_frame(state, {DialogKind::NumberPages, 0}, r, {});
    const auto* doc = active_session_document(state);
    ASSERT_EQ(doc->undo.size(), 1u) << state.status.value_or("");
    auto ranges = kv::organize::read_page_labels(*doc->document);
    ASSERT_TRUE(ranges);
    std::sort(ranges->begin(), ranges->end(),
              [](const auto& a, const auto& b) { return a.start < b.start; });
    ASSERT_EQ(ranges->size(), 2u);
    EXPECT_EQ((*ranges)[0].style, kv::organize::LabelStyle::LowerRoman);
    EXPECT_EQ((*ranges)[0].prefix, "P-");
    EXPECT_EQ((*ranges)[0].first, 4u);
    // The third page goes on as it was numbered before: decimal 3.
    EXPECT_EQ((*ranges)[1].start, 2u);
    EXPECT_EQ((*ranges)[1].style, kv::organize::LabelStyle::Decimal);
    EXPECT_EQ((*ranges)[1].first, 3u);
}

TEST_F(PageJobs, ChosenPicturesOpenTheImageDialog) {
    const fs::path picture = folder / "scan.png";
    std::ofstream(picture) << "not really a picture";
    state.commands.preset_picker_paths = std::vector<std::string>{picture.string()};
    auto documents = engine_document_service(state);
    ASSERT_TRUE(run_command(state, *documents, "create.images"));
    for (auto& outcome : state.picker_outcomes->take_all()) {
        state.file_dialog_open->store(false);
        outcome.completion(state, outcome.paths);
    }
    EXPECT_EQ(state.create_images_paths, std::vector<std::string>{picture.string()});
    take_chosen_images(state);
    EXPECT_EQ(state.dialog, DialogKind::CreateImages);
    ASSERT_TRUE(state.dialog_states.create_images.images);
    EXPECT_EQ(state.dialog_states.create_images.images->front().name, "scan.png");
    EXPECT_TRUE(state.create_images_paths.empty());

    state.dialog.reset();
    state.create_images_paths = {(folder / "missing.png").string()};
    take_chosen_images(state);
    EXPECT_FALSE(state.dialog);
}

// A 24-bit BMP of one grey colour, bottom-up rows padded to four bytes.
std::string grey_bmp(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t row = (width * 3 + 3) / 4 * 4;
    const std::uint32_t size = 54 + row * height;
    std::string out;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    };
    out += "BM";
    put(size, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(row * height, 4);
    put(2835, 4);  // 72 dots per inch, in dots per metre
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    out.append(static_cast<std::size_t>(row) * height, '\x80');
    return out;
}

// The pictures chosen through the (answered) picker, confirmed in the dialog.
void choose_and_create(AppState& state, const std::vector<std::string>& paths, ImageDpiMode mode,
                       double custom_dpi) {
    state.commands.preset_picker_paths = paths;
    auto documents = engine_document_service(state);
    ASSERT_TRUE(run_command(state, *documents, "create.images"));
    for (auto& outcome : state.picker_outcomes->take_all()) {
        state.file_dialog_open->store(false);
        outcome.completion(state, outcome.paths);
    }
    take_chosen_images(state);
    ASSERT_EQ(state.dialog, DialogKind::CreateImages);
    state.dialog_states.create_images.dpi_mode = mode;
    state.dialog_states.create_images.custom_dpi = custom_dpi;
    DialogRequests requests;
    requests.create_images = true;
    requests.close = true;
    finish_dialog_frame(state, OpenDialog{DialogKind::CreateImages, 0}, requests, {});
    EXPECT_FALSE(state.dialog);
    EXPECT_FALSE(state.dialog_states.create_images.images);
}

TEST_F(PageJobs, CreateMakesOneUnsavedTabWithAPagePerPicture) {
    const fs::path wide = folder / "wide.bmp";
    const fs::path tall = folder / "tall.bmp";
    std::ofstream(wide, std::ios::binary) << grey_bmp(144, 72);
    std::ofstream(tall, std::ios::binary) << grey_bmp(36, 108);
    choose_and_create(state, {wide.string(), tall.string()}, ImageDpiMode::Custom, 144.0);

    ASSERT_EQ(state.tabs.size(), 2u) << state.status.value_or("");
    ASSERT_EQ(state.active_tab, std::optional<std::size_t>(1));
    EXPECT_EQ(state.tabs[1].page_count, 2u);
    const auto& made = state.documents.back().doc;
    EXPECT_EQ(made.name, "wide.pdf");
    EXPECT_FALSE(made.path);
    EXPECT_TRUE(made.modified);
    ASSERT_TRUE(made.document);
    auto count = kv::engine::page_count_of_bytes(made.name, made.bytes);
    ASSERT_TRUE(count);
    EXPECT_EQ(*count, 2u);
    // At 144 DPI every pixel is half a point.
    const auto& doc = *made.document;
    const auto catalog = doc.resolve_dict(*doc.trailer().get("Root"));
    ASSERT_TRUE(catalog);
    const auto pages = doc.resolve_dict(*catalog->get("Pages"));
    ASSERT_TRUE(pages);
    std::vector<std::pair<double, double>> sizes;
    for (const auto& kid : *pages->get("Kids")->as_array()) {
        const auto page = doc.resolve_dict(kid);
        ASSERT_TRUE(page);
        const auto& box = *page->get("MediaBox")->as_array();
        sizes.emplace_back(box[2].as_number().value_or(-1), box[3].as_number().value_or(-1));
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<double, double>>{{72, 36}, {18, 54}}));
}

TEST_F(PageJobs, CreateReportsTheFirstBadPictureAndOpensNothing) {
    const fs::path good = folder / "good.bmp";
    const fs::path bad = folder / "notes.png";
    std::ofstream(good, std::ios::binary) << grey_bmp(4, 4);
    std::ofstream(bad) << "plain words";
    choose_and_create(state, {good.string(), bad.string()}, ImageDpiMode::Embedded, 300.0);
    EXPECT_EQ(state.tabs.size(), 1u);
    EXPECT_EQ(state.status.value_or(""),
              "Couldn't create a PDF: notes.png: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP "
              "image");
}

}  // namespace
}  // namespace desktop_ui::dialogs

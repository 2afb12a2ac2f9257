#include "engine/edit_organize.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/edit_executor.h"
#include "engine_fixture.h"
#include "organize/document_info.h"
#include "organize/outline_walker.h"
#include "organize/page_labels.h"
#include "organize/pages.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"

namespace kv::engine {
namespace {

cos::Document loaded() {
    auto document = cos::Document::load(test::three_pages(), std::nullopt, kSessionDecodeLimit);
    EXPECT_TRUE(document);
    return document ? std::move(*document) : cos::Document();
}

tl::expected<void, EngineError> run(cos::Document& document, const DocumentEdit& edit) {
    EditContext context;
    return execute_document_edit(document, edit, context);
}

TEST(OrganizeEdits, PagesFromAnotherFile) {
    cos::Document document = loaded();
    DocumentEdit insert;
    insert.kind = EditKind::InsertPagesFrom;
    insert.name = "other.pdf";
    insert.other_bytes = test::three_pages();
    insert.target = 1;
    ASSERT_TRUE(run(document, insert));
    EXPECT_EQ(organize::page_count(document).value(), 6u);

    DocumentEdit replace = insert;
    replace.kind = EditKind::ReplacePages;
    replace.pages = {0};
    replace.other_pages = std::vector<std::uint64_t>{1, 2};
    EXPECT_EQ(run(document, replace).error().message(), "2 pages can't replace 1");
    replace.other_bytes = std::make_shared<const std::vector<std::uint8_t>>(4, 'x');
    const auto refused = run(document, replace);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), EngineError::Kind::CouldNotUse);
}

TEST(OrganizeEdits, EncryptedOtherFileOpensWithItsPassword) {
    const auto dir = testsupport::fresh_temp_dir("organize-other-password");
    const auto plain = dir / "plain.pdf";
    const auto locked = dir / "locked.pdf";
    {
        const SharedBytes bytes = test::three_pages();
        std::ofstream out(plain, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()),
                  static_cast<std::streamsize>(bytes->size()));
    }
    ASSERT_EQ(testsupport::run_command("qpdf --encrypt secret boss 256 -- " +
                                       testsupport::shell_quote(plain.string()) + " " +
                                       testsupport::shell_quote(locked.string()))
                  .exit_status,
              0);
    const struct {
        std::optional<std::string> password;
        bool inserted;
    } cases[] = {{std::nullopt, false}, {"wrong", false}, {"secret", true}, {"boss", true}};
    for (const auto& c : cases) {
        cos::Document document = loaded();
        DocumentEdit insert;
        insert.kind = EditKind::InsertPagesFrom;
        insert.name = "locked.pdf";
        insert.other_bytes = testsupport::read_file_bytes(locked);
        insert.other_pages = std::vector<std::uint64_t>{2};
        insert.other_password = c.password;
        const auto done = run(document, insert);
        EXPECT_EQ(done.has_value(), c.inserted) << c.password.value_or("(none)");
        EXPECT_EQ(organize::page_count(document).value(), c.inserted ? 4u : 3u);
        if (!done) {
            EXPECT_EQ(done.error().kind(), EngineError::Kind::CouldNotUse);
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(OrganizeEdits, ReplacementNamedByItsPath) {
    cos::Document document = loaded();
    const auto dir = testsupport::fresh_temp_dir("organize-replace-path");
    const auto path = dir / "other.pdf";
    {
        const SharedBytes bytes = test::three_pages();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()),
                  static_cast<std::streamsize>(bytes->size()));
    }
    DocumentEdit replace;
    replace.kind = EditKind::ReplacePages;
    replace.name = path.string();
    replace.pages = {0, 1};
    replace.target = 1;
    const auto done = run(document, replace);
    ASSERT_TRUE(done) << done.error().message();
    EXPECT_EQ(organize::page_count(document).value(), 3u);
    replace.name = (dir / "missing.pdf").string();
    EXPECT_EQ(run(document, replace).error().kind(), EngineError::Kind::CouldNotUse);
    std::filesystem::remove_all(dir);
}

TEST(OrganizeEdits, RefusalsAndProperties) {
    cos::Document document = loaded();
    DocumentEdit rotate;
    rotate.kind = EditKind::RotatePages;
    rotate.pages = {0};
    rotate.degrees = 45;
    EXPECT_EQ(run(document, rotate).error().message(), "rotation must be a multiple of 90 degrees");

    DocumentEdit view;
    view.kind = EditKind::SetInitialView;
    view.initial_view.layout = organize::OpeningLayout::TwoUp;
    ASSERT_TRUE(run(document, view));
    EXPECT_EQ(organize::read_viewer_preferences(document).layout, organize::OpeningLayout::TwoUp);

    DocumentEdit bookmark;
    bookmark.kind = EditKind::AddBookmark;
    bookmark.name = "Start";
    bookmark.pages = {2};
    ASSERT_TRUE(run(document, bookmark));
    bookmark.name = "";
    const auto empty = run(document, bookmark);
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().kind(), EngineError::Kind::Outline);
    EXPECT_EQ(empty.error().message(), "the title must not be empty");
    auto walker = organize::OutlineWalker::over_document(document, 8);
    EXPECT_TRUE(organize::next_outline_item(walker));
    EXPECT_FALSE(organize::next_outline_item(walker));
}

TEST(OrganizeEdits, LabelsAndBoxes) {
    cos::Document document = loaded();
    DocumentEdit labels;
    labels.kind = EditKind::NumberPages;
    labels.pages = {1, 2};
    labels.label_style = organize::LabelStyle::LowerRoman;
    labels.label_prefix = "A-";
    ASSERT_TRUE(run(document, labels));
    const auto ranges = organize::read_page_labels(document).value();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[1], (organize::LabelRange{"A-", 1, 1, organize::LabelStyle::LowerRoman}));

    DocumentEdit box;
    box.kind = EditKind::SetPageBoxes;
    box.pages = {0};
    box.box = PageBoxKind::Crop;
    box.rect = {10, 10, 100, 100};
    ASSERT_TRUE(run(document, box));
    box.pages = {7};
    EXPECT_EQ(run(document, box).error().message(), "page 8 does not exist");
}

}  // namespace
}  // namespace kv::engine

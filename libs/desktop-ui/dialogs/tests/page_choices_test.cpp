// The page dialogs' rules: split plans and counts, labels and the numbering
// preview, page-box margins and targets, the replace clamps, the extract name
// and the rotation choices.

#include "desktop-ui/dialogs/page_choices.h"

#include <gtest/gtest.h>

#include <limits>

namespace desktop_ui::dialogs {
namespace {

TEST(SplitPlans, CountsPlansAndFallbacks) {
    SplitDialogState s;
    auto one = split_summary(s, 1, {}, {});
    EXPECT_EQ(one.files, 1u);
    EXPECT_EQ(one.text, "Creates 1 file from {n} pages.");
    EXPECT_FALSE(one.plan.has_value());

    auto ten = split_summary(s, 10, {}, {});
    EXPECT_EQ(ten.files, 10u);
    EXPECT_EQ(ten.text, "Creates {f} files from {n} pages.");
    ASSERT_TRUE(ten.plan.has_value());
    EXPECT_EQ(std::get<SplitEveryN>(ten.plan->form).pages, 1u);

    s.split_mode = SplitMode::Selection;
    split_summary(s, 10, {}, {});
    EXPECT_EQ(s.split_mode, SplitMode::PageCount);  // nothing selected any more

    s.split_mode = SplitMode::Selection;
    auto sel = split_summary(s, 10, {0, 4, 7}, {});
    EXPECT_EQ(sel.files, 3u);  // page 0 starts the first file anyway

    s.split_mode = SplitMode::Bookmarks;
    auto none = split_summary(s, 10, {}, {});
    EXPECT_FALSE(none.plan.has_value());
    auto marks = split_summary(s, 10, {}, {0, 5});
    EXPECT_EQ(marks.files, 2u);
    EXPECT_TRUE(std::holds_alternative<SplitTopBookmarks>(marks.plan->form));

    s.split_mode = SplitMode::FileSize;
    s.max_megabytes = 0.05;
    auto size = split_summary(s, 1, {}, {});
    ASSERT_TRUE(size.plan.has_value());  // always offered
    EXPECT_FALSE(size.files.has_value());
    EXPECT_EQ(std::get<SplitByteLimit>(size.plan->form).bytes, 52428u);
}

TEST(SplitPlans, RangesAndByteLimits) {
    using Ranges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    EXPECT_EQ(split_ranges(5, {2, 2, 0, 9}), (Ranges{{0, 2}, {2, 5}}));
    EXPECT_EQ(split_ranges(0, {1}), Ranges{});
    EXPECT_EQ(megabytes_to_bytes(-1), 0u);
    EXPECT_EQ(megabytes_to_bytes(std::numeric_limits<double>::quiet_NaN()), 0u);
    EXPECT_EQ(megabytes_to_bytes(1e300), std::numeric_limits<std::uint64_t>::max());
}

TEST(PageLabels, StylesAndLimits) {
    struct Case {
        LabelStyle style;
        const char* prefix;
        std::int64_t number;
        const char* expected;
    };
    const Case cases[] = {
        {LabelStyle::Decimal, "", 12, "12"},
        {LabelStyle::LowerRoman, "", 4, "iv"},
        {LabelStyle::UpperRoman, "", 1999, "MCMXCIX"},
        {LabelStyle::LowerLetters, "", 0, "a"},
        {LabelStyle::LowerLetters, "", 27, "aa"},
        {LabelStyle::UpperLetters, "", 53, "AAA"},
        {LabelStyle::PrefixOnly, "A-", 7, "A-"},
        {LabelStyle::Decimal, "A-", 3, "A-3"},
        // The styled text would be far too long: the digits instead.
        {LabelStyle::LowerLetters, "", 26 * 2000, "52000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(page_label_text(c.style, c.prefix, c.number), c.expected);
    }
}

TEST(NumberPages, ClampPreviewAndEdit) {
    NumberPagesState s;
    s.first_page = 1;
    s.last_page = 2;
    EXPECT_EQ(numbering_preview(s), "1, 2 \xE2\x80\xA6 2");
    s.last_page = 1;
    EXPECT_EQ(numbering_preview(s), "1");
    s.first_page = 9;
    s.last_page = 40;
    clamp_number_range(s, 5);
    EXPECT_EQ(s.last_page, 5u);
    EXPECT_EQ(s.first_page, 5u);
    s.last_page = 0;
    clamp_number_range(s, 5);
    EXPECT_EQ(s.last_page, 1u);
    EXPECT_EQ(s.first_page, 1u);
    s.first_page = 2;
    s.last_page = 3;
    s.prefix = "B-";
    s.label_style = LabelStyle::LowerRoman;
    s.start_number = 4;
    const auto edit = page_labels_edit(s);
    EXPECT_EQ(edit.kind, kv::engine::EditKind::NumberPages);
    EXPECT_EQ(edit.pages, (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(edit.label_prefix, "B-");
    EXPECT_EQ(edit.label_style, kv::organize::LabelStyle::LowerRoman);
    EXPECT_EQ(edit.label_first, 4u);
}

TEST(PageBoxes, MarginsTargetsAndEdit) {
    PageBoxes page{};
    page[0] = {0, 0, 600, 800};
    page[1] = {12.345, -5, 590, 790};  // below the media box at the bottom
    for (std::size_t k = 2; k < 5; ++k) page[k] = page[1];
    EXPECT_EQ(box_margins(page, 1), (std::array<double, 4>{12.35, 0, 10, 10}));
    EXPECT_EQ(box_margins(page, 0), (std::array<double, 4>{0, 0, 0, 0}));

    PageBoxesState s;
    refresh_box_margins(s, 0, {page});
    EXPECT_EQ(s.cached_box, 1);
    EXPECT_EQ(s.margins[0], 12.35);
    s.margins = {1, 1, 1, 1};
    refresh_box_margins(s, 0, {page});  // nothing changed: the edits stay
    EXPECT_EQ(s.margins[0], 1);
    refresh_box_margins(s, 3, {page});  // beyond the pages read
    EXPECT_EQ(s.margins[0], 1);

    s.apply_to = 1;
    EXPECT_EQ(page_box_targets(s, 9, 3), (std::vector<std::uint64_t>{2}));
    s.apply_to = 2;
    s.first_page = 0;
    s.last_page = 99;
    EXPECT_EQ(page_box_targets(s, 0, 3), (std::vector<std::uint64_t>{0, 1, 2}));
    s.first_page = 3;
    s.last_page = 2;
    EXPECT_TRUE(page_box_targets(s, 0, 3).empty());

    PageBoxes other = page;
    other[0] = {0, 0, 300, 400};
    s.margins = {10, 20, 30, 40};
    const auto edit = page_boxes_edit(s, {page, other}, {0, 1});
    ASSERT_TRUE(edit.has_value());
    ASSERT_EQ(edit->kind, kv::engine::EditKind::Batch);
    ASSERT_EQ(edit->members.size(), 2u);
    for (const auto& m : edit->members) {
        ASSERT_EQ(m.pages.size(), 1u);
        const auto expected = m.pages[0] == 0 ? std::array<double, 4>{10, 20, 570, 760}
                                              : std::array<double, 4>{10, 20, 270, 360};
        EXPECT_EQ(m.rect, expected);
    }
    EXPECT_FALSE(page_boxes_edit(s, {page}, {}).has_value());
}

TEST(ReplacePages, Clamps) {
    ReplacePagesState s;
    s.replacement_pages = 3;
    s.first = 5;
    s.last = 3;
    s.start = 9;
    auto run = clamp_replace(s, 10);
    EXPECT_EQ(s.first, 3u);  // pulled down to the last page
    EXPECT_EQ(run.length, 1u);
    EXPECT_EQ(s.start, 3u);
    s.first = 1;
    s.last = 3;
    run = clamp_replace(s, 10);
    EXPECT_EQ(s.start, 1u);
    EXPECT_TRUE(run.enough_pages);
    s.last = 4;
    run = clamp_replace(s, 10);
    EXPECT_FALSE(run.enough_pages);
    EXPECT_EQ(s.start, 1u);
    s.last = 0;
    clamp_replace(s, 10);
    EXPECT_EQ(s.last, 1u);
}

TEST(ExtractAndRotate, NamesAndTargets) {
    EXPECT_EQ(extract_file_name("Report.PDF"), "Report");
    EXPECT_EQ(extract_file_name("a.pdf.pdf"), "a.pdf");
    EXPECT_EQ(extract_file_name("notes.txt"), "notes.txt");
    EXPECT_EQ(extract_file_name(".pdf"), "");

    RotateSettings r;
    r.parity = PageParity::Even;
    EXPECT_TRUE(rotation_targets(r, {false}, {}, 0).empty());
    const std::vector<bool> landscape = {false, true, false, true};
    r.parity = PageParity::Both;
    r.orientation = PageOrientation::Landscape;
    EXPECT_EQ(rotation_targets(r, landscape, {}, 0), (std::vector<std::uint64_t>{1, 3}));
    r.orientation = PageOrientation::Both;
    r.scope = 1;
    EXPECT_EQ(rotation_targets(r, landscape, {}, 2), (std::vector<std::uint64_t>{2}));
    r.scope = 2;
    r.first_page = 0;
    r.last_page = 9;
    r.parity = PageParity::Odd;
    EXPECT_EQ(rotation_targets(r, landscape, {}, 0), (std::vector<std::uint64_t>{0, 2}));
    EXPECT_EQ(rotation_degrees(RotateDirection::Counterclockwise), -90);
}

}  // namespace
}  // namespace desktop_ui::dialogs

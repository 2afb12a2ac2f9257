#include "desktop-ui/app/comment_filter.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

CommentRow top(std::string name, std::string contents, std::optional<std::string> author = "ann") {
    CommentRow r;
    r.subtype = "Text";
    r.name = std::move(name);
    r.contents = std::move(contents);
    r.author = std::move(author);
    return r;
}

CommentRow reply(std::string to, std::optional<std::string> state,
                 std::optional<std::string> contents = std::nullopt) {
    CommentRow r;
    r.subtype = "Text";
    r.in_reply_to = std::move(to);
    r.state = std::move(state);
    r.contents = std::move(contents);
    return r;
}

std::vector<std::string> shown(const std::vector<CommentRow>& rows, const CommentFilter& f) {
    std::vector<std::string> out;
    for (const auto* r : filtered_comments(rows, f)) out.push_back(r->name.value_or("?"));
    return out;
}

TEST(CommentFilter, SearchReachesRepliesAndFolds) {
    const std::vector<CommentRow> rows{
        top("a", "nothing here"), reply("a", std::nullopt, "see the figure"),
        top("b", "Fİgure two"),   top("c", "ΟΔΟΣ"),
        top("d", "plain"),
    };
    const struct {
        std::string search;
        std::vector<std::string> want;
    } cases[] = {
        {"figure", {"a", "b"}},          // a via its reply; the reply itself never listed
        {"οδοσ", {"c"}},                 // final sigma matches medial
        {"note", {"a", "b", "c", "d"}},  // kind label is a candidate
        {"ANN", {"a", "b", "c", "d"}},
        {"zzz", {}},
    };
    for (const auto& c : cases) {
        CommentFilter f;
        f.search = c.search;
        EXPECT_EQ(shown(rows, f), c.want) << c.search;
    }
    EXPECT_EQ(shown(rows, {}), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(CommentFilter, StatusAndCheckMark) {
    const std::vector<CommentRow> rows{
        top("plain", ""),        top("acc", ""),  reply("acc", "Accepted"),
        reply("acc", "Marked"),  top("un", ""),   reply("un", "Marked"),
        reply("un", "Unmarked"), top("anon", ""), reply("x", "Rejected"),
    };
    EXPECT_EQ(comment_status(rows, rows[0]), "None");
    EXPECT_EQ(comment_check_mark(rows, rows[0]), "Unchecked");
    EXPECT_EQ(comment_status(rows, rows[1]), "Accepted");
    EXPECT_EQ(comment_check_mark(rows, rows[1]), "Checked");
    EXPECT_EQ(comment_status(rows, rows[4]), "None");
    EXPECT_EQ(comment_check_mark(rows, rows[4]), "Unchecked");

    CommentFilter f;
    f.excluded_statuses = {"None"};
    EXPECT_EQ(shown(rows, f), (std::vector<std::string>{"acc"}));
    f = {};
    f.excluded_check_marks = {"Unchecked"};
    EXPECT_EQ(shown(rows, f), (std::vector<std::string>{"acc"}));
}

TEST(CommentFilter, KindsAuthorsColours) {
    auto red = top("red", "");
    red.colour = std::array<float, 3>{1.0f, 0.0f, 0.0f};
    auto half = top("half", "", std::nullopt);
    half.colour = std::array<float, 3>{0.5f, 2.0f, -1.0f};
    auto cloud = top("cloud", "");
    cloud.subtype = "Polygon";
    cloud.intent = "PolygonCloud";
    auto ink = top("ink", "");
    ink.subtype = "Ink";
    const std::vector<CommentRow> rows{red, half, cloud, ink};

    EXPECT_EQ(comment_colour_text(red), "FF0000");
    EXPECT_EQ(comment_colour_text(half), "7FFF00");
    EXPECT_EQ(comment_colour_text(ink), "");
    EXPECT_EQ(annotation_kind_label(cloud), "Cloud");
    EXPECT_EQ(annotation_kind_label(ink), "Drawing");

    const struct {
        CommentFilter f;
        std::vector<std::string> want;
    } cases[] = {
        {{.excluded_authors = {""}}, {"red", "cloud", "ink"}},
        {{.excluded_kinds = {"Cloud", "Note"}}, {"ink"}},
        {{.excluded_colours = {""}}, {"red", "half"}},
        {{.excluded_colours = {"FF0000"}}, {"half", "cloud", "ink"}},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(rows, c.f), c.want);
}

}  // namespace
}  // namespace desktop_ui

#include "annot/links/links.h"

#include <gtest/gtest.h>

#include <cmath>

#include "annot/links/address_finder.h"
#include "annot/page_annotations.h"
#include "annot/tests/doc_fixtures.h"

namespace kv::annot {
namespace {

using namespace kv::annot::testing;

TEST(ListLinks, ReadsRectTargetAndStyle) {
    const cos::Document doc = three_pages(
        "[<< /Subtype /Text >> 10 0 R << /Subtype /Link /Rect [0 0 1 /x 1] /Dest [3 /Fit] "
        "/Border [0 0 2] >> << /Subtype /Link /Rect [1 2 3] >> 11 0 R 12 0 R 13 0 R]",
        "10 0 obj << /Subtype /Link /Rect [100 200 50 180] /Dest [4 0 R /XYZ 0 0 0] "
        "/BS << /W 0 /S /D >> /C [2 0 0] /H /P >> endobj\n"
        "11 0 obj << /Subtype /Link /Rect [0 0 5 5] /A << /S /URI /URI <68C3A9FF> >> "
        "/BS << /S /Dashed >> /C [1 0 0 0] /H /Q >> endobj\n"
        "12 0 obj << /Subtype /Link /Rect [0 0 5 5] /A << /S /GoTo >> >> endobj\n"
        "13 0 obj << /Subtype /Link /Rect [0 0 5 5] /A << /S /Launch >> /Dest /named >> endobj\n");
    const auto links = list_links(doc);
    ASSERT_EQ(links.size(), 5u);
    EXPECT_EQ(links[0].position, 1u);
    EXPECT_EQ(links[0].object_id, (cos::ObjectId{10, 0}));
    EXPECT_EQ(links[0].rect, (LinkRect{50, 180, 100, 200}));
    EXPECT_EQ(links[0].target, LinkTarget(LinkPage{1}));
    EXPECT_FALSE(links[0].style.border_shown);
    EXPECT_EQ(links[0].style.width, 1);
    EXPECT_TRUE(links[0].style.dashed);
    EXPECT_EQ(links[0].style.red, 2);
    EXPECT_EQ(links[0].style.highlight, LinkHighlight::Push);
    EXPECT_EQ(links[1].object_id, std::nullopt);
    EXPECT_EQ(links[1].target, LinkTarget(LinkPage{3}));
    EXPECT_EQ(links[1].style.width, 2);
    EXPECT_EQ(links[2].target, LinkTarget(LinkWebAddress{"h\xC3\xA9\xEF\xBF\xBD"}));
    EXPECT_FALSE(links[2].style.dashed || links[2].style.underline);
    EXPECT_EQ(links[2].style.blue, 1);
    EXPECT_EQ(links[2].style.highlight, LinkHighlight::Invert);
    EXPECT_EQ(links[3].target, LinkTarget(LinkOther{"named destination"}));
    EXPECT_EQ(links[4].target, LinkTarget(LinkOther{"named destination"}));
    EXPECT_TRUE(list_links(cos::Document()).empty());
}

TEST(LinkEditing, CreateEditDeleteRoundTripThroughListing) {
    cos::Document doc = three_pages("[<< /Subtype /Link /Rect [0 0 5 5] >> 10 0 R]",
                                    "10 0 obj << /Subtype /Text >> endobj\n");
    LinkStyle style;
    style.width = 40;
    style.dashed = true;
    style.underline = true;
    style.red = -0.2;
    style.green = 1.5;
    auto position =
        create_link(doc, 1, {100, 300, 50, 200}, LinkWebAddress{"  example.org "}, style);
    ASSERT_TRUE(position);
    EXPECT_EQ(*position, 0u);
    auto links = list_links(doc);
    ASSERT_EQ(links.size(), 2u);
    const LinkInfo& made = links[1];
    EXPECT_EQ(made.page_index, 1u);
    EXPECT_EQ(made.rect, (LinkRect{50, 200, 100, 300}));
    EXPECT_EQ(made.target, LinkTarget(LinkWebAddress{"example.org"}));
    EXPECT_EQ(made.style.width, 12);
    EXPECT_TRUE(made.style.dashed);
    EXPECT_EQ(made.style.red, 0);
    EXPECT_EQ(made.style.green, 1);
    EXPECT_EQ(keys_of(dict_of(doc, *made.object_id)),
              (std::vector<std::string>{"Type", "Subtype", "Rect", "P", "F", "BS", "C", "H", "A"}));

    ASSERT_TRUE(edit_link(doc, 1, 0, std::nullopt, LinkTarget(LinkPage{2}), std::nullopt));
    const cos::Dictionary edited = dict_of(doc, *made.object_id);
    EXPECT_FALSE(edited.contains_key("A"));
    EXPECT_EQ(list_links(doc)[1].target, LinkTarget(LinkPage{2}));

    struct Refusal {
        tl::expected<void, AnnotError> result;
        const char* message;
    };
    const Refusal refusals[] = {
        {edit_link(doc, 0, 0, std::nullopt, std::nullopt, std::nullopt),
         "an inline link can't be edited"},
        {edit_link(doc, 0, 1, std::nullopt, std::nullopt, std::nullopt),
         "that annotation isn't a link"},
        {delete_link(doc, 0, 2), "there is no comment 2 on page 0"},
        {edit_link(doc, 1, 0, std::array<double, 4>{0, 0, 1.99, 50}, std::nullopt, std::nullopt),
         "the link area is too small or too large"},
        {edit_link(doc, 1, 0, std::array<double, 4>{NAN, 0, 5, 5}, std::nullopt, std::nullopt),
         "the link area must have finite coordinates"},
        {edit_link(doc, 1, 0, std::nullopt, LinkTarget(LinkWebAddress{"  "}), std::nullopt),
         "type the web address first"},
    };
    for (const Refusal& r : refusals) EXPECT_EQ(r.result.error().message(), r.message);
    EXPECT_EQ(create_link(doc, 0, {0, 0, 5, 5}, LinkOther{}, style).error().message(),
              "choose a page or a web address");
    EXPECT_EQ(create_link(doc, 0, {0, 0, 5, 5}, LinkPage{3}, style).error().message(),
              "page 4 does not exist");

    ASSERT_TRUE(delete_link(doc, 1, 0));
    EXPECT_EQ(list_links(doc).size(), 1u);
    auto made_two =
        create_address_links(doc, {{0, {{0, 0, 5, 5}, {0, 10, 5, 15}}, "http://a.b"}}, style);
    ASSERT_TRUE(made_two);
    EXPECT_EQ(*made_two, 2u);
    auto removed = delete_page_links(doc, std::vector<std::size_t>{0});
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, 3u);
    EXPECT_EQ(page_annotations(doc, {3, 0}),
              std::vector<cos::Object>{cos::Object::reference(10, 0)});
    EXPECT_EQ(*delete_page_links(doc, std::nullopt), 0u);
}

TEST(KeepNonLinks, DropsOnlyLinkAnnotations) {
    const cos::Document doc = three_pages("", "12 0 obj << /Subtype /Text >> endobj\n");
    const std::vector<cos::Object> annots = {cos::Object::dictionary([] {
                                                 cos::Dictionary d;
                                                 d.set("Subtype", cos::Object::name("Link"));
                                                 return d;
                                             }()),
                                             cos::Object::reference(12, 0), cos::Object::null(),
                                             cos::Object::reference(13, 0),
                                             cos::Object::dictionary([] {
                                                 cos::Dictionary d;
                                                 d.set("Subtype", cos::Object::name("link"));
                                                 return d;
                                             }())};
    const auto kept = keep_non_links(annots, doc);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0], cos::Object::reference(12, 0));
    EXPECT_EQ(kept[3], annots[4]);
}

std::u32string u32(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

TEST(FindWebAddresses, TableOfTexts) {
    struct Case {
        std::string text;
        std::vector<FoundAddress> found;
    };
    const std::string local64(64, 'a');
    const std::string local65(65, 'a');
    const std::vector<Case> cases = {
        {"", {}},
        {"see www.abc now", {{4, 11, "http://www.abc"}}},
        {"www.ab", {}},
        {"awww.example.com", {}},
        {"\xD0\xB6www.example.com", {}},
        {"/www.example.com", {{1, 16, "http://www.example.com"}}},
        {"Go to WWW.Example.COM.,;!?", {{6, 21, "http://WWW.Example.COM"}}},
        {"HTTP://EXAMPLE.ORG/X", {{0, 20, "HTTP://EXAMPLE.ORG/X"}}},
        {"http://localhost/x", {}},
        {"(https://a.org/p)", {{1, 16, "https://a.org/p"}}},
        {"https://a.org/p@q", {{0, 17, "https://a.org/p@q"}}},
        {"www.a.com,www.b.com", {{0, 19, "http://www.a.com,www.b.com"}}},
        {"\xC3\xA9 mail me@x.org.", {{7, 15, "mailto:me@x.org"}}},
        {"a@b.co,c@d.io", {{0, 6, "mailto:a@b.co"}, {7, 13, "mailto:c@d.io"}}},
        {".a@b.co", {}},
        {"a.@b.co", {}},
        {"a..b@c.co", {}},
        {"a@b", {}},
        {"a@b.c", {}},
        {"a@-b.co", {}},
        {"a@b-.co", {}},
        {"a@b.co_x", {}},
        {"a@b.co@x", {}},
        {"x-y.z@q", {}},
        {local64 + "@b.co", {{0, 69, "mailto:" + local64 + "@b.co"}}},
        {local65 + "@b.co", {}},
        {"!a@b.co", {{1, 7, "mailto:a@b.co"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(find_web_addresses(u32(c.text)), c.found) << c.text;
}

}  // namespace
}  // namespace kv::annot

#include "desktop-ui/canvas/link_hover.h"

#include <gtest/gtest.h>

#include "desktop-ui/canvas/link_run.h"

namespace desktop_ui::page_tools {
namespace {

using kv::render::CommentEntry;
using kv::render::LinkEntry;

LinkEntry link(kv::render::LinkTarget target, kv::render::Rect rect, std::uint64_t page = 0) {
    LinkEntry l;
    l.target = std::move(target);
    l.rect = rect;
    l.page = page;
    return l;
}

CommentEntry comment(std::optional<std::string> title, std::optional<std::string> contents,
                     kv::render::Rect rect) {
    CommentEntry c;
    c.subtype = "Text";
    c.author = std::move(title);
    c.contents = std::move(contents);
    c.rect = rect;
    return c;
}

// A US Letter page shown at 1:1 from (0, 0); PDF y grows upwards.
LinkPage letter(std::uint16_t view_rotation = 0, std::uint16_t page_rotation = 0) {
    view::ViewPage geometry;
    geometry.rotation = page_rotation;
    const bool turned = (page_rotation == 90 || page_rotation == 270);
    geometry.width = turned ? 792 : 612;
    geometry.height = turned ? 612 : 792;
    const bool shown_turned = turned != (view_rotation == 90 || view_rotation == 270);
    const float w = shown_turned ? 792 : 612, h = shown_turned ? 612 : 792;
    return {0, {{0, 0, w, h}, geometry.width, geometry.height, view_rotation}, geometry};
}

PagePointer at(float x, float y, bool clicked = false) {
    PagePointer p;
    p.pointer = Point{x, y};
    p.clicked = clicked;
    return p;
}

TEST(LinkHover, TextsAndClicks) {
    const std::vector<std::string> labels{"i", "ii", "1"};
    const std::vector<LinkEntry> links{
        link(kv::render::Destination{2, {}}, {100, 700, 200, 720}),
        link(std::string("https://example.org/a"), {150, 700, 250, 720}),  // overlaps the first
        link(kv::render::Destination{5, {}}, {100, 600, 200, 620}),
        link(kv::render::LinkOther{"JavaScript"}, {100, 500, 200, 520}),
        link(kv::render::LayerStateAction{}, {100, 400, 200, 420}),
        link(kv::render::RemoteGoTo{"../other.pdf", {}, {}}, {100, 300, 200, 320}),
        link(std::string("https://example.org/elsewhere"), {100, 700, 200, 720}, 1),  // other page
    };
    const struct {
        float x, y;
        const char* text;
    } cases[] = {
        {120, 80, "Go to page 1"},  // screen y = 792 - PDF y
        {175, 80, "https://example.org/a"}, {120, 180, "Go to page ?"},
        {120, 280, "JavaScript action"},    {120, 380, "Set layer visibility"},
        {120, 480, "../other.pdf"},
    };
    for (const auto& c : cases) {
        LinkSlots slots;
        EXPECT_TRUE(link_hover_step(slots, links, {}, labels, letter(), at(c.x, c.y),
                                    {.select_tool = true}));
        ASSERT_TRUE(slots.hover) << c.text;
        EXPECT_EQ(slots.hover->text, c.text);
        EXPECT_FALSE(slots.pending_action);
    }
    // The later of two overlapping links takes the click.
    LinkSlots slots;
    link_hover_step(slots, links, {}, labels, letter(), at(175, 80, true), {.select_tool = true});
    ASSERT_TRUE(slots.pending_action);
    EXPECT_EQ(std::get<std::string>(*slots.pending_action), "https://example.org/a");
    // Other tools show the text but never activate; fill and sign and
    // suspended links show nothing.
    const struct {
        const char* what;
        LinkGate gate;
        bool hover;
    } gates[] = {
        {"hand tool", {}, true},
        {"claimed", {.select_tool = true, .pointer_claimed = true}, true},
        {"fill and sign", {.fill_sign_tool = true, .select_tool = true}, false},
        {"suspended", {.select_tool = true, .links_suspended = true}, false},
    };
    for (const auto& g : gates) {
        LinkSlots s;
        link_hover_step(s, links, {}, labels, letter(), at(120, 80, true), g.gate);
        EXPECT_EQ(s.hover.has_value(), g.hover) << g.what;
        EXPECT_FALSE(s.pending_action) << g.what;
    }
}

TEST(LinkHover, RectanglesFollowRotation) {
    const std::vector<LinkEntry> links{
        link(kv::render::Destination{0, {}}, {0, 0, 50, 20})};  // bottom-left corner
    struct {
        std::uint16_t view, page;
        float x, y;
    } cases[] = {
        {0, 0, 10, 785},                     // bottom left
        {90, 0, 7, 10},                      // turned clockwise: top left
        {180, 0, 600, 7},                    // top right
        {270, 0, 785, 600}, {0, 90, 7, 10},  // the page's own quarter turn acts like the view's
        {90, 90, 600, 7},
    };
    for (const auto& c : cases) {
        const LinkPage page = letter(c.view, c.page);
        EXPECT_TRUE(pointer_over_link(links, page, {c.x, c.y})) << c.view << " " << c.page;
        EXPECT_FALSE(pointer_over_link(
            links, page, {page.map.screen_rect.max_x / 2, page.map.screen_rect.max_y / 2}));
    }
}

TEST(LinkHover, CommentsWhenNoLinkIsUnderThePointer) {
    const std::vector<LinkEntry> links{
        link(std::string("https://example.org/"), {100, 700, 200, 720})};
    std::vector<CommentEntry> comments{
        comment("Anna", "Check this", {90, 690, 300, 730}),
        comment(std::nullopt, std::string(), {90, 500, 300, 530}),
        comment("Second", "overlapping", {90, 500, 300, 530}),
        comment("Reply", "never", {90, 400, 300, 430}),
        comment("Fill", "never", {90, 300, 300, 330}),
    };
    comments[3].in_reply_to = "x";
    comments[4].signature_mark = true;
    const struct {
        float x, y;
        std::optional<std::string> text;
    } cases[] = {
        {150, 80, "https://example.org/"},  // the link wins over the comment
        {250, 80, "Anna\nCheck this"},
        {150, 280, "Text"},  // no title: the subtype; empty contents: nothing more
        {150, 380, std::nullopt},
        {150, 480, std::nullopt},
    };
    for (const auto& c : cases) {
        LinkSlots slots;
        const bool hand = link_hover_step(slots, links, comments, {}, letter(), at(c.x, c.y),
                                          {.select_tool = true});
        EXPECT_EQ(slots.hover ? std::optional(slots.hover->text) : std::nullopt, c.text);
        EXPECT_EQ(hand, c.x == 150 && c.y == 80);
    }
    LinkSlots slots;
    link_hover_step(slots, links, comments, {}, letter(), at(250, 80),
                    {.comment_being_created = true});
    EXPECT_FALSE(slots.hover);
}

TEST(LinkActions, LinkedPdfsAlwaysAskFirst) {
    const std::optional<std::string> doc = "/home/u/docs/report.pdf";
    struct {
        std::string file;
        std::optional<std::string> document;
        std::optional<std::string> resolved;  // none: refused
    } cases[] = {
        {"annex.pdf", doc, "/home/u/docs/annex.pdf"},
        {"../../etc/other.pdf", doc, "/home/etc/other.pdf"},
        {"sub/./x/../y.pdf", doc, "/home/u/docs/sub/y.pdf"},
        {"/tmp/abs.pdf", doc, "/tmp/abs.pdf"},
        {"annex.pdf", std::nullopt, std::nullopt},
        {"", doc, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto run = plan_link_action(kv::render::RemoteGoTo{c.file, {}, {}}, c.document);
        if (c.resolved) {
            ASSERT_TRUE(std::holds_alternative<AskToOpenLinkedPdf>(run)) << c.file;
            EXPECT_EQ(std::get<AskToOpenLinkedPdf>(run).file, *c.resolved);
        } else {
            ASSERT_TRUE(std::holds_alternative<LinkStatus>(run)) << c.file;
            EXPECT_EQ(std::get<LinkStatus>(run).message.rfind("Couldn't follow linked PDF: ", 0),
                      0u);
        }
    }
}

TEST(LinkActions, AddressesAndOtherKinds) {
    for (const char* ok : {"https://example.org/x", "HTTP://example.org", "mailto:a@example.org"}) {
        const auto run = plan_link_action(std::string(ok), std::nullopt);
        ASSERT_TRUE(std::holds_alternative<AskToOpenAddress>(run)) << ok;
    }
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "--help", "http:evil"}) {
        const auto run = plan_link_action(std::string(refused), std::nullopt);
        ASSERT_TRUE(std::holds_alternative<LinkStatus>(run)) << refused;
        EXPECT_EQ(
            std::get<LinkStatus>(run).message.rfind(
                "A link in this document tried to open an address Kelvora PDF won't open: ", 0),
            0u);
    }
    const auto unsupported = plan_link_action(kv::render::LinkOther{"JavaScript"}, std::nullopt);
    EXPECT_EQ(std::get<LinkStatus>(unsupported).message,
              "This PDF uses the unsupported JavaScript action.");
    const auto go = plan_link_action(kv::render::Destination{4, {}}, std::nullopt);
    EXPECT_EQ(std::get<GoToPage>(go).destination.page, 4u);
}

TEST(LinkActions, PageLinksMoveTheView) {
    using Kind = view::DestinationView::Kind;
    EXPECT_EQ(view_destination(kv::render::ViewNone{}).kind, Kind::PageOnly);
    const auto xyz = view_destination(kv::render::ViewXyz{10, 20, std::nullopt});
    EXPECT_EQ(xyz.kind, Kind::XYZ);
    EXPECT_EQ(xyz.top, 20);
    EXPECT_FALSE(xyz.zoom);
    const auto fitr = view_destination(kv::render::ViewFitR{1, 2, 3, 4});
    EXPECT_EQ(fitr.kind, Kind::FitR);
    EXPECT_EQ(fitr.rect_top, 4);
    view::DocView v;
    v.page_count = 3;
    const std::vector<view::ViewPage> pages(3);
    follow_page_link(v, {2, kv::render::ViewFit{}}, pages);
    EXPECT_EQ(v.current_page, 2u);
}

}  // namespace
}  // namespace desktop_ui::page_tools

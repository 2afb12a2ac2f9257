#include "cos/page_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace kv;
using cos::Array;
using cos::Dictionary;
using cos::Document;
using cos::Object;
using cos::ObjectId;

Object numbers(std::initializer_list<double> values) {
    Array items;
    for (double v : values) items.push_back(Object::real(v));
    return Object::array(std::move(items));
}

// A document whose catalog (object 1) points at `pages_root`; objects are set by number.
struct TreeBuilder {
    Document doc{"1.7", nullptr, cos::kMaxDecodeLimit};

    TreeBuilder() {
        Dictionary catalog;
        catalog.set("Type", Object::name("Catalog"));
        catalog.set("Pages", Object::reference(2, 0));
        doc.set_object(1, 0, Object::dictionary(catalog));
        doc.set_trailer_entry("Root", Object::reference(1, 0));
    }
    void node(std::uint32_t number, std::string_view type, std::vector<std::uint32_t> kids,
              std::vector<std::pair<std::string, Object>> extra = {}) {
        Dictionary d;
        if (!type.empty()) d.set("Type", Object::name(type));
        if (!kids.empty() || type == "Pages") {
            Array items;
            for (std::uint32_t k : kids) items.push_back(Object::reference(k, 0));
            d.set("Kids", Object::array(std::move(items)));
        }
        for (auto& [k, v] : extra) d.set(k, v);
        doc.set_object(number, 0, Object::dictionary(d));
    }
    std::vector<std::uint32_t> page_numbers() const {
        std::vector<std::uint32_t> out;
        for (const auto& p : cos::walk_page_tree(doc)) out.push_back(p.id.number);
        return out;
    }
};

TEST(PageTree, DocumentOrderWithDamage) {
    TreeBuilder t;
    // Root lists 3, an inner node 4 (kids 5, 6, 5 again, 2 = the root again: a
    // cycle), a missing 9, then 7 (no /Type, no /Kids: a page) and 8 (/Type /Page
    // with kids).
    t.node(2, "Pages", {3, 4, 9, 7, 8});
    t.node(3, "Page", {});
    t.node(4, "", {5, 6, 5, 2});
    t.node(5, "Page", {});
    t.node(6, "Page", {});
    t.node(7, "", {});
    t.node(8, "Page", {3});
    EXPECT_EQ(t.page_numbers(), (std::vector<std::uint32_t>{3, 5, 6, 5, 7, 8}));
}

TEST(PageTree, RepeatedPagesCountEachTimeButCyclesAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> inner;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {"page listed twice", {{2, {3, 3}}}, {3, 3}},
        {"page under two parents", {{2, {4, 5}}, {4, {3}}, {5, {3}}}, {3, 3}},
        {"inner node listed twice", {{2, {4, 4}}, {4, {3}}}, {3, 3}},
        // 4 lists the root (its own ancestor): skipped, the page after it stays.
        {"cycle through the root", {{2, {3, 4}}, {4, {2, 3}}}, {3, 3}},
        {"node listing itself", {{2, {2, 3}}}, {3}},
    };
    for (const Case& c : cases) {
        TreeBuilder t;
        for (const auto& [number, kids] : c.inner) t.node(number, "Pages", kids);
        t.node(3, "Page", {});
        EXPECT_EQ(t.page_numbers(), c.expected) << c.what;
    }
}

TEST(PageTree, DirectKidsAreReadAndDeepTreesOpen) {
    TreeBuilder t;
    Dictionary direct_page;
    direct_page.set("Type", Object::name("Page"));
    direct_page.set("MediaBox", numbers({0, 0, 300, 300}));
    Dictionary direct_inner;
    direct_inner.set("Type", Object::name("Pages"));
    direct_inner.set("Kids",
                     Object::array({Object::dictionary(direct_page), Object::reference(3, 0)}));
    Dictionary root;
    root.set("Type", Object::name("Pages"));
    root.set("Rotate", Object::integer(90));
    root.set("Kids", Object::array({Object::dictionary(direct_page),
                                    Object::dictionary(direct_inner), Object::null()}));
    t.doc.set_object(2, 0, Object::dictionary(root));
    t.node(3, "Page", {});
    const auto pages = cos::walk_page_tree(t.doc);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].id.number, 0u);
    EXPECT_EQ(pages[1].id.number, 0u);
    EXPECT_EQ(pages[2].id.number, 3u);
    EXPECT_EQ(pages[1].dictionary.get_integer("Rotate"), 90);

    // A chain of 50,000 inner nodes with one page at the bottom.
    TreeBuilder deep;
    constexpr std::uint32_t kDepth = 50000;
    for (std::uint32_t i = 0; i < kDepth; ++i) deep.node(2 + i, "Pages", {3 + i});
    deep.node(2 + kDepth, "Page", {});
    EXPECT_EQ(deep.page_numbers(), (std::vector<std::uint32_t>{2 + kDepth}));
}

TEST(PageTree, RootWithoutKidsIsAPageAndBadRootsGiveNothing) {
    TreeBuilder t;
    t.node(2, "", {});
    EXPECT_EQ(t.page_numbers(), (std::vector<std::uint32_t>{2}));

    TreeBuilder direct;
    Dictionary pages;
    pages.set("Type", Object::name("Pages"));
    Dictionary catalog;
    catalog.set("Pages", Object::dictionary(pages));
    direct.doc.set_object(1, 0, Object::dictionary(catalog));
    EXPECT_TRUE(direct.page_numbers().empty());

    direct.doc.set_trailer_entry("Root", Object::dictionary(catalog));
    EXPECT_TRUE(direct.page_numbers().empty());
}

TEST(PageTree, InheritedAttributesAppendedAfterOwnKeys) {
    TreeBuilder t;
    t.node(2, "Pages", {3, 4},
           {{"MediaBox", numbers({0, 0, 100, 100})}, {"Rotate", Object::integer(90)}});
    t.node(3, "Page", {}, {{"Rotate", Object::integer(0)}});
    t.node(4, "Page", {});
    const auto pages = cos::walk_page_tree(t.doc);
    ASSERT_EQ(pages.size(), 2u);
    const auto& first = pages[0].dictionary.entries();
    EXPECT_EQ(first.back().first, "MediaBox");
    EXPECT_EQ(pages[0].dictionary.get_integer("Rotate"), 0);
    EXPECT_EQ(pages[1].dictionary.get_integer("Rotate"), 90);
    EXPECT_EQ(pages[1].dictionary.entries()[1].first, "MediaBox");
    EXPECT_EQ(pages[1].dictionary.entries()[2].first, "Rotate");
}

TEST(PageTree, RepeatedKidsAreBoundedByTheWalkLimit) {
    // An inner node listing one kid hundreds of thousands of times, at two
    // levels (9e10 paths): the walk stops at its bound instead of exploding.
    TreeBuilder t;
    Array kids;
    for (int i = 0; i < 300000; ++i) kids.push_back(Object::reference(3, 0));
    Dictionary root;
    root.set("Type", Object::name("Pages"));
    root.set("Kids", Object::array(kids));
    t.doc.set_object(2, 0, Object::dictionary(root));
    Dictionary inner = root;
    Array pages(300000, Object::reference(4, 0));
    inner.set("Kids", Object::array(std::move(pages)));
    t.doc.set_object(3, 0, Object::dictionary(inner));
    t.node(4, "Page", {});
    const auto numbers = t.page_numbers();
    EXPECT_LT(numbers.size(), cos::kMaxPageTreeNodes);
    EXPECT_GT(numbers.size(), 300000u);
    EXPECT_TRUE(std::all_of(numbers.begin(), numbers.end(), [](auto n) { return n == 4; }));
}

TEST(PageTree, RepeatsOfALargePageAreBoundedByTheirCopies) {
    // A page carrying 100,000 direct array items, listed 1,000 times: listing
    // every repeat would copy 10^8 objects. Copies of repeats stop at their
    // byte bound, and the pages before it stay listed in order.
    TreeBuilder t;
    Array kids(1000, Object::reference(3, 0));
    Dictionary root;
    root.set("Type", Object::name("Pages"));
    root.set("Kids", Object::array(std::move(kids)));
    t.doc.set_object(2, 0, Object::dictionary(root));
    t.node(3, "Page", {}, {{"Junk", Object::array(Array(100000, Object::null()))}});
    const auto numbers = t.page_numbers();
    EXPECT_GT(numbers.size(), 10u);
    EXPECT_LT(numbers.size(), 100u);
}

TEST(PageGeometry, RotationUserUnitAndBoxes) {
    const Document doc;
    auto page = [](std::vector<std::pair<std::string, Object>> entries) {
        Dictionary d;
        for (auto& [k, v] : entries) d.set(k, v);
        return d;
    };
    const std::pair<Object, int> rotations[] = {
        {Object::integer(-90), 270},
        {Object::real(90.5), 0},
        {Object::integer(45), 0},
        {Object::integer(100), 90},
        {Object::integer(720), 0},
        {Object::name("x"), 0},
        {Object::real(std::numeric_limits<double>::infinity()), 0},
        {Object::integer(std::numeric_limits<std::int64_t>::min()), 270},
    };
    for (const auto& [value, expected] : rotations) {
        EXPECT_EQ(cos::page_rotation(page({{"Rotate", value}}), doc), expected);
    }
    EXPECT_EQ(cos::page_user_unit(page({{"UserUnit", Object::real(0.5)}}), doc), 1);
    EXPECT_EQ(cos::page_user_unit(page({{"UserUnit", Object::integer(100000)}}), doc), 75000);
    EXPECT_EQ(cos::page_user_unit(page({{"UserUnit", Object::real(std::nan(""))}}), doc), 1);

    const auto media = numbers({0, 0, 600, 800});
    EXPECT_EQ(cos::page_crop_box(
                  page({{"MediaBox", media}, {"CropBox", numbers({700, 700, 900, 900})}}), doc),
              (cos::Rect{0, 0, 600, 800}));
    EXPECT_EQ(cos::page_crop_box(
                  page({{"MediaBox", media}, {"CropBox", numbers({550, 750, 50, 50})}}), doc),
              (cos::Rect{50, 50, 550, 750}));
    EXPECT_EQ(cos::page_crop_box(page({{"MediaBox", numbers({0, 0, 1})}}), doc),
              cos::kDefaultMediaBox);

    const Dictionary scaled =
        page({{"MediaBox", numbers({0, 0, 100, 200})}, {"UserUnit", Object::integer(2)}});
    EXPECT_EQ(cos::page_display_size(scaled, doc), (std::pair<double, double>{200, 400}));
    EXPECT_EQ(cos::page_display_matrix(scaled, doc), (cos::Matrix{0.5, 0, 0, 0.5, 0, 0}));

    const Dictionary turned =
        page({{"MediaBox", numbers({10, 20, 110, 220})}, {"Rotate", Object::integer(90)}});
    EXPECT_EQ(cos::page_display_size(turned, doc), (std::pair<double, double>{200, 100}));
    EXPECT_EQ(cos::page_display_matrix(turned, doc), (cos::Matrix{0, 1, -1, 0, 110, 20}));
    const Dictionary upside =
        page({{"MediaBox", numbers({10, 20, 110, 220})}, {"Rotate", Object::integer(180)}});
    EXPECT_EQ(cos::page_display_matrix(upside, doc), (cos::Matrix{-1, 0, 0, -1, 110, 220}));
    const Dictionary left =
        page({{"MediaBox", numbers({10, 20, 110, 220})}, {"Rotate", Object::integer(270)}});
    EXPECT_EQ(cos::page_display_matrix(left, doc), (cos::Matrix{0, -1, 1, 0, 10, 220}));
}

TEST(ReadRectangle, NumbersReferencesAndRefusals) {
    Document doc{"1.7", nullptr, cos::kMaxDecodeLimit};
    doc.set_object(5, 0, Object::integer(50));
    doc.set_object(6, 0, numbers({10, 20, 0, 0}));
    const Object mixed =
        Object::array({Object::integer(0), Object::name("skip"), Object::reference(5, 0),
                       Object::real(7), Object::integer(9)});
    EXPECT_EQ(cos::read_rectangle(&mixed, doc), (cos::Rect{0, 9, 7, 50}));
    const Object ref = Object::reference(6, 0);
    EXPECT_EQ(cos::read_rectangle(&ref, doc), (cos::Rect{0, 0, 10, 20}));
    const Object three = numbers({1, 2, 3});
    const Object five = numbers({1, 2, 3, 4, 5});
    const Object nan = numbers({0, 0, std::nan(""), 1});
    const Object name = Object::name("MediaBox");
    for (const Object* bad : {&three, &five, &nan, &name})
        EXPECT_EQ(cos::read_rectangle(bad, doc), std::nullopt);
    EXPECT_EQ(cos::read_rectangle(nullptr, doc), std::nullopt);
}

}  // namespace

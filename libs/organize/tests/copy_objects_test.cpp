#include "organize/copy_objects.h"

#include <gtest/gtest.h>

#include "organize/pages.h"
#include "organize/tests/fixtures.h"

namespace kv::organize {
namespace {

struct Copy {
    cos::Document target = cos::Document::create();
    ImportContext context;
    explicit Copy(cos::Document source)
        : context(std::make_shared<const cos::Document>(std::move(source))) {}

    cos::ObjectId import(std::uint32_t number) {
        return import_object(context, target, {number, 0}).value();
    }
    const cos::Dictionary& dict(cos::ObjectId id) {
        held = target.get_object(id.number);
        return *held->dict_of();
    }
    cos::SharedObject held;
};

// Pages 10 and 12; page 10 carries annotations of every kind the copier
// treats apart; page 12 is not selected.
std::string annotated_source() {
    return test::numbered_pages(
        2, "/Names << /Dests << /Names [(there) [10 0 R /Fit] (away) [12 0 R /Fit]] >> >>", R"(
40 0 obj << /Type /Annot /Subtype /Link /Rect [0 0 1 1] /P 10 0 R /StructParent 3 /Dest (there) >> endobj
41 0 obj << /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Dest [12 0 R /Fit] >> endobj
42 0 obj << /Subtype /Link /Rect [0 0 1 1] /A << /S /GoTo /D [10 0 R /XYZ 1 2 3] /Next 50 0 R >> >> endobj
43 0 obj << /Subtype /Link /Rect [0 0 1 1] /A 44 0 R >> endobj
44 0 obj << /S /GoTo /D (away) >> endobj
45 0 obj << /Subtype /Link /Rect [0 0 1 1] /A << /S /URI /URI (http://example.org) /Next 51 0 R >> >> endobj
46 0 obj << /Type /Annot /Subtype /Text /Rect [0 0 1 1] /IRT 47 0 R >> endobj
47 0 obj << /Type /Annot /Subtype /Text /Rect [0 0 1 1] /P 12 0 R >> endobj
48 0 obj [ << /Type /Annot /Subtype /Link /Rect [0 0 1 1] /P 10 0 R /Dest [10 0 R /Fit] /A << /S /GoTo /D [12 0 R /Fit] >> >> ] endobj
49 0 obj << /FT /Btn /T (f) /Subtype /Widget /Rect [0 0 1 1] >> endobj
50 0 obj << /S /JavaScript /JS (1) >> endobj
51 0 obj << /S /GoTo /D [12 0 R /Fit] >> endobj
52 0 obj << /Type /OCG /Name (layer) /Self 52 0 R >> endobj
53 0 obj << /Subtype /Link /Rect [0 0 1 1] /A << /S /URI /URI (u) /Next << /S /GoTo /D [10 0 R /Fit] >> >> >> endobj
)");
}

TEST(CopyObjects, CycleCopiedOnceAndSharedTargetsReused) {
    Copy copy(test::load_text(annotated_source()));
    const auto layer = copy.import(52);
    EXPECT_EQ(copy.dict(layer).get_reference("Self"), layer);
    EXPECT_EQ(copy.import(52), layer);
    ASSERT_EQ(copy.context.ocgs.size(), 1u);
    EXPECT_EQ(copy.context.ocgs[0], (std::pair<cos::ObjectId, cos::ObjectId>{{52, 0}, layer}));
}

TEST(CopyObjects, AnnotationsAreRecordedAndFixedAgainstThePageMap) {
    Copy copy(test::load_text(annotated_source()));
    const cos::ObjectId page = copy.target.add_object(cos::Object::null());
    copy.context.page_map.emplace(cos::ObjectId{10, 0}, page);
    std::unordered_map<cos::ObjectId, cos::ObjectId, ObjectIdHash> on_page;
    std::vector<cos::ObjectId> annots;
    for (std::uint32_t n : {40u, 41u, 42u, 43u, 45u, 46u, 49u}) {
        annots.push_back(copy.import(n));
        on_page.emplace(annots.back(), page);
    }
    EXPECT_EQ(copy.context.annotations.size(), 8u);  // 47 came along through /IRT
    EXPECT_EQ(copy.context.root_fields, (std::vector<cos::ObjectId>{annots[6]}));
    fix_imported_annotations(copy.context, copy.target, on_page);

    const auto& named = copy.dict(annots[0]);
    EXPECT_FALSE(named.contains_key("StructParent"));
    EXPECT_EQ(named.get_reference("P"), page);
    EXPECT_EQ(named.get("Dest")->as_array()->front().as_reference(), page);
    EXPECT_FALSE(copy.dict(annots[1]).contains_key("Dest"));
    const auto& go_to = *copy.dict(annots[2]).get("A")->as_dictionary();
    EXPECT_EQ(go_to.size(), 2u);
    EXPECT_EQ(go_to.get("D")->as_array()->at(1).as_name(), "XYZ");
    EXPECT_FALSE(copy.dict(annots[3]).contains_key("A"));
    // A URI action is copied whole; its /Next to an unselected page's action
    // is copied, and that action's page is not.
    const auto& uri = *copy.dict(annots[4]).get("A")->as_dictionary();
    EXPECT_EQ(uri.get("URI")->as_string()->view(), "http://example.org");
    const auto next = uri.get_reference("Next");
    ASSERT_TRUE(next);
    EXPECT_TRUE(copy.dict(*next).get("D")->as_array()->front().is_null());
}

TEST(CopyObjects, UnselectedPagesNeverLeakIntoTheTarget) {
    Copy copy(test::load_text(annotated_source()));
    copy.context.page_map.emplace(cos::ObjectId{10, 0},
                                  copy.target.add_object(cos::Object::null()));
    const auto reply = copy.import(46);
    const auto irt = copy.dict(reply).get_reference("IRT");
    ASSERT_TRUE(irt);
    EXPECT_FALSE(copy.dict(*irt).contains_key("P"));
    // Nothing in the target is a page but the target's own.
    for (std::uint32_t n : copy.target.object_numbers()) {
        const auto object = copy.target.get_object(n);
        if (const auto* d = object->dict_of(); d && d->get_name("Type") == "Page")
            ADD_FAILURE() << "page copied as object " << n;
    }
}

TEST(CopyObjects, ActionsCopiedWholeStillReachSelectedPages) {
    Copy copy(test::load_text(annotated_source()));
    const cos::ObjectId page = copy.target.add_object(cos::Object::null());
    copy.context.page_map.emplace(cos::ObjectId{10, 0}, page);
    const auto link = copy.import(53);
    fix_imported_annotations(copy.context, copy.target, {});
    const auto& action = *copy.dict(link).get("A")->as_dictionary();
    const auto& next = *action.get("Next")->as_dictionary();
    EXPECT_EQ(next.get("D")->as_array()->front().as_reference(), page);
}

TEST(CopyObjects, AnnotationWithoutOwnerGetsItsTargetsRemapped) {
    Copy copy(test::load_text(annotated_source()));
    const cos::ObjectId page = copy.target.add_object(cos::Object::null());
    copy.context.page_map.emplace(cos::ObjectId{10, 0}, page);
    const auto list = copy.import(48);
    const auto held = copy.target.get_object(list.number);
    const auto& link = *held->as_array()->front().as_dictionary();
    EXPECT_FALSE(link.contains_key("P"));
    EXPECT_EQ(link.get("Dest")->as_array()->front().as_reference(), page);
    EXPECT_FALSE(link.contains_key("A"));
    EXPECT_TRUE(copy.context.annotations.empty());
}

TEST(CopyObjects, LongReferenceChainsUseNoStack) {
    // A /Next chain of 200,000 actions.
    cos::Document source = cos::Document::create();
    constexpr std::uint32_t kLength = 100'000;
    const std::uint32_t first = source.next_object_number();
    for (std::uint32_t i = 0; i < kLength; ++i) {
        cos::Dictionary action;
        action.set("S", cos::Object::name("JavaScript"));
        action.set("Next", cos::Object::reference(first + i + 1, 0));
        source.set_object(first + i, 0, cos::Object::dictionary(std::move(action)));
    }
    Copy copy(std::move(source));
    const auto start = copy.import(first);
    EXPECT_EQ(copy.context.object_map.size(), kLength + 1);
    EXPECT_TRUE(copy.dict(start).get_reference("Next"));
}

TEST(ResolveCopiedDestination, FollowsAtMostFourIndirections) {
    auto source = test::load_text(test::numbered_pages(
        1, "/Dests << /z /a /a /b /b /c /c /d /d [10 0 R /Fit] /e << /D /d >> >>"));
    Copy copy(std::move(source));
    copy.context.page_map.emplace(cos::ObjectId{10, 0}, cos::ObjectId{7, 0});
    EXPECT_TRUE(resolve_copied_destination(copy.context, cos::Object::name("d")));
    EXPECT_TRUE(resolve_copied_destination(copy.context, cos::Object::name("b")));
    EXPECT_TRUE(resolve_copied_destination(copy.context, cos::Object::name("a")));
    EXPECT_FALSE(resolve_copied_destination(copy.context, cos::Object::name("z")));
    EXPECT_TRUE(resolve_copied_destination(copy.context, cos::Object::name("e")));
    EXPECT_FALSE(
        resolve_copied_destination(copy.context, cos::Object::array({cos::Object::integer(0)})));
}

TEST(CopyDictionary, RepeatedKeyKeepsFirstPlaceAndLastValue) {
    Copy copy(cos::Document::create());
    cos::Dictionary dict;
    dict.push_back("Font", cos::Object::integer(1));
    dict.push_back("X", cos::Object::integer(2));
    dict.push_back("Font", cos::Object::integer(3));
    const auto out = copy_dictionary(copy.context, copy.target, dict);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out.entries()[0].first, "Font");
    EXPECT_EQ(out.entries()[0].second.as_integer(), 3);
}

}  // namespace
}  // namespace kv::organize

#include "measure/viewports.h"

#include <gtest/gtest.h>

#include <cmath>

#include "measure/tests/fixtures.h"

namespace kv::measure {
namespace {

const MeasureScale kMm{0.5, 0.5, "mm", 1, 1, "mm^2", 2, "1 pt = 0.5 mm"};
const MeasureScale kIn{2, 2, "in", 1, 1, "in^2", 2, ""};

std::string measure_text(const std::string& unit, double factor) {
    const std::string nf = "[<< /U (" + unit + ") /C " + std::to_string(factor) + " >>]";
    return "/Measure << /X " + nf + " /D " + nf + " /A [<< /U (" + unit + "2) /C 1 >>] >>";
}

cos::Array page_viewports(const cos::Document& doc) {
    auto page = measurement_page(doc, 0);
    EXPECT_TRUE(page.has_value());
    const cos::Object* vp = page->dictionary.get("VP");
    if (vp == nullptr) return {};
    return *doc.resolve(*vp)->as_array();
}

TEST(MeasureViewports, AddingChecksItsRequestAndAppends) {
    cos::Document doc = testing::one_page();
    ASSERT_TRUE(add_measurement_viewport(doc, 0, {0, 0, 100, 200}, std::string(256, 'n'), kMm));
    ASSERT_TRUE(add_measurement_viewport(doc, 0, {10, 10, 20, 20}, "second", kIn));
    const cos::Array vps = page_viewports(doc);
    ASSERT_EQ(vps.size(), 2u);
    const cos::Dictionary* second = vps[1].as_dictionary();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second->get_name("Type"), "Viewport");
    EXPECT_EQ(cos::decode_text_string(*second->get("Name")->as_string()), "second");

    struct Case {
        ViewportRect rect;
        std::size_t name_bytes;
        std::size_t page;
        const char* error;
    };
    for (const Case& c : {
             Case{{0, 0, 100, 100},
                  257,
                  0,
                  "viewport needs a positive rectangle and a name of at most 256 bytes"},
             Case{{100, 200, 0, 0},
                  1,
                  0,
                  "viewport needs a positive rectangle and a name of at most 256 bytes"},
             Case{{0, 0, 0, 10},
                  1,
                  0,
                  "viewport needs a positive rectangle and a name of at most 256 bytes"},
             Case{{0, 0, 2e9, 10}, 1, 0, kGeometryLimitMessage},
             Case{{0, 0, 10, 10}, 1, 1, "measurement page does not exist"},
         }) {
        auto added =
            add_measurement_viewport(doc, c.page, c.rect, std::string(c.name_bytes, 'n'), kMm);
        ASSERT_FALSE(added.has_value());
        EXPECT_EQ(added.error().message(), c.error);
    }
    MeasureScale bad = kMm;
    bad.precision = 9;
    EXPECT_EQ(add_measurement_viewport(doc, 0, {0, 0, 1, 1}, "x", bad).error().message(),
              "precision must be between 0 and 6 decimal places");
    EXPECT_EQ(page_viewports(doc).size(), 2u);
}

TEST(MeasureViewports, LimitOfViewportsPerPage) {
    std::string many;
    for (int i = 0; i < 1023; ++i) many += "<< /Type /Viewport >> ";
    cos::Document doc = testing::one_page("/VP [" + many + "]");
    ASSERT_TRUE(add_measurement_viewport(doc, 0, {0, 0, 1, 1}, "last", kMm));
    EXPECT_EQ(page_viewports(doc).size(), 1024u);
    EXPECT_EQ(add_measurement_viewport(doc, 0, {0, 0, 1, 1}, "over", kMm).error().message(),
              "page has too many measurement viewports");
}

TEST(MeasureViewports, AnIndirectArrayIsReplacedInPlace) {
    cos::Document doc = testing::one_page("/VP 4 0 R", "4 0 obj [] endobj\n");
    const cos::Dictionary page_before = *doc.get_object(3)->dict_of();
    ASSERT_TRUE(add_measurement_viewport(doc, 0, {0, 0, 10, 10}, "v", kMm));
    EXPECT_EQ(*doc.get_object(3)->dict_of(), page_before);
    EXPECT_EQ(doc.get_object(4)->as_array()->size(), 1u);

    cos::Document broken = testing::one_page("/VP << /Type /Viewport >>");
    EXPECT_EQ(add_measurement_viewport(broken, 0, {0, 0, 1, 1}, "v", kMm).error().message(),
              "invalid page viewports");
    EXPECT_EQ(scale_at_point(broken, 0, {1, 1}, 1, "pt").error().message(),
              "invalid page viewports");
}

TEST(MeasureViewports, ScaleAtPointPrefersTheLastCoveringViewport) {
    const std::string vp = "/VP [<< /BBox [0 0 100 100] " + measure_text("mm", 3) + " >> " +
                           "<< /BBox [200 200 100 100] " + measure_text("cm", 5) + " >> " +
                           "<< /BBox [0 0 50] " + measure_text("xx", 7) + " >> " +
                           "<< /BBox [0 /a 50 50] " + measure_text("xx", 7) + " >> " +
                           "<< /BBox [300 300 400 400] >> " +  //
                           "<< /BBox [0 0 10 10] " + measure_text("in", 9) + " >>]";
    const cos::Document doc = testing::one_page(vp);
    struct Case {
        Point at;
        const char* unit;  // null: fails with `error`
        const char* error = nullptr;
    };
    for (const Case& c : {Case{{50, 50}, "mm"}, Case{{100, 100}, "cm"}, Case{{150, 150}, "cm"},
                          Case{{5, 5}, "in"}, Case{{10, 10}, "in"}, Case{{500, 500}, "pt"},
                          Case{{350, 350}, nullptr, "viewport has no measurement scale"},
                          Case{{1e10, 0}, nullptr, kGeometryLimitMessage}}) {
        SCOPED_TRACE(c.at.x);
        auto scale = scale_at_point(doc, 0, c.at, 1, "pt");
        if (c.unit != nullptr) {
            ASSERT_TRUE(scale.has_value()) << scale.error().message();
            EXPECT_EQ(scale->unit, c.unit);
        } else {
            ASSERT_FALSE(scale.has_value());
            EXPECT_EQ(scale.error().message(), c.error);
        }
    }

    const cos::Document big_units = testing::one_page("/UserUnit 2");
    auto scale = scale_at_point(big_units, 0, {1, 1}, 0.25, "in");
    ASSERT_TRUE(scale.has_value());
    EXPECT_EQ(*scale, *scale_from_factor(0.5, "in", 2));
}

TEST(MeasureViewports, DisplayPointsAndUserSpace) {
    const cos::Document doc = testing::one_page();
    auto user = display_point_to_user(doc, 0, {0, 0});
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(*user, (Point{0, 792}));
    auto back = user_point_to_display(doc, 0, *user);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, (Point{0, 0}));

    const cos::Document turned = testing::one_page("/Rotate 90");
    for (const Point p : {Point{10, 20}, Point{300, 5}}) {
        auto u = display_point_to_user(turned, 0, p);
        ASSERT_TRUE(u.has_value());
        auto d = user_point_to_display(turned, 0, *u);
        ASSERT_TRUE(d.has_value());
        EXPECT_NEAR(d->x, p.x, 1e-9);
        EXPECT_NEAR(d->y, p.y, 1e-9);
    }
    EXPECT_EQ(display_point_to_user(doc, 0, {NAN, 0}).error().message(), kGeometryLimitMessage);
    EXPECT_EQ(display_point_to_user(doc, 3, {0, 0}).error().message(),
              "measurement page does not exist");
}

}  // namespace
}  // namespace kv::measure

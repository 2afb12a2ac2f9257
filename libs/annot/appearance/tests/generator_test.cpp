#include "annot/appearance/generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "annot/appearance/tests/appearance_fixtures.h"

namespace kv::annot {
namespace {

using namespace kv::annot::testing;

TEST(GenerateAppearance, NormalisesTheRectangleIntoTheBox) {
    cos::Dictionary square = comment("Square", {100, 200, 50, 150});
    square.set("C", reals({0, 0, 1}));
    const auto form = generate_appearance(square);
    const cos::Stream* stream = form_stream(form);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(*stream->dict.get("BBox"), reals({50, 150, 100, 200}));
    EXPECT_FALSE(stream->dict.contains_key("Matrix"));
}

TEST(GenerateAppearance, SetsOpacityAndMultiplyBlendInOneGraphicsState) {
    const auto state_of = [](const cos::Dictionary& dict) -> std::optional<cos::Object> {
        const auto form = generate_appearance(dict);
        const cos::Stream* stream = form_stream(form);
        if (stream == nullptr) return std::nullopt;
        const cos::Object* resources = stream->dict.get("Resources");
        const cos::Object* states = resources->as_dictionary()->get("ExtGState");
        if (states == nullptr) return std::nullopt;
        return *states->as_dictionary()->get("GS0");
    };
    cos::Dictionary square = comment("Square", {0, 0, 10, 10});
    square.set("C", reals({0, 0, 0}));
    square.set("CA", cos::Object::real(0.5));
    cos::Dictionary half;
    half.set("Type", cos::Object::name("ExtGState"));
    half.set("CA", cos::Object::real(0.5));
    half.set("ca", cos::Object::real(0.5));
    EXPECT_EQ(state_of(square), cos::Object::dictionary(half));
    EXPECT_TRUE(generated(square).starts_with("/GS0 gs\n"));

    for (const cos::Object& ca : {cos::Object::integer(1), cos::Object::integer(7),
                                  cos::Object::name("Half"), cos::Object::real(std::nan(""))}) {
        square.set("CA", ca);
        EXPECT_EQ(state_of(square), std::nullopt);
        EXPECT_FALSE(generated(square).starts_with("/GS0"));
    }
    square.set("CA", cos::Object::integer(-1));
    EXPECT_EQ(*state_of(square)->as_dictionary()->get("ca"), cos::Object::real(0));

    cos::Dictionary highlight = comment("Highlight", {0, 0, 100, 20});
    highlight.set("C", reals({1, 0, 0}));
    highlight.set("QuadPoints", reals({0, 20, 100, 20, 0, 10, 100, 10}));
    cos::Dictionary multiply;
    multiply.set("Type", cos::Object::name("ExtGState"));
    multiply.set("BM", cos::Object::name("Multiply"));
    multiply.set("CA", cos::Object::real(1));
    multiply.set("ca", cos::Object::real(1));
    EXPECT_EQ(state_of(highlight), cos::Object::dictionary(multiply));
}

TEST(GenerateAppearance, DeclinesUnusableDictionaries) {
    const double inf = std::numeric_limits<double>::infinity();
    const auto square = [] {
        cos::Dictionary d = comment("Square", {0, 0, 10, 10});
        d.set("C", reals({1, 0, 0}));
        return d;
    };
    const auto changed = [&](std::string_view key, cos::Object value) {
        cos::Dictionary d = square();
        d.set(key, std::move(value));
        return d;
    };
    cos::Dictionary measured_line = comment("Line", {0, 0, 10, 10});
    measured_line.set("C", reals({1, 0, 0}));
    measured_line.set("L", reals({0, 0, 10, 10}));
    measured_line.set("Measure", cos::Object::dictionary({}));
    cos::Dictionary no_subtype = square();
    no_subtype.remove("Subtype");
    cos::Dictionary bs_inf = changed("BS", cos::Object::dictionary([&] {
                                         cos::Dictionary bs;
                                         bs.set("W", cos::Object::real(inf));
                                         return bs;
                                     }()));

    const std::pair<const char*, cos::Dictionary> cases[] = {
        {"empty", {}},
        {"measure without value", measured_line},
        {"no subtype", no_subtype},
        {"subtype as string", changed("Subtype", cos::PdfString::literal("Square"))},
        {"three rect numbers", changed("Rect", reals({0, 0, 10}))},
        {"name in rect",
         changed("Rect", cos::Object::array({cos::Object::integer(0), cos::Object::name("x"),
                                             cos::Object::integer(1), cos::Object::integer(1)}))},
        {"infinite rect", changed("Rect", reals({0, 0, inf, 10}))},
        {"NaN rect", changed("Rect", reals({0, std::nan(""), 10, 10}))},
        {"cloudy square", changed("BE", cos::Object::dictionary([] {
                                      cos::Dictionary be;
                                      be.set("S", cos::Object::name("C"));
                                      return be;
                                  }()))},
        {"two colour components", changed("C", reals({1, 0}))},
        {"non-finite colour", changed("C", reals({1, std::nan(""), 0}))},
        {"infinite border width", bs_inf},
        {"link", changed("Subtype", cos::Object::name("Link"))},
        {"popup", changed("Subtype", cos::Object::name("Popup"))},
        {"widget", changed("Subtype", cos::Object::name("Widget"))},
    };
    for (const auto& [what, dict] : cases) EXPECT_EQ(generated(dict), "<none>") << what;

    cos::Dictionary solid_effect = changed("BE", cos::Object::dictionary([] {
                                               cos::Dictionary be;
                                               be.set("S", cos::Object::name("S"));
                                               return be;
                                           }()));
    EXPECT_NE(generated(solid_effect), "<none>");
    EXPECT_NE(generated(changed("C", reals({}))), "<none>");
}

}  // namespace
}  // namespace kv::annot

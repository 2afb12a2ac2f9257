#include "cos/object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace kv::cos {
namespace {

// The kind of an object is always stated: no text, number or bool slips in implicitly.
static_assert(!std::is_constructible_v<Object, const char*>);
static_assert(!std::is_constructible_v<Object, std::string>);
static_assert(!std::is_convertible_v<int, Object>);
static_assert(!std::is_convertible_v<bool, Object>);
static_assert(!std::is_convertible_v<double, Object>);

Dictionary dict_of(std::initializer_list<std::pair<const char*, Object>> entries) {
    Dictionary d;
    for (const auto& [k, v] : entries) d.push_back(k, v);
    return d;
}

std::vector<std::string> keys(const Dictionary& d) {
    std::vector<std::string> out;
    for (const auto& [k, v] : d) out.push_back(k);
    return out;
}

TEST(Dictionary, KeepsInsertionOrderThroughSetAndRemove) {
    Dictionary d =
        dict_of({{"B", Object::integer(1)}, {"A", Object::integer(2)}, {"C", Object::integer(3)}});
    d.set("A", Object::name("X"));
    EXPECT_EQ(keys(d), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_TRUE(d.get("A")->is_name("X"));
    d.set("D", Object::null());
    EXPECT_EQ(keys(d), (std::vector<std::string>{"B", "A", "C", "D"}));
    EXPECT_EQ(d.remove("B"), Object::integer(1));
    EXPECT_EQ(keys(d), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(d.remove("Q"), std::nullopt);
    EXPECT_EQ(d.size(), 3u);
}

TEST(Dictionary, DuplicateKeysActOnFirstEntryOnly) {
    Dictionary d = dict_of({{"K", Object::integer(1)}, {"K", Object::integer(2)}});
    EXPECT_EQ(*d.get("K"), Object::integer(1));
    d.remove("K");
    EXPECT_EQ(*d.get("K"), Object::integer(2));
}

TEST(Dictionary, GetIntegerConversions) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        Object value;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"integer", Object::integer(-7), -7},
        {"integral real", Object::real(3.0), 3},
        {"fractional real", Object::real(3.5), std::nullopt},
        {"infinite real", Object::real(inf), std::nullopt},
        {"nan", Object::real(nan), std::nullopt},
        {"string", Object::string(PdfString::literal("3")), std::nullopt},
        {"reference", Object::reference(3, 0), std::nullopt},
        {"huge real", Object::real(1e300), std::numeric_limits<std::int64_t>::max()},
        {"huge negative real", Object::real(-1e300), std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        Dictionary d;
        d.set("N", c.value);
        EXPECT_EQ(d.get_integer("N"), c.expected) << c.what;
    }
    EXPECT_EQ(Dictionary().get_integer("N"), std::nullopt);
}

TEST(Object, EqualityRules) {
    EXPECT_EQ(Object::real(0.0), Object::real(-0.0));
    EXPECT_NE(Object::real(std::nan("")), Object::real(std::nan("")));
    EXPECT_NE(Object::integer(1), Object::real(1.0));
    EXPECT_NE(Object::string(PdfString(Bytes{'a'}, false)),
              Object::string(PdfString(Bytes{'a'}, true)));
    EXPECT_NE(Object::name("a"), Object::string(PdfString::literal("a")));
    EXPECT_NE(Object(dict_of({{"A", Object::integer(1)}, {"B", Object::integer(2)}})),
              Object(dict_of({{"B", Object::integer(2)}, {"A", Object::integer(1)}})));
    EXPECT_EQ(Object(dict_of({{"A", Object::array({Object::null(), Object::boolean(true)})}})),
              Object(dict_of({{"A", Object::array({Object::null(), Object::boolean(true)})}})));
}

TEST(Object, CloneIsDeepButSharesStreamBytes) {
    Stream s = Stream::make(dict_of({{"Type", Object::name("XObject")}}), Bytes{1, 2, 3});
    Object original = Object::array({Object(s), Object::string(PdfString::literal("x"))});
    Object copy = original.clone();
    EXPECT_EQ(copy, original);
    copy.as_array_mut()->at(0).as_stream_mut()->dict.set("Type", Object::name("Other"));
    EXPECT_TRUE(original.as_array()->at(0).as_stream()->dict.get("Type")->is_name("XObject"));
    EXPECT_EQ(copy.as_array()->at(0).as_stream()->bytes.buffer, s.bytes.buffer);
}

TEST(Object, CollectReferencesDepthFirstWithDuplicates) {
    Object obj =
        Object::array({Object::reference(1, 0),
                       Object(dict_of({{"A", Object::reference(2, 0)},
                                       {"B", Object::array({Object::reference(1, 0)})}}))});
    std::vector<ObjectId> list;
    obj.collect_references(list);
    EXPECT_EQ(list, (std::vector<ObjectId>{{1, 0}, {2, 0}, {1, 0}}));

    std::deque<ObjectId> queue{{9, 9}};
    Object::reference(4, 1).collect_references(queue);
    Object(Stream::make(dict_of({{"Length", Object::reference(5, 0)}}), Bytes{}))
        .collect_references(queue);
    Object::integer(4).collect_references(queue);
    EXPECT_EQ(queue, (std::deque<ObjectId>{{9, 9}, {4, 1}, {5, 0}}));
}

TEST(SharedBytes, ViewsAndEquality) {
    auto buf = std::make_shared<const Bytes>(Bytes(30, 'x'));
    SharedBytes a(buf, 10, 20), b(buf, 10, 20);
    EXPECT_TRUE(SharedBytes::eq(a, b));
    EXPECT_EQ(a.size(), 10u);
    SharedBytes inverted(buf, 20, 10), beyond(buf, 25, 40);
    EXPECT_FALSE(inverted.is_valid());
    EXPECT_TRUE(inverted.empty());
    EXPECT_TRUE(beyond.empty());
    EXPECT_TRUE(SharedBytes::eq(inverted, SharedBytes::from(Bytes{})));
    EXPECT_TRUE(SharedBytes::eq(a, SharedBytes::from(Bytes(10, 'x'))));
    EXPECT_FALSE(SharedBytes::eq(a, SharedBytes::from(Bytes(10, 'y'))));
}

}  // namespace
}  // namespace kv::cos

#include <gtest/gtest.h>

#include <limits>

#include "cos/object.h"

namespace kv::cos {
namespace {

Object string_of(std::size_t n) {
    return Object::string(PdfString(Bytes(n, 'a')));
}

Object nested_in_arrays(Object inner, int levels) {
    for (int i = 0; i < levels; ++i) inner = Object::array({std::move(inner)});
    return inner;
}

TEST(RetainedSize, CountsStringsAndOwnStreamBytes) {
    auto file = std::make_shared<const Bytes>(Bytes(100, 'f'));
    EXPECT_EQ(string_of(10).retained_size(file), 10u);
    EXPECT_EQ(string_of(0).retained_size(file), 0u);
    EXPECT_EQ(Object::name("0123456789").retained_size(file), 0u);

    Dictionary d;
    d.set("S", string_of(3));
    d.set("N", Object::integer(1000));
    Stream from_file(d, SharedBytes(file, 10, 60));
    EXPECT_EQ(Object(from_file).retained_size(file), 3u);
    Stream edited = Stream::make(d, Bytes(1000, 'e'));
    EXPECT_EQ(Object(edited).retained_size(file), 1003u);
    Stream broken(d, SharedBytes(std::make_shared<const Bytes>(Bytes(5)), 0, 50));
    EXPECT_EQ(Object(broken).retained_size(file), 3u);
}

// Deep nesting must not hide memory from the cache budget: a string counts at any depth.
TEST(RetainedSize, CountsAtAnyDepth) {
    auto file = std::make_shared<const Bytes>();
    EXPECT_EQ(nested_in_arrays(string_of(7), 4).retained_size(file), 7u);
    EXPECT_EQ(nested_in_arrays(string_of(7), 5).retained_size(file), 7u);
    EXPECT_EQ(nested_in_arrays(string_of(7), 128).retained_size(file), 7u);

    Dictionary d;
    d.set("Deep", nested_in_arrays(Object::array({string_of(5), string_of(6)}), 40));
    Stream s = Stream::make(d, Bytes(4));
    EXPECT_EQ(nested_in_arrays(Object(s), 40).retained_size(file), 15u);
}

TEST(RetainedSize, FileBufferIsRecognisedByIdentity) {
    auto file = std::make_shared<const Bytes>(Bytes(64, 'f'));
    auto same_content = std::make_shared<const Bytes>(*file);
    Array items;
    for (int i = 0; i < 3; ++i)
        items.push_back(Object(Stream(Dictionary(), SharedBytes(file, 0, 64))));
    EXPECT_EQ(Object::array(items).retained_size(file), 0u);
    EXPECT_EQ(Object::array(items).retained_size(same_content), 192u);
}

}  // namespace
}  // namespace kv::cos

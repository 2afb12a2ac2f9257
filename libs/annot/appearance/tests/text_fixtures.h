#pragma once
// Shared by the tests of the text side of appearances: the build tree's font data (the
// fallback faces) and small dictionary builders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "cos/object.h"
#include "fonts/face.h"

namespace kv::annot::testing {

// Tests that need the fallback faces of the build tree; skipped where the font data is not
// installed.
class FallbackFacesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("KV_DATA_DIR", KV_BINARY_DIR "/data", 1);
        if (fonts::builtin_faces().empty() || fonts::builtin_faces().front().file().empty())
            GTEST_SKIP() << "font data not installed";
    }
};

inline cos::Object text(std::string_view utf8) {
    return cos::Object::string(cos::encode_text_string(utf8));
}
inline cos::Object name(std::string_view n) {
    return cos::Object::name(n);
}
inline cos::Object num(double v) {
    return cos::Object::real(v);
}
inline cos::Object numbers(std::initializer_list<double> values) {
    cos::Array a;
    for (double v : values) a.push_back(cos::Object::real(v));
    return cos::Object::array(std::move(a));
}

inline cos::Dictionary dict(
    std::initializer_list<std::pair<std::string_view, cos::Object>> entries) {
    cos::Dictionary d;
    for (const auto& [k, v] : entries) d.push_back(std::string(k), v);
    return d;
}

}  // namespace kv::annot::testing

#pragma once
// Loading test documents from bytes and text. Test-only helper.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "cos/document.h"

namespace kv::cos_test {

inline std::shared_ptr<const cos::Bytes> shared(const std::string& text) {
    return std::make_shared<const cos::Bytes>(text.begin(), text.end());
}

// A document that must load: on failure the test fails and an empty document stands in.
inline cos::Document load(const cos::Bytes& bytes,
                          std::optional<std::string> password = std::nullopt) {
    std::optional<cos::Bytes> pw;
    if (password) pw = cos::Bytes(password->begin(), password->end());
    auto doc =
        cos::Document::load(std::make_shared<const cos::Bytes>(bytes), pw, cos::kMaxDecodeLimit);
    EXPECT_TRUE(doc.has_value()) << (doc ? "" : doc.error().message());
    return doc ? std::move(*doc) : cos::Document();
}

}  // namespace kv::cos_test

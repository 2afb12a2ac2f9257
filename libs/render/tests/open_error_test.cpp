#include "render/open_error.h"

#include <gtest/gtest.h>

namespace kv::render {
namespace {

TEST(OpenError, DisplayTexts) {
    struct Case {
        OpenError error;
        const char* text;
    } cases[] = {
        {OpenError::not_readable("the document has no pages"),
         "the file is not a readable PDF: the document has no pages"},
        {OpenError::password_required(), "the document is protected by a password"},
        {OpenError::password_incorrect(), "the password is incorrect"},
        {OpenError::message("encryption not supported: AESV4"), "encryption not supported: AESV4"},
        {OpenError::message(""), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.message(), c.text);
}

}  // namespace
}  // namespace kv::render

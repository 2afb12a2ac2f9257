#include "cos/error.h"

#include <gtest/gtest.h>

namespace kv::cos {
namespace {

TEST(CosError, Texts) {
    struct Case {
        CosError error;
        const char* text;
    } cases[] = {
        {CosError::not_pdf(), "not a PDF file (no %PDF- header)"},
        {CosError::syntax(1234, "unexpected end of data"),
         "syntax error at byte 1234: unexpected end of data"},
        {CosError::missing_object(12), "object 12 is missing"},
        {CosError::not_dictionary({12, 0}), "object 12 0 R is not a dictionary"},
        {CosError::decode(""), "stream data could not be decoded: "},
        {CosError::password_required(), "the document is protected by a password"},
        {CosError::wrong_password(), "the password is incorrect"},
        {CosError::unsupported_security("unsupported security handler: /Foo"),
         "unsupported security: unsupported security handler: /Foo"},
        {CosError::lock_poisoned(), "internal lock poisoned"},
        {CosError::decode_limited(),
         "this document was opened read-only with a decode limit and cannot be saved"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.message(), c.text);
}

}  // namespace
}  // namespace kv::cos

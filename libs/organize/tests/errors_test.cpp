#include "organize/errors.h"

#include <gtest/gtest.h>

#include <limits>

namespace kv::organize {
namespace {

TEST(OrganizeErrors, Texts) {
    const struct {
        OrganizeError error;
        const char* text;
    } cases[] = {
        {OrganizeError::no_page_tree(), "the document has no page tree"},
        {OrganizeError::page_does_not_exist(0), "page 1 does not exist"},
        {OrganizeError::page_does_not_exist(std::numeric_limits<std::uint64_t>::max()),
         "page 18446744073709551615 does not exist"},
        {OrganizeError::must_keep_one_page(), "a document must keep at least one page"},
        {OrganizeError::not_dictionary({12, 0}), "object 12 0 R is not a dictionary"},
        {OrganizeError::operation_failed("rotation must be a multiple of 90 degrees"),
         "rotation must be a multiple of 90 degrees"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.message(), c.text);
}

TEST(OutlineErrors, Texts) {
    EXPECT_EQ(OutlineError::not_found({1, 0}).message(), "there is no bookmark at [1, 0]");
    EXPECT_EQ(OutlineError::not_found({}).message(), "there is no bookmark at []");
    EXPECT_EQ(OutlineError(OrganizeError::no_page_tree()).message(),
              "the document has no page tree");
    EXPECT_EQ(OutlineError(cos::CosError::not_dictionary({3, 1})).message(),
              "object 3 1 R is not a dictionary");
}

}  // namespace
}  // namespace kv::organize

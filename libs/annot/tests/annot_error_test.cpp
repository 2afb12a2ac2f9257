#include "annot/annot_error.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace kv::annot {
namespace {

TEST(AnnotError, MessagesOfEveryCase) {
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const std::pair<AnnotError, std::string> cases[] = {
        {AnnotError::no_page_tree(), "the document has no page tree"},
        {AnnotError::page_not_found(0), "page 1 does not exist"},
        {AnnotError::page_not_found(max), "page 18446744073709551615 does not exist"},
        {AnnotError::comment_not_found(2, 5), "there is no comment 5 on page 2"},
        {AnnotError::invalid("invalid caret"), "invalid caret"},
        {AnnotError::cannot_restyle("Polygon"),
         "Polygon comments can't be restyled yet (their appearance can't be regenerated)"},
        {AnnotError::undrawable_text("the standard fonts can't draw x"),
         "the standard fonts can't draw x"},
        {AnnotError::cos(cos::CosError::wrong_password()),
         cos::CosError::wrong_password().message()},
        {AnnotError::cos(cos::CosError::not_dictionary({12, 0})),
         "object 12 0 R is not a dictionary"},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(error.message(), text);
        std::ostringstream sink;
        sink << error;
        EXPECT_EQ(sink.str(), text);
    }
}

}  // namespace
}  // namespace kv::annot

#include "organize/insert_pages.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

using namespace kv;
using namespace kv::organize;

std::size_t helvetica_fonts(const cos::Document& doc) {
    std::size_t n = 0;
    for (std::uint32_t number : doc.object_numbers()) {
        const cos::Dictionary* d = doc.get_object(number)->dict_of();
        if (d != nullptr && d->get_name("BaseFont") == std::string_view("Helvetica")) ++n;
    }
    return n;
}

TEST(InsertPages, SharesTheTargetsIdenticalResources) {
    auto target = test::load_text(test::numbered_pages(2));
    auto source = test::load_text(test::numbered_pages(3));
    auto inserted = import_pages_and_deduplicate(target, source, {1, 1}, 1, FieldRenaming::Rename);
    ASSERT_TRUE(inserted) << inserted.error().message();
    ASSERT_EQ(inserted->new_pages.size(), 2u);
    EXPECT_EQ(helvetica_fonts(target), 1u);
    // Both copies of the page share their content stream, so the target holds it once.
    const auto contents = [&](cos::ObjectId page) {
        return target.get_object(page.number)->dict_of()->get_reference("Contents");
    };
    EXPECT_EQ(contents(inserted->new_pages[0]), contents(inserted->new_pages[1]));
    const auto path = test::save_to(target, "insert-dedup");
    EXPECT_EQ(test::qpdf_problems(path), "");
    EXPECT_EQ(test::page_texts(path),
              (std::vector<std::string>{"Page 1", "Page 2", "Page 2", "Page 2"}));

    auto copies = import_page_copies(target, source, {5}, 0);
    ASSERT_FALSE(copies);
    EXPECT_EQ(copies.error().message(), "page 6 does not exist");
}

}  // namespace

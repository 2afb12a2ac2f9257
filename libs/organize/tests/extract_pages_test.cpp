#include "organize/extract_pages.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "organize/document_info.h"
#include "organize/pages.h"

namespace {

using namespace kv;
using namespace kv::organize;
using organize_test::load_objects;

// Pages 3 and 4 share the XObject dictionary 5; page 3 draws /Im1, page 4 draws /Im2, and
// page 6 (content that cannot be decoded) shares it too.
constexpr const char* kShared = R"(1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 6 0 R] /Count 3 /MediaBox [0 0 10 10] >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /Resources << /XObject 5 0 R >> /Contents 10 0 R >> endobj
4 0 obj << /Type /Page /Parent 2 0 R /Resources << /XObject 5 0 R >> /Contents 11 0 R >> endobj
6 0 obj << /Type /Page /Parent 2 0 R /Resources << /XObject 5 0 R >> /Contents 12 0 R >> endobj
5 0 obj << /Im1 7 0 R /Im2 8 0 R >> endobj
7 0 obj << /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray /Length 1 >> stream
a
endstream endobj
8 0 obj << /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray /Length 1 >> stream
b
endstream endobj
10 0 obj << /Length 10 >> stream
/Im1 Do   
endstream endobj
11 0 obj << /Length 10 >> stream
/Im2 Do   
endstream endobj
12 0 obj << /Length 3 /Filter /NoSuchDecode >> stream
xyz
endstream endobj
20 0 obj << /Title (Shared) /Author (Me) /Producer (Them) >> endobj
)";

std::vector<std::string> xobject_names(const cos::Document& doc, std::size_t page) {
    auto pages = collect_pages(doc);
    const cos::Dictionary& dict = *doc.get_object((*pages)[page].id.number)->dict_of();
    const auto resources = doc.resolve_dict(*dict.get("Resources"));
    const auto xobjects = doc.resolve_dict(*resources->get("XObject"));
    std::vector<std::string> names;
    for (const auto& entry : *xobjects) names.push_back(entry.first);
    return names;
}

TEST(ExtractPages, DropsNamesOnlyOtherPagesDraw) {
    auto source = load_objects(kShared, "/Info 20 0 R");
    using Names = std::vector<std::string>;
    struct Case {
        const char* name;
        std::vector<std::uint64_t> pages;
        Names first;
    };
    const Case cases[] = {
        {"one page", {0}, Names{"Im1"}},
        {"both pages", {1, 0}, Names{"Im1", "Im2"}},
        {"undecodable content keeps all", {0, 2}, Names{"Im1", "Im2"}},
    };
    for (const Case& c : cases) {
        auto extracted = extract_pages(source, c.pages);
        ASSERT_TRUE(extracted) << c.name << ": " << extracted.error().message();
        EXPECT_EQ(xobject_names(*extracted, 0), c.first) << c.name;
    }
    auto one = extract_pages(source, {1});
    ASSERT_TRUE(one);
    EXPECT_EQ(info_string(*one, "Title"), "Shared");
    EXPECT_EQ(info_string(*one, "Author"), "Me");
    EXPECT_EQ(info_string(*one, "Producer"), std::nullopt);
    auto missing = extract_pages(source, {3});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "page 4 does not exist");
}

}  // namespace

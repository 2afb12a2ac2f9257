#include "organize/dictionary_pruning.h"

#include <gtest/gtest.h>

namespace {

using namespace kv;
using organize::retain_dictionary_keys;

cos::Dictionary images(std::initializer_list<const char*> keys) {
    cos::Dictionary d;
    for (const char* k : keys) d.push_back(k, cos::Object::integer(1));
    return d;
}

std::vector<std::string> keys_of(const cos::Dictionary& d) {
    std::vector<std::string> out;
    for (const auto& e : d) out.push_back(e.first);
    return out;
}

TEST(RetainDictionaryKeys, KeepsOnlyTheSet) {
    cos::Dictionary d = images({"Im1", "Im2", "Im3"});
    EXPECT_EQ(retain_dictionary_keys(d, {"Im2"}), 2u);
    EXPECT_EQ(keys_of(d), std::vector<std::string>{"Im2"});

    cos::Dictionary all = images({"Im1", "Im2"});
    EXPECT_EQ(retain_dictionary_keys(all, {"Im1", "Im2", "Im9"}), 0u);
    EXPECT_EQ(keys_of(all), (std::vector<std::string>{"Im1", "Im2"}));

    cos::Dictionary twice = images({"A", "B", "A"});
    EXPECT_EQ(retain_dictionary_keys(twice, {}), 3u);
    EXPECT_TRUE(twice.empty());
}

TEST(FindRdfLiEnd, FirstEndTag) {
    EXPECT_EQ(organize::find_rdf_li_end("abc</rdf:li>"), 3u);
    EXPECT_EQ(organize::find_rdf_li_end("x</rdf:li></rdf:li>"), 1u);
    EXPECT_EQ(organize::find_rdf_li_end("abc</rdf:l"), std::nullopt);
}

}  // namespace

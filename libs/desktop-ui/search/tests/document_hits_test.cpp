#include "desktop-ui/search/document_hits.h"

#include <gtest/gtest.h>

#include "desktop-ui/translate.h"

namespace desktop_ui::search {
namespace {

kv::render::SharedPageText page_of(std::string_view words) {
    auto page = std::make_shared<kv::render::PageText>();
    bool space = false;
    for (char c : words) {
        if (c == ' ') {
            space = true;
            continue;
        }
        kv::render::TextChar ch;
        ch.text = std::string(1, c);
        page->chars.push_back(ch);
        page->line_ids.push_back(0);
        page->space_before.push_back(space ? 1 : 0);
        space = false;
    }
    return page;
}

TEST(DocumentHits, AtMostEightTitledHitsCachedBySignature) {
    const Translator tr(english_locale(), locale_catalog(english_locale()));
    std::unordered_map<std::uint64_t, kv::render::SharedPageText> texts;
    texts[2] = page_of("alpha beta alpha gamma alpha");
    texts[0] = page_of("alpha one alpha two alpha three alpha four alpha five alpha six");
    DocumentHitCache cache;
    const auto& hits = document_hits(cache, 7, texts, "alpha", tr);
    ASSERT_EQ(hits.size(), kMaxDocumentHits);
    EXPECT_EQ(hits[0].page, 0U);  // pages in order
    EXPECT_EQ(hits[6].page, 2U);
    EXPECT_EQ(hits[0].title.rfind("Page 1 \u00b7 alpha one", 0), 0U);
    EXPECT_EQ(hits[7].title.rfind("Page 3 \u00b7 ", 0), 0U);
    const auto* first = &hits;
    EXPECT_EQ(&document_hits(cache, 7, texts, "alpha", tr), first);
    const auto sig = cache.signature;
    texts[2] = page_of("alpha");  // extracted anew
    document_hits(cache, 7, texts, "alpha", tr);
    EXPECT_NE(cache.signature, sig);
    EXPECT_TRUE(document_hits(cache, 7, {}, "alpha", tr).empty());

    const DocumentHit hit{"", 7, 0, 0, 5};
    EXPECT_TRUE(document_hit_still_valid(hit, *page_of("alpha"), "alpha"));
    EXPECT_FALSE(document_hit_still_valid(hit, *page_of("xalpha"), "alpha"));
}

}  // namespace
}  // namespace desktop_ui::search

#include "desktop-ui/view/frame_links.h"

#include <gtest/gtest.h>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/view/tests/view_fixtures.h"

namespace desktop_ui::view {
namespace {

struct LinksTest : ::testing::Test {
    AppState state;
    std::vector<ViewPage> pages = testing::pages_of(6);
    DocView view = new_document_view(3, pages, DefaultView{});
    LinkPrompts prompts;
    LinkServices services;
    int layer_calls = 0;
    bool layers_change = true;

    void SetUp() override {
        services.set_layer_states = [this](const kv::render::LayerStateAction&) {
            ++layer_calls;
            return layers_change;
        };
        services.address_refusal = [](const std::string& a) -> std::optional<std::string> {
            if (a.rfind("https:", 0) == 0 || a.rfind("mailto:", 0) == 0) return std::nullopt;
            return "not a web or mail address";
        };
        // Relative names are taken against the source's folder; no source, no folder.
        services.resolve_linked_file = [](const std::string& spec,
                                          const std::optional<std::string>& source)
            -> tl::expected<std::filesystem::path, std::string> {
            std::filesystem::path p(spec);
            if (p.is_absolute()) return p.lexically_normal();
            if (!source) return tl::unexpected(std::string("the document has no folder"));
            return (std::filesystem::path(*source).parent_path() / p).lexically_normal();
        };
    }

    void activate(LinkActivation::LinkedPdf link) {
        LinkActivation a{link};
        apply_link_activation(state, view, pages, prompts, a, services);
        follow_linked_pdf(state, view, prompts, link, services);
    }
};

TEST_F(LinksTest, DestinationsAddressesLayersAndUnsupportedKinds) {
    apply_link_activation(state, view, pages, prompts, {LinkActivation::GoTo{4, {}}}, services);
    EXPECT_EQ(view.current_page, 4u);
    EXPECT_EQ(view.back_history.back(), 0u);

    apply_link_activation(state, view, pages, prompts, {LinkActivation::Address{"javascript:x"}},
                          services);
    EXPECT_FALSE(prompts.address);
    EXPECT_NE(state.status->find("A link"), std::string::npos);
    apply_link_activation(state, view, pages, prompts,
                          {LinkActivation::Address{"https://a.example"}}, services);
    ASSERT_TRUE(prompts.address);
    EXPECT_EQ(prompts.address->requester, "A link");
    apply_link_activation(state, view, pages, prompts,
                          {LinkActivation::Address{"https://b.example"}}, services);
    EXPECT_EQ(prompts.address->address, "https://a.example") << "one question at a time";

    view.page_texts[0] = nullptr;
    view.laid_out = true;
    layers_change = false;
    apply_link_activation(state, view, pages, prompts, {LinkActivation::Layers{}}, services);
    EXPECT_EQ(view.page_texts.size(), 1u) << "nothing changed, the cache stays";
    layers_change = true;
    apply_link_activation(state, view, pages, prompts, {LinkActivation::Layers{}}, services);
    EXPECT_TRUE(view.page_texts.empty()) << "pages render again with the new layers";
    EXPECT_EQ(layer_calls, 2);

    apply_link_activation(state, view, pages, prompts, {LinkActivation::Unsupported{"Launch"}},
                          services);
    EXPECT_EQ(state.status, "This PDF uses the unsupported Launch action.");
}

TEST_F(LinksTest, LinkedPdfsWaitForConfirmationWhateverTheirPath) {
    services.document_path = "/docs/reports/a.pdf";
    for (const char* spec : {"../x.pdf", "b.pdf", "/abs/c.pdf"}) {
        prompts = {};
        activate({spec, 2, {}});
        ASSERT_TRUE(prompts.linked_file) << spec;
        EXPECT_EQ(prompts.linked_file->source, DocId{3});
        EXPECT_EQ(view.current_page, 0u) << "nothing opened or moved before the answer";
    }
    prompts = {};
    activate({"../x.pdf", 2, {}});
    EXPECT_EQ(prompts.linked_file->path, std::filesystem::path("/docs/x.pdf"));

    activate({"/abs/other.pdf", 0, {}});
    EXPECT_EQ(prompts.linked_file->path, std::filesystem::path("/docs/x.pdf"))
        << "a second link while one waits has no effect";

    EXPECT_FALSE(answer_linked_file_prompt(prompts, false)) << "declined: nothing opens";
    EXPECT_FALSE(prompts.linked_file);
    activate({"../x.pdf", 2, {}});
    auto open = answer_linked_file_prompt(prompts, true);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->page, 2u);
}

TEST_F(LinksTest, RelativeLinkOfAnUnsavedDocumentReportsWhy) {
    activate({"x.pdf", 0, {}});
    EXPECT_FALSE(prompts.linked_file);
    EXPECT_EQ(state.status, "Couldn't follow linked PDF: the document has no folder");
}

}  // namespace
}  // namespace desktop_ui::view

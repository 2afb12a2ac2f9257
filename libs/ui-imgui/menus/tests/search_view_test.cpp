#include "ui-imgui/menus/search_view.h"

#include <gtest/gtest.h>

#include "desktop-ui/search/search_text.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/testing/headless.h"

namespace ui_imgui {
namespace {

using namespace desktop_ui::search;

struct SearchFixture {
    testing::HeadlessContext gui;
    desktop_ui::Translator tr{desktop_ui::english_locale(),
                              desktop_ui::locale_catalog(desktop_ui::english_locale())};
    UniversalSearchMemory memory;
    SearchSources sources;
    SearchFrame frame_in;
    SearchOutcome out;
    desktop_ui::WidgetSnapshot tree;

    SearchFixture() {
        sources.tools = {{"combine", "Combine files"}, {"scan", "Scan & OCR"}};
        sources.commands = {{"page.combine", "Combine files…", "Document", "Pages", "", true},
                            {"file.save", "Save", "File", "File", "Ctrl+S", true}};
        frame_in.sources = &sources;
        frame_in.language = "en";
        frame_in.tool_keys = {"combine", "scan"};
    }
    void frame() {
        gui.frame([&] {
            desktop_ui::WidgetTreeBuilder b;
            b.begin_frame();
            ImGui::SetNextWindowPos({900, 0});
            ImGui::SetNextWindowSize({300, 48});
            ImGui::Begin("mode_bar", nullptr, ImGuiWindowFlags_NoDecoration);
            draw_search_field(memory, tr, frame_in.modal_pending, &b);
            ImGui::End();
            auto o = show_universal_search(memory, frame_in, tr, &b);
            if (o.choice || o.document_hit) out = o;
            tree = b.finish();
        });
    }
};

TEST(SearchView, TypedQueryEnterChoosesTheBestRow) {
    SearchFixture f;
    request_universal_search(f.memory);
    f.frame();
    f.frame();
    ImGui::GetIO().AddInputCharactersUTF8("merge");
    f.frame();
    EXPECT_EQ(f.memory.query, "merge");
    EXPECT_TRUE(f.memory.active);
    f.frame();
    f.gui.key(ImGuiKey_Enter);
    f.frame();
    ASSERT_TRUE(f.out.choice.has_value());
    EXPECT_EQ(f.out.choice->kind, SearchChoice::Kind::RunCommand);
    EXPECT_EQ(f.out.choice->command, "page.combine");
    EXPECT_EQ(f.memory.recents, std::vector<std::string>{"tool:combine"});
    EXPECT_FALSE(f.memory.active);
}

TEST(SearchView, WrongLayoutRescueAndModalHold) {
    SearchFixture f;
    request_universal_search(f.memory);
    f.frame();
    f.frame();  // the field takes the focus
    ImGui::GetIO().AddInputCharactersUTF8(latin_keys_to_arabic("save").c_str());
    f.frame();
    f.frame();
    EXPECT_EQ(f.memory.query, latin_keys_to_arabic("save"));
    bool listed = false;
    for (const auto& [id, n] : f.tree.nodes)
        listed = listed || (n.role == "ListItem" && n.label == "Save");
    EXPECT_TRUE(listed);
    f.frame_in.modal_pending = true;
    f.frame();
    EXPECT_FALSE(f.memory.active);
}

}  // namespace
}  // namespace ui_imgui

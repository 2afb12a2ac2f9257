#include "ui-imgui/look/gated_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop-ui/control/widget_tree.h"
#include "testsupport/imgui_harness.h"
#include "ui-imgui/look/look_context.h"

namespace ui_imgui::look {
namespace {

class GatedButtonTest : public ::testing::Test {
  protected:
    // Hovers, presses and releases the pointer over the first widget of the
    // window and gathers what the body reported over the three frames.
    GatedResponse click(const std::function<GatedResponse()>& body) {
        GatedResponse all;
        const auto frame = [&] {
            tree_.begin_frame();
            set_widget_tree(&tree_);
            ui_.frame([&] {
                const GatedResponse r = body();
                all.clicked = all.clicked || r.clicked;
                all.changed = all.changed || r.changed;
            });
            set_widget_tree(nullptr);
            last_ = tree_.finish();
        };
        ui_.mouse(6, 6);
        frame();
        ui_.button(true);
        frame();
        ui_.button(false);
        frame();
        ui_.mouse(-1, -1);
        frame();
        return all;
    }

    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const auto& [id, node] : last_.nodes)
            if (node.label) out.push_back(*node.label);
        return out;
    }

    kv::testsupport::Harness ui_;
    desktop_ui::WidgetTreeBuilder tree_;
    desktop_ui::WidgetSnapshot last_;
};

TEST_F(GatedButtonTest, EveryKindClicksWhenEnabledAndNeverWhenDisabled) {
    const GatedButton cases[] = {
        gated::kUnlock,
        gated::kCombine,
        gated::kDeletePages,
        gated::kFitToPage,
        gated::kBookmarksBeforeSelected,
        gated::kTopLevelBookmarks,
        gated::kColour,
        gated::kChromeIcon,
    };
    for (const GatedButton& b : cases) {
        SCOPED_TRACE(std::string(b.text) + " kind " + std::to_string(static_cast<int>(b.kind)));
        for (const bool enabled : {true, false}) {
            bool checked = false;
            std::uint8_t choice = 0;
            GatedColour colour{0.25F, 0.5F, 0.75F};
            GatedBinding binding{&checked, &choice, &colour, "Close panel", "x", 4};
            const GatedResponse r = click([&] { return gated_button(b, enabled, binding); });
            EXPECT_EQ(r.clicked, enabled);
            const bool edits = b.kind == GatedKind::CheckBox ||
                               b.kind == GatedKind::WrappingCheckBox ||
                               b.kind == GatedKind::RadioRow;
            EXPECT_EQ(r.changed, enabled && edits);
            EXPECT_EQ(checked, enabled && (b.kind == GatedKind::CheckBox ||
                                           b.kind == GatedKind::WrappingCheckBox));
            EXPECT_EQ(choice, enabled && b.kind == GatedKind::RadioRow ? 3 : 0);
            EXPECT_EQ(colour, (GatedColour{0.25F, 0.5F, 0.75F}));
        }
    }
}

TEST_F(GatedButtonTest, DisabledCheckBoxesKeepATrueValueAndShowDisabled) {
    for (const GatedButton& b : {gated::kIncludeImages, gated::kBookmarksBeforeSelected}) {
        bool checked = true;
        const GatedResponse r =
            click([&] { return gated_button(b, false, {.checked = &checked}); });
        EXPECT_FALSE(r.clicked) << b.text;
        EXPECT_TRUE(checked) << b.text;
        const auto node = std::find_if(last_.nodes.begin(), last_.nodes.end(), [&](const auto& n) {
            return n.second.label == std::string(b.text);
        });
        ASSERT_NE(node, last_.nodes.end()) << b.text;
        EXPECT_TRUE(node->second.disabled) << b.text;
        EXPECT_EQ(node->second.toggled, desktop_ui::Toggled::True) << b.text;
    }
}

TEST_F(GatedButtonTest, TopLevelBookmarksShowsTheCountAndAChosenRowStaysUnchanged) {
    std::uint8_t choice = 3;
    const GatedResponse r = click([&] {
        return gated_button(gated::kTopLevelBookmarks, true, {.choice = &choice, .count = 12});
    });
    EXPECT_TRUE(r.clicked);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(choice, 3);
    const auto shown = labels();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Top-level bookmarks (12)"), shown.end());
}

TEST_F(GatedButtonTest, OnlyClearAllAndTheDigitalIdRemoveArePlain) {
    int plain = 0;
    for (const auto& instance : gated::kInstances) {
        if (instance.button.kind != GatedKind::TextButton) continue;
        const bool expect_plain =
            (instance.button.text == "Clear all" && instance.where == "the redaction panel") ||
            (instance.button.text == "Remove" && instance.where == "digital-ID settings");
        EXPECT_EQ(instance.button.flag, !expect_plain)
            << instance.button.text << " in " << instance.where;
        plain += expect_plain ? 1 : 0;
    }
    EXPECT_EQ(plain, 2);
}

TEST_F(GatedButtonTest, CallersTextIsUsedUnchangedAndUntranslatedLabelsStayEnglish) {
    struct Case {
        std::function<GatedResponse()> draw;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {[] {
             return gated_button(gated::kPrinterSettings, true,
                                 {.caller_text = "Printer: Office {n}"});
         },
         "Printer: Office {n}"},
        {[] {
             return GatedResponse{accent_label_callback("An untranslated label"), false};
         },
         "An untranslated label"},
        {[] {
             return GatedResponse{plain_label_callback("Another untranslated label"), false};
         },
         "Another untranslated label"},
    };
    for (const auto& c : cases) {
        const GatedResponse r = click(c.draw);
        EXPECT_TRUE(r.clicked) << c.shown;
        const auto shown = labels();
        EXPECT_NE(std::find(shown.begin(), shown.end(), c.shown), shown.end()) << c.shown;
    }
}

}  // namespace
}  // namespace ui_imgui::look

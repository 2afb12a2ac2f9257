#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/control/control_frame.h"
#include "desktop-ui/frame/tests/fake_frame_context.h"
#include "desktop-ui/frame/tests/test_documents.h"

namespace desktop_ui {
namespace {

using json = nlohmann::json;
using testing::FakeFrameContext;

struct Fixture {
    Fixture() {
        auto [control, handle] = start_control_channel([] {});
        state.control = std::move(control);
        listener = std::move(handle);
    }
    ControlOutcome run(const std::string& method, const json& params) {
        return dispatch_control_request(state, ctx, method, params);
    }
    std::string error(const std::string& method, const json& params) {
        auto outcome = run(method, params);
        auto* answer = std::get_if<ControlAnswer>(&outcome.value);
        if (!answer || *answer) return "(no error)";
        return answer->error();
    }
    json value(const std::string& method, const json& params) {
        auto outcome = run(method, params);
        auto* answer = std::get_if<ControlAnswer>(&outcome.value);
        if (!answer) return "(deferred)";
        if (!*answer) return "error: " + answer->error();
        return **answer;
    }
    std::size_t queued() { return state.control->shared->input.size(); }
    void widget(WidgetId id, const char* role, const char* label, bool disabled = false) {
        WidgetNode node;
        node.role = role;
        node.label = label;
        node.supports_click = true;
        node.supports_focus = std::string(role) == "TextInput";
        node.disabled = disabled;
        node.bounds = WidgetBounds{0, 0, 10, 10};
        auto& snap = state.control->shared->snapshot;
        snap.root = 0;
        snap.nodes[0].role = "Window";
        snap.nodes[0].children.push_back(id);
        snap.nodes[id] = node;
    }

    AppState state;
    ListenerHandle listener;
    FakeFrameContext ctx;
};

TEST(ControlDispatch, ParameterChecksAnswerTheFirstFaultAndQueueNothing) {
    Fixture f;
    const std::vector<std::tuple<std::string, json, std::string>> cases = {
        {"ui.quit", {{"x", 1}}, "ui.quit: unknown parameter x"},
        {"ui.quit", json::array(), "ui.quit: params must be an object"},
        {"ui.resize",
         {{"width", 319}, {"height", 400}},
         "ui.resize: width must be between 320 and 8192 logical points"},
        {"ui.resize",
         {{"width", 400}, {"height", 400}, {"b", 1}, {"a", 1}},
         "ui.resize: unknown parameter a"},
        {"ui.resize", nullptr, "ui.resize: params must be an object"},
        {"ui.move", {{"x", 1e39}, {"y", 1}}, "ui.move: x must be a finite coordinate in points"},
        {"ui.key",
         {{"key", "Hyper"}},
         "ui.key: unknown key Hyper (names are the toolkit's key names, such as A, "
         "Enter, Escape, ArrowDown, F5\xE2\x80\xA6)"},
        {"ui.key",
         {{"key", "Enter"}, {"modifiers", {"ctrl", "meta"}}},
         "ui.key: unknown modifier \"meta\" (command, shift, alt, ctrl)"},
        {"ui.type", json::object(), "ui.type: missing string parameter text"},
        {"ui.set", {{"key", "x"}}, "ui.set: missing parameter value"},
        {"ui.set", json::object(), "ui.set: missing parameter value"},
        {"ui.set", {{"value", 1}}, "ui.set: missing string parameter key"},
        {"ui.screenshot", {{"region", {0, 0, 10}}}, "region must be [x0, y0, x1, y1] in points"},
        {"ui.screenshot", {{"region", {5, 0, 5, 10}}}, "region must be [x0, y0, x1, y1] in points"},
        {"ui.drag",
         {{"from", {1}}, {"to", {2, 2}}},
         "ui.drag: from must be [x, y], finite coordinates in points"},
        {"ui.drag",
         {{"from", {1, 2}}, {"to", {2, 2, 3}}},
         "ui.drag: to must be [x, y], finite coordinates in points"},
        {"ui.drag",
         {{"from", {1e300, 2}}, {"to", {2, 2}}},
         "ui.drag: from must be [x, y], finite coordinates in points"},
        {"ui.drag",
         {{"from", {3e38, 0}}, {"to", {-3e38, 0}}},
         "ui.drag: from and to must be a finite distance apart, in points"},
        {"ui.drag",
         {{"from", {1, 2}}, {"to", {2, 2}}, {"button", "thumb"}},
         "ui.drag: unknown button \"thumb\" (primary, secondary, middle)"},
        {"ui.click", {{"id", "-1"}}, "ui.click: id must be a widget id from ui.inspect"},
        {"ui.click", {{"id", "1.5"}}, "ui.click: id must be a widget id from ui.inspect"},
        {"ui.click", {{"x", 3}}, "ui.click: pass id, label, or x and y"},
        {"ui.focus", {{"id", 1}, {"label", "a"}}, "ui.focus: pass exactly one widget id or label"},
        {"ui.focus", {{"other", 1}}, "ui.focus: unknown parameter other"},
        {"ui.command", {{"id", "File.Open"}}, "unknown command \"File.Open\" (see ui.commands)"},
        {"ui.set", {{"key", "bogus"}, {"value", "1"}}, "unknown option bogus"},
        {"UI.STATE", nullptr,
         "unknown method UI.STATE (ui.state, ui.inspect, ui.click, ui.focus, ui.resize, ui.quit, "
         "ui.move, ui.drag, "
         "ui.type, ui.key, ui.command, ui.commands, ui.set, ui.open, ui.screenshot)"},
    };
    for (const auto& [method, params, expected] : cases) {
        EXPECT_EQ(f.error(method, params), expected) << method << " " << params.dump();
        EXPECT_EQ(f.queued(), 0u) << method;
    }
}

TEST(ControlDispatch, InputMethodsQueueBatchesAndWaitOneFrameMore) {
    Fixture f;
    auto key = f.run("ui.key", {{"key", "Enter"}, {"modifiers", {"ctrl", "shift"}}});
    auto* after = std::get_if<ControlOutcome::AfterFrames>(&key.value);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->frames, 3u);
    EXPECT_EQ(after->answer, (json{{"key", "Enter"}}));
    ASSERT_EQ(f.queued(), 2u);
    const auto& press = std::get<KeyEvent>(f.state.control->shared->input.front().front());
    EXPECT_TRUE(press.down && press.mods.ctrl && press.mods.shift);

    auto resize = f.run("ui.resize", {{"width", 320}, {"height", 8192}});
    ASSERT_TRUE(std::holds_alternative<ControlOutcome::AfterFrames>(resize.value));
    EXPECT_EQ(std::get<ControlOutcome::AfterFrames>(resize.value).answer,
              (json{{"requested", {320.0, 8192.0}}}));

    auto shot = f.run("ui.screenshot", {{"region", {0, "x", 0, 10, 10}}});
    EXPECT_TRUE(std::holds_alternative<ControlOutcome::Screenshot>(shot.value));
    EXPECT_EQ(f.value("ui.quit", json::object()),
              (json{{"needs_confirmation", false}, {"quitting", true}}));
}

TEST(ControlDispatch, DeferredAnswerComesAfterTheFrameThatProcessedTheInput) {
    Fixture f;
    auto [sender, receiver] = make_reply_channel();
    auto pending = send_control_request(f.listener, "ui.type", {{"text", "hi"}});
    serve_control_requests(f.state, f.ctx);  // taken at frame count 0, due 2
    bool more = false;
    ASSERT_TRUE(take_input_batch(*f.state.control->shared, more));
    finish_control_frame(*f.state.control->shared, {});
    serve_control_requests(f.state, f.ctx);
    EXPECT_FALSE(pending.wait_until(std::chrono::steady_clock::now()));
    finish_control_frame(*f.state.control->shared, {});
    serve_control_requests(f.state, f.ctx);
    auto answer = pending.wait_until(std::chrono::steady_clock::now() + std::chrono::seconds(1));
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ(**answer, (json{{"typed", true}}));
}

TEST(ControlLookup, InspectFiltersAndClickFindsOneWidgetByLabelOrId) {
    Fixture f;
    f.widget(12, "Button", "Save changes");
    f.widget(13, "MenuItem", "Save");
    f.widget(14, "Button", "save");
    f.widget(15, "TextInput", "\xC3\x84pfel", true);
    EXPECT_EQ(f.value("ui.inspect", {{"query", "Save"}})["count"], 3);
    const auto none = f.value("ui.inspect", {{"limit", 0}});
    EXPECT_EQ(none["count"], 4);
    EXPECT_EQ(none["truncated"], true);
    EXPECT_EQ(f.value("ui.inspect", {{"focused", true}})["count"], 0);
    EXPECT_EQ(f.value("ui.inspect", {{"role", "menuitem"}})["widgets"][0]["id"], "13");

    auto by_label = f.run("ui.click", {{"label", "SAVE"}});  // the button wins over the menu item
    ASSERT_TRUE(std::holds_alternative<ControlOutcome::AfterFrames>(by_label.value));
    EXPECT_EQ(std::get<ControlOutcome::AfterFrames>(by_label.value).answer,
              (json{{"clicked", "14"}, {"label", "save"}}));
    EXPECT_EQ(f.error("ui.click", {{"label", "save"}, {"role", "button"}}), "(no error)");
    EXPECT_EQ(f.error("ui.click", {{"label", "nothing"}}),
              "ui.click: no enabled clickable widget labelled nothing (try ui.inspect with query)");
    EXPECT_TRUE(std::holds_alternative<ControlOutcome::AfterFrames>(
        f.run("ui.click", {{"id", "+12"}}).value));
    EXPECT_TRUE(
        std::holds_alternative<ControlOutcome::AfterFrames>(f.run("ui.click", {{"id", 12}}).value));
    EXPECT_EQ(f.error("ui.click", {{"id", 99}}),
              "ui.click: no widget with id 99 on screen (run ui.inspect again)");
    EXPECT_EQ(f.error("ui.click", {{"id", 15}}), "ui.click: widget 15 (\xC3\x84pfel) is disabled");
    // Full case mapping for clicks, ASCII only for focus.
    EXPECT_EQ(
        f.error("ui.click", {{"label", "\xC3\xA4pfel"}}),
        "ui.click: no enabled clickable widget labelled \xC3\xA4pfel (try ui.inspect with query)");
    EXPECT_EQ(f.error("ui.focus", {{"id", 12}}),
              "ui.focus: widget 12 is disabled or not focusable");
}

TEST(ControlRequests, CommandsSetAndOpen) {
    Fixture f;
    const auto commands = f.value("ui.commands", nullptr)["commands"];
    ASSERT_EQ(commands.size(), 198u);
    EXPECT_EQ(commands.back()["id"], "ui.dock");
    EXPECT_EQ(f.value("ui.set", {{"key", "panel"}, {"value", "tags"}}),
              (json{{"set", "panel"}, {"value", "tags"}}));
    EXPECT_EQ(f.error("ui.set", {{"key", "home"}, {"value", 3}}), "(no error)");
    EXPECT_EQ(f.value("ui.set", {{"key", "palette"}, {"value", 3}})["value"], "3");
    EXPECT_EQ(f.error("ui.set", {{"key", "page"}, {"value", 3}}), "`page` needs an open document");

    const auto dir = kv::testsupport::fresh_temp_dir("kv-control-open");
    const auto path = testing::write_pdf(dir, "a.pdf").string();
    f.state.open_in_place = true;
    EXPECT_EQ(f.value("ui.open", {{"path", path}}),
              (json{{"opened", path}, {"password_prompt", false}}));
    // Open already: its tab comes forward and the answer says opened.
    f.state.active_tab.reset();
    EXPECT_EQ(f.value("ui.open", {{"path", path}}),
              (json{{"opened", path}, {"password_prompt", false}}));
    EXPECT_EQ(f.value("ui.open", {{"path", path}}),
              (json{{"opened", path}, {"password_prompt", false}}));
    EXPECT_EQ(f.error("ui.open", {{"path", (dir / "missing.pdf").string()}}),
              "Couldn't read missing.pdf: No such file or directory");
    const auto state = f.value("ui.state", nullptr);
    EXPECT_EQ(state["documents"].size(), 1u);
    EXPECT_EQ(state["right_panel"], "Tags");
    EXPECT_EQ(state["active"]["page"], 1);
    EXPECT_TRUE(state.contains("window"));
    // A dirty document asks before quitting.
    engine_document(f.state, state["documents"][0]["doc"])->modified = true;
    EXPECT_EQ(f.value("ui.quit", nullptr),
              (json{{"needs_confirmation", true}, {"quitting", false}}));
    EXPECT_TRUE(f.state.close_prompt);
}

TEST(ControlScreenshot, CropsToTheRegionAndRefusesOneOutsideTheWindow) {
    FrameContext::Screenshot shot{1, 4, 2, std::vector<std::uint32_t>(8, 0xFF0000FFu)};
    auto whole = screenshot_answer(shot, std::nullopt, 1.0F);
    ASSERT_TRUE(whole);
    EXPECT_EQ((*whole)["width"], 4);
    auto crop = screenshot_answer(shot, ControlRegion{1, 0, 10, 1}, 1.0F);
    ASSERT_TRUE(crop);
    EXPECT_EQ((*crop)["width"], 3);
    EXPECT_EQ((*crop)["height"], 1);
    auto outside = screenshot_answer(shot, ControlRegion{5, 0, 9, 1}, 1.0F);
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.error(), "the region is outside the window");
}

}  // namespace
}  // namespace desktop_ui

namespace desktop_ui {
namespace {

TEST(ControlFileOwnership, RemovedAtTheEndOnlyWhileItStillNamesThisProcess) {
    const auto dir = kv::testsupport::fresh_temp_dir("kv-control-owned");
    const auto ours = dir / "ours.json";
    const auto theirs = dir / "theirs.json";
    std::ofstream(ours) << json({{"pid", ::getpid()}, {"port", 1}, {"token", "t"}}).dump();
    std::ofstream(theirs) << json({{"pid", 1}, {"port", 1}, {"token", "t"}}).dump();
    { OwnedControlFile a(ours.string()), b(theirs.string()); }
    EXPECT_FALSE(std::filesystem::exists(ours));
    EXPECT_TRUE(std::filesystem::exists(theirs));
}

}  // namespace
}  // namespace desktop_ui

#include "desktop-ui/dock_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace desktop_ui {
namespace {

using nlohmann::json;

json parse(std::string_view text) {
    return json::parse(text);
}

std::string read_error(const json& value) {
    auto r = read_workspace(value);
    return r ? std::string("accepted") : r.error();
}

TEST(DockJson, DefaultWorkspaceTextAndRoundTrip) {
    const std::string text = write_workspace(default_dock_layout()).dump();
    EXPECT_EQ(
        text,
        R"({"hidden":[],"layout":{"floating":[],"root":{"Split":{"axis":"Horizontal",)"
        R"("first":{"Tabs":{"active":0,"panels":["tools"]}},"second":{"Split":{"axis":"Horizontal",)"
        R"("first":{"Tabs":{"active":0,"panels":["canvas"]}},"second":{"Tabs":{"active":0,)"
        R"("panels":["inspector"]}},"size":{"FixedSecond":330.0}}},"size":{"FixedFirst":272.0}}}}})");
    auto back = read_workspace(parse(text));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, default_dock_layout());
}

TEST(DockJson, RichWorkspaceRoundTrips) {
    Workspace w = default_dock_layout();
    w.layout.root->split()->first = mardel_ui::make_stack<PanelId>({{PanelId::tools, false, 0.1f}});
    w.layout.root->split()->second->split()->second = mardel_ui::make_split<PanelId>(
        DockAxis::Vertical, SplitSize::ratio(0.25f), mardel_ui::make_tabs<PanelId>({}, 0),
        mardel_ui::make_tabs<PanelId>({PanelId::inspector}, 0));
    HiddenPanel h;
    h.panel = PanelId::inspector;
    h.location.floating = DockRect{1, 2, 3, 4};
    h.location.anchor = PanelId::tools;
    h.location.placement = PanelPlacement::tab(PanelId::canvas);
    h.location.size = SplitSize::fixed_second(12.5f);
    h.location.stack = StackMemo{true, std::nullopt};
    h.location.sibling = {PanelId::canvas, PanelId::tools};
    w.hidden.push_back(h);
    w.layout.floating.push_back({{PanelId::tools}, 0, {-5, 6.5f, 7, 8}});

    const json written = write_workspace(w);
    EXPECT_EQ(
        written["layout"]["root"]["Split"]["first"].dump(),
        R"({"Stack":{"entries":[{"height":0.10000000149011612,"open":false,"panel":"tools"}]}})");
    EXPECT_EQ(
        written["hidden"][0][1].dump(),
        R"({"anchor":"tools","floating":[1.0,2.0,3.0,4.0],"placement":{"Tab":{"before":"canvas"}},)"
        R"("sibling":["canvas","tools"],"size":{"FixedSecond":12.5},"stack":[true,null]})");
    auto back = read_workspace(parse(written.dump()));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, w);
}

TEST(DockJson, NonFiniteNumbersAreWrittenAsNull) {
    Workspace w = default_dock_layout();
    w.layout.root->split()->size = SplitSize::ratio(std::nanf(""));
    w.layout.root->split()->first =
        mardel_ui::make_stack<PanelId>({{PanelId::tools, true, INFINITY}});
    const json written = write_workspace(w);
    EXPECT_TRUE(written["layout"]["root"]["Split"]["size"]["Ratio"].is_null());
    // A null height reads back as none; a null split size is refused.
    EXPECT_EQ(read_error(written), "invalid type: unit value, expected f32");
}

TEST(DockJson, AcceptedForms) {
    struct Case {
        const char* text;
        Workspace expected;
    };
    Workspace empty_layout;
    Workspace with_tabs;
    with_tabs.layout.root = mardel_ui::make_tabs<PanelId>({PanelId::canvas}, 0);
    Workspace stacked = with_tabs;
    stacked.layout.root = mardel_ui::make_stack<PanelId>({{PanelId::canvas, true, std::nullopt}});
    Workspace hidden = default_dock_layout();
    hidden.hidden.push_back({PanelId::tools, Location{}});
    Workspace located = hidden;
    located.hidden[0].location.placement = PanelPlacement::split(DockPlacement::Left);
    located.hidden[0].location.size = SplitSize::fixed_first(272);
    const Case cases[] = {
        {R"({})", default_dock_layout()},
        {R"([])", default_dock_layout()},
        {R"({"layout":{"floating":[]}})", empty_layout},
        {R"({"layout":{"floating":[],"root":null},"hidden":[]})", empty_layout},
        {R"({"layout":[null,[]]})", empty_layout},
        {R"({"layout":{"floating":[],"root":{"Tabs":{"panels":["canvas"],"active":0,"x":[[[]]]}}},"zz":5})",
         with_tabs},
        {R"({"layout":{"floating":[],"root":{"Tabs":{"panels":[{"canvas":null}],"active":0}}}})",
         with_tabs},
        {R"({"layout":{"floating":[],"root":{"Stack":{"entries":[{"panel":"canvas","open":true}]}}}})",
         stacked},
        {R"({"layout":{"floating":[],"root":{"Stack":{"entries":[["canvas",true,null]]}}}})",
         stacked},
        {R"({"hidden":[["tools",{"placement":{"Tab":{}}}]]})", hidden},
        {R"({"hidden":[["tools",[null,null,{"Split":"Left"},{"FixedFirst":272},null]]]})", located},
    };
    for (const auto& c : cases) {
        auto r = read_workspace(parse(c.text));
        ASSERT_TRUE(r) << c.text << ": " << r.error();
        EXPECT_EQ(*r, c.expected) << c.text;
    }
    // An `active` beyond the group is left to validation.
    auto r = read_workspace(
        parse(R"({"layout":{"floating":[],"root":{"Tabs":{"panels":[],"active":7}}}})"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->layout.root->tabs()->active, 7u);
    // A whole number written as an integer reads as a float and writes with ".0".
    r = read_workspace(parse(
        R"({"hidden":[["tools",{"placement":{"Split":"Left"},"size":{"FixedFirst":272}}]]})"));
    ASSERT_TRUE(r);
    EXPECT_EQ(write_workspace(*r)["hidden"][0][1]["size"].dump(), R"({"FixedFirst":272.0})");
}

TEST(DockJson, RefusalTexts) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"(5)", "invalid type: integer `5`, expected struct Workspace"},
        {R"("x")", "invalid type: string \"x\", expected struct Workspace"},
        {R"({"layout":{}})", "missing field `floating`"},
        {R"({"layout":{"root":null}})", "missing field `floating`"},
        {R"({"layout":true})", "invalid type: boolean `true`, expected struct Layout"},
        {R"({"layout":[null]})", "invalid length 1, expected struct Layout with 2 elements"},
        {R"({"layout":[null,[],3]})", "invalid length 3, expected fewer elements in array"},
        {R"({"layout":{"floating":{}}})", "invalid type: map, expected a sequence"},
        {R"({"layout":{"floating":[],"root":"Tabs"}})",
         "invalid type: unit variant, expected struct variant"},
        {R"({"layout":{"floating":[],"root":{"Tabs":[[],0]}}})",
         "invalid type: sequence, expected struct variant"},
        {R"({"layout":{"floating":[],"root":{"Tabs":{},"Stack":{}}}})",
         "invalid value: map, expected map with a single key"},
        {R"({"layout":{"floating":[],"root":{}}})",
         "invalid value: map, expected map with a single key"},
        {R"({"layout":{"floating":[],"root":["Tabs"]}})",
         "invalid type: sequence, expected string or map"},
        {R"({"layout":{"floating":[],"root":{"Leaf":{}}}})",
         "unknown variant `Leaf`, expected one of `Split`, `Tabs`, `Stack`"},
        {R"({"layout":{"floating":[],"root":{"Tabs":{"panels":["Canvas"],"active":0}}}})",
         "unknown variant `Canvas`, expected one of `canvas`, `tools`, `inspector`"},
        {R"({"layout":{"floating":[],"root":{"Tabs":{"panels":[{"canvas":1}],"active":0}}}})",
         "invalid type: integer `1`, expected unit"},
        {R"({"layout":{"floating":[],"root":{"Tabs":{"panels":[],"active":1.0}}}})",
         "invalid type: floating point `1.0`, expected usize"},
        {R"({"layout":{"floating":[],"root":{"Tabs":{"panels":[],"active":-1}}}})",
         "invalid value: integer `-1`, expected usize"},
        {R"({"layout":{"floating":[],"root":{"Tabs":{"panels":[]}}}})", "missing field `active`"},
        {R"({"layout":{"floating":[],"root":{"Split":{"axis":"Diagonal"}}}})",
         "unknown variant `Diagonal`, expected `Horizontal` or `Vertical`"},
        {R"({"layout":{"floating":[],"root":{"Split":{"axis":"Vertical","size":{"Ratio":0.5}}}}})",
         "missing field `first`"},
        {R"({"layout":{"floating":[],"root":{"Split":{"axis":"Vertical","size":"Ratio"}}}})",
         "invalid type: unit variant, expected newtype variant"},
        {R"({"layout":{"floating":[],"root":{"Split":{"size":{"Ratio":"0.5"}}}}})",
         "invalid type: string \"0.5\", expected f32"},
        {R"({"layout":{"floating":[],"root":{"Stack":{"entries":[{"panel":"tools"}]}}}})",
         "missing field `open`"},
        {R"({"layout":{"floating":[],"root":{"Stack":{"entries":[["tools",true]]}}}})",
         "invalid length 2, expected struct StackEntry with 3 elements"},
        {R"({"layout":{"floating":[{"panels":["tools"],"active":0,"rect":[1,2,3]}]}})",
         "invalid length 3, expected an array of length 4"},
        {R"({"layout":{"floating":[{"panels":["tools"],"active":0,"rect":[1,2,3,4,5]}]}})",
         "invalid length 5, expected fewer elements in array"},
        {R"({"layout":{"floating":[{"panels":["tools"],"active":0,"rect":{}}]}})",
         "invalid type: map, expected an array of length 4"},
        {R"({"layout":{"floating":[{"panels":["tools"],"active":0,"rect":[null,2,3,4]}]}})",
         "invalid type: unit value, expected f32"},
        {R"({"layout":{"floating":[{"panels":["tools"],"rect":[1,2,3,4]}]}})",
         "missing field `active`"},
        {R"({"layout":{"floating":[5]}})", "invalid type: integer `5`, expected struct Floating"},
        {R"({"hidden":[["tools"]]})", "invalid length 1, expected a tuple of size 2"},
        {R"({"hidden":[["tools",{},1]]})", "invalid length 3, expected fewer elements in array"},
        {R"({"hidden":["tools"]})", "invalid type: string \"tools\", expected a tuple of size 2"},
        {R"({"hidden":[["tools",{}]]})", "missing field `placement`"},
        {R"({"hidden":[["tools",[null,null,{"Tab":{}},null]]]})",
         "invalid length 4, expected struct Location with 6 elements"},
        {R"({"hidden":[["tools",{"placement":"Split"}]]})",
         "invalid type: unit variant, expected newtype variant"},
        {R"({"hidden":[["tools",{"placement":"Tab"}]]})",
         "invalid type: unit variant, expected struct variant"},
        {R"({"hidden":[["tools",{"placement":{"Dock":1}}]]})",
         "unknown variant `Dock`, expected `Tab` or `Split`"},
        {R"({"hidden":[["tools",{"placement":{"Split":"Middle"}}]]})",
         "unknown variant `Middle`, expected one of `Center`, `Left`, `Right`, `Top`, `Bottom`"},
        {R"({"hidden":[["tools",{"placement":{"Tab":{}},"stack":[true]}]]})",
         "invalid length 1, expected a tuple of size 2"},
        {R"({"hidden":[["tools",{"placement":{"Tab":{}},"stack":[1,null]}]]})",
         "invalid type: integer `1`, expected a boolean"},
        {R"({"hidden":[["tools",{"anchor":"x\"y","placement":{"Tab":{}}}]]})",
         "unknown variant `x\"y`, expected one of `canvas`, `tools`, `inspector`"},
        // Members are read in ascending name order: `anchor` fails before `placement`.
        {R"({"hidden":[["tools",{"placement":5,"anchor":5}]]})",
         "invalid type: integer `5`, expected string or map"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_error(parse(c.text)), c.error) << c.text;
}

TEST(DockJson, FloatDescriptionsUsePlainDecimals) {
    EXPECT_EQ(read_error(parse(
                  R"({"layout":{"floating":[],"root":{"Tabs":{"panels":[],"active":1e20}}}})")),
              "invalid type: floating point `100000000000000000000.0`, expected usize");
    EXPECT_EQ(read_error(parse(
                  R"({"layout":{"floating":[],"root":{"Tabs":{"panels":[],"active":-2.5e-7}}}})")),
              "invalid type: floating point `-0.00000025`, expected usize");
}

TEST(DockJson, Operations) {
    const DockOperation ops[] = {
        DockOperation::Move{PanelId::tools, PanelId::canvas,
                            PanelPlacement::split(DockPlacement::Right)},
        DockOperation::Float{PanelId::tools, {1, 2, 3, 4}},
        DockOperation::Close{PanelId::inspector},
        DockOperation::Activate{PanelId::tools},
        DockOperation::Open{PanelId::tools, std::nullopt},
        DockOperation::OpenAt{PanelId::tools, PanelId::inspector,
                              PanelPlacement::tab(PanelId::inspector)},
        DockOperation::MoveFloating{PanelId::tools, {0, 0, 10, 10}},
        DockOperation::ResizeSplit{{true, false}, SplitSize::ratio(0.3f)},
        DockOperation::SetStackOpen{PanelId::tools, false},
        DockOperation::ResizeStack{PanelId::tools, 44.0f},
    };
    for (const auto& op : ops) {
        const std::string text = write_dock_operation(op).dump();
        auto back = read_dock_operation(parse(text));
        ASSERT_TRUE(back) << text << ": " << back.error();
        EXPECT_EQ(*back, op) << text;
    }
    EXPECT_EQ(write_dock_operation(DockOperation::ResizeSplit{{true}, SplitSize::fixed_first(272)})
                  .dump(),
              R"({"ResizeSplit":{"path":[true],"size":{"FixedFirst":272.0}}})");
    EXPECT_EQ(write_dock_operation(DockOperation::Open{PanelId::tools, std::nullopt}).dump(),
              R"({"Open":{"anchor":null,"panel":"tools"}})");

    struct Case {
        const char* text;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {R"("Close")", "invalid type: unit variant, expected struct variant"},
        {R"({"Close":{"panel":"tools"}})", ""},
        {R"({"Close":{"panel":"tools","extra":[1]}})", ""},
        {R"({"Open":{"panel":"tools"}})", ""},
        {R"({"ResizeStack":{"panel":"tools"}})", ""},
        {R"({"Close":{}})", "missing field `panel`"},
        {R"({"Move":{"panel":"tools","anchor":null,"placement":{"Tab":{}}}})",
         "invalid type: unit value, expected string or map"},
        {R"({"Shrink":{}})",
         "unknown variant `Shrink`, expected one of `Move`, `Float`, `Close`, `Activate`, `Open`, "
         "`OpenAt`, "
         "`MoveFloating`, `ResizeSplit`, `SetStackOpen`, `ResizeStack`"},
        {R"({"ResizeSplit":{"path":[0],"size":{"Ratio":0.5}}})",
         "invalid type: integer `0`, expected a boolean"},
        {R"({"ResizeSplit":{"path":true,"size":{"Ratio":0.5}}})",
         "invalid type: boolean `true`, expected a sequence"},
        {R"({"SetStackOpen":{"panel":"tools","open":"yes"}})",
         "invalid type: string \"yes\", expected a boolean"},
        {R"(null)", "invalid type: unit value, expected string or map"},
    };
    for (const auto& c : cases) {
        auto r = read_dock_operation(parse(c.text));
        EXPECT_EQ(r ? std::string() : r.error(), c.error) << c.text;
    }
}

TEST(DockJson, DepthIsBoundedWhileReading) {
    // 64 levels read; 65 are refused by the reader itself, before validation.
    auto nested = [](int levels) {
        std::string text = R"({"Tabs":{"panels":[],"active":0}})";
        for (int i = 1; i < levels; ++i)
            text =
                R"({"Split":{"axis":"Vertical","size":{"Ratio":0.5},"first":{"Tabs":{"panels":[],"active":0}},"second":)" +
                text + "}}";
        return R"({"layout":{"floating":[],"root":)" + text + "}}";
    };
    auto ok = parse_json_bounded(nested(64));
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_TRUE(read_workspace(*ok));
    auto deep = parse_json_bounded(nested(65));
    ASSERT_TRUE(deep) << deep.error();
    EXPECT_EQ(read_workspace(*deep).error(), "docking layout exceeds its size or depth limit");

    // Hostile text is refused before the parser builds anything.
    const std::string hostile = std::string(100000, '[') + std::string(100000, ']');
    auto r = parse_json_bounded(hostile);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "JSON nesting exceeds 160 levels");
    // Brackets inside strings do not count.
    EXPECT_TRUE(parse_json_bounded(R"({"a":"[[[[\"[[[["})", 1));
    EXPECT_FALSE(parse_json_bounded(R"({"a":)"));
}

}  // namespace
}  // namespace desktop_ui

#include "desktop-ui/dock_json.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "desktop-ui/dock_json_detail.h"

namespace desktop_ui {
namespace {

using namespace json_detail;  // NOLINT: the reader helpers are this file's vocabulary

constexpr std::string_view kPanelNames[] = {"canvas", "tools", "inspector"};
constexpr std::string_view kNodeNames[] = {"Split", "Tabs", "Stack"};
constexpr std::string_view kPlacementNames[] = {"Tab", "Split"};
constexpr std::string_view kSideNames[] = {"Center", "Left", "Right", "Top", "Bottom"};
constexpr std::string_view kAxisNames[] = {"Horizontal", "Vertical"};
constexpr std::string_view kSizeNames[] = {"Ratio", "FixedFirst", "FixedSecond"};
constexpr std::string_view kOperationNames[] = {
    "Move",   "Float",        "Close",       "Activate",     "Open",
    "OpenAt", "MoveFloating", "ResizeSplit", "SetStackOpen", "ResizeStack"};

std::size_t index_of(std::span<const std::string_view> list, std::string_view name) {
    std::size_t i = 0;
    for (auto n : list) {
        if (n == name) return i;
        ++i;
    }
    return i;
}

std::string_view name_at(std::span<const std::string_view> list, std::size_t i) {
    return list[i];
}

// ---------------------------------------------------------------------------
// Writers.

json panel_json(PanelId p) {
    return std::string(name_at(kPanelNames, static_cast<std::size_t>(p)));
}

json optional_panel_json(const std::optional<PanelId>& p) {
    return p ? panel_json(*p) : json(nullptr);
}

json panels_json(const std::vector<PanelId>& panels) {
    json a = json::array();
    for (PanelId p : panels) a.push_back(panel_json(p));
    return a;
}

json rect_json(const DockRect& r) {
    return json::array(
        {write_f32(r.left), write_f32(r.top), write_f32(r.width), write_f32(r.height)});
}

json optional_f32_json(const std::optional<float>& v) {
    return v ? write_f32(*v) : json(nullptr);
}

json size_json(SplitSize s) {
    json o = json::object();
    o[std::string(name_at(kSizeNames, static_cast<std::size_t>(s.kind)))] = write_f32(s.value);
    return o;
}

json placement_json(const PanelPlacement& p) {
    json o = json::object();
    if (p.is_tab()) {
        o["Tab"] = json{{"before", optional_panel_json(p.before)}};
    } else {
        o["Split"] = std::string(name_at(kSideNames, static_cast<std::size_t>(p.side)));
    }
    return o;
}

json node_json(const DockNode& node) {
    json o = json::object();
    if (const auto* s = node.split()) {
        o["Split"] = json{{"axis", s->axis == DockAxis::Horizontal ? "Horizontal" : "Vertical"},
                          {"size", size_json(s->size)},
                          {"first", node_json(*s->first)},
                          {"second", node_json(*s->second)}};
    } else if (const auto* t = node.tabs()) {
        o["Tabs"] = json{{"panels", panels_json(t->panels)}, {"active", t->active}};
    } else {
        json entries = json::array();
        for (const auto& e : node.stack()->entries)
            entries.push_back(json{{"panel", panel_json(e.panel)},
                                   {"open", e.open},
                                   {"height", optional_f32_json(e.height)}});
        o["Stack"] = json{{"entries", std::move(entries)}};
    }
    return o;
}

json layout_json(const Layout& layout) {
    json floating = json::array();
    for (const auto& g : layout.floating)
        floating.push_back(json{
            {"panels", panels_json(g.panels)}, {"active", g.active}, {"rect", rect_json(g.rect)}});
    return json{{"root", layout.root ? node_json(*layout.root) : json(nullptr)},
                {"floating", std::move(floating)}};
}

json location_json(const Location& loc) {
    json stack = nullptr;
    if (loc.stack) stack = json::array({loc.stack->open, optional_f32_json(loc.stack->height)});
    return json{{"floating", loc.floating ? rect_json(*loc.floating) : json(nullptr)},
                {"anchor", optional_panel_json(loc.anchor)},
                {"placement", placement_json(loc.placement)},
                {"size", loc.size ? size_json(*loc.size) : json(nullptr)},
                {"stack", std::move(stack)},
                {"sibling", panels_json(loc.sibling)}};
}

// ---------------------------------------------------------------------------
// Readers.

Read<PanelId> read_panel(const json& value) {
    auto v = read_variant(value, kPanelNames);
    if (!v) return Fail(v.error());
    if (auto r = read_unit_data(*v); !r) return Fail(r.error());
    return static_cast<PanelId>(index_of(kPanelNames, v->name));
}

Read<std::optional<PanelId>> read_optional_panel(const json& value) {
    if (value.is_null()) return std::optional<PanelId>{};
    auto p = read_panel(value);
    if (!p) return Fail(p.error());
    return std::optional<PanelId>(*p);
}

Read<std::vector<PanelId>> read_panels(const json& value) {
    auto seq = read_sequence(value);
    if (!seq) return Fail(seq.error());
    std::vector<PanelId> out;
    out.reserve((*seq)->size());
    for (const auto& e : **seq) {
        auto p = read_panel(e);
        if (!p) return Fail(p.error());
        out.push_back(*p);
    }
    return out;
}

Read<std::optional<float>> read_optional_f32(const json& value) {
    if (value.is_null()) return std::optional<float>{};
    auto f = read_f32(value);
    if (!f) return Fail(f.error());
    return std::optional<float>(*f);
}

Read<DockRect> read_rect(const json& value) {
    auto a = read_fixed_array(value, 4, "an array of length 4");
    if (!a) return Fail(a.error());
    float v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        auto f = read_f32((**a)[i]);
        if (!f) return Fail(f.error());
        v[i] = *f;
    }
    return DockRect{v[0], v[1], v[2], v[3]};
}

Read<std::optional<DockRect>> read_optional_rect(const json& value) {
    if (value.is_null()) return std::optional<DockRect>{};
    auto r = read_rect(value);
    if (!r) return Fail(r.error());
    return std::optional<DockRect>(*r);
}

Read<SplitSize> read_size(const json& value) {
    auto v = read_variant(value, kSizeNames);
    if (!v) return Fail(v.error());
    auto data = read_newtype_data(*v);
    if (!data) return Fail(data.error());
    auto f = read_f32(**data);
    if (!f) return Fail(f.error());
    return SplitSize{static_cast<SplitSize::Kind>(index_of(kSizeNames, v->name)), *f};
}

Read<std::optional<SplitSize>> read_optional_size(const json& value) {
    if (value.is_null()) return std::optional<SplitSize>{};
    auto s = read_size(value);
    if (!s) return Fail(s.error());
    return std::optional<SplitSize>(*s);
}

template <class Enum>
Read<Enum> read_unit_enum(const json& value, std::span<const std::string_view> names) {
    auto v = read_variant(value, names);
    if (!v) return Fail(v.error());
    if (auto r = read_unit_data(*v); !r) return Fail(r.error());
    return static_cast<Enum>(index_of(names, v->name));
}

Read<PanelPlacement> read_placement(const json& value) {
    auto v = read_variant(value, kPlacementNames);
    if (!v) return Fail(v.error());
    if (v->name == "Tab") {
        auto fields = read_struct_data(*v);
        if (!fields) return Fail(fields.error());
        std::optional<PanelId> before;
        for (const auto& [name, member] : **fields) {
            if (name != "before") continue;
            auto b = read_optional_panel(member);
            if (!b) return Fail(b.error());
            before = *b;
        }
        return PanelPlacement::tab(before);
    }
    auto data = read_newtype_data(*v);
    if (!data) return Fail(data.error());
    auto side = read_unit_enum<DockPlacement>(**data, kSideNames);
    if (!side) return Fail(side.error());
    return PanelPlacement::split(*side);
}

// One field of a record: its member name and whether it must be present.
struct FieldSpec {
    std::string_view name;
    bool required;
};

// Reads a record's object members in ascending name order; `read_field(i,
// value)` reads field i. Then reports the first missing required field.
template <class ReadField>
Read<void> read_record_object(const json::object_t& object, std::initializer_list<FieldSpec> fields,
                              std::vector<bool>& seen, ReadField read_field) {
    seen.assign(fields.size(), false);
    for (const auto& entry : object) {
        const std::string& name = entry.first;
        const json& member = entry.second;
        const std::size_t i = [&] {
            std::size_t k = 0;
            for (const auto& f : fields) {
                if (f.name == name) return k;
                ++k;
            }
            return k;
        }();
        if (i == fields.size()) continue;
        if (auto r = read_field(i, member); !r) return r;
        seen[i] = true;
    }
    std::size_t i = 0;
    for (const auto& f : fields) {
        if (f.required && !seen[i]) return missing_field(f.name);
        ++i;
    }
    return {};
}

// Reads a record's array form: `min` elements required, at most the field count.
template <class ReadField>
Read<void> read_record_array(const json::array_t& array, std::size_t field_count, std::size_t min,
                             std::string_view what, std::vector<bool>& seen, ReadField read_field) {
    seen.assign(field_count, false);
    for (std::size_t i = 0; i < field_count && i < array.size(); ++i) {
        if (auto r = read_field(i, array[i]); !r) return r;
        seen[i] = true;
    }
    if (array.size() < min) return invalid_length(array.size(), what);
    if (array.size() > field_count) return invalid_length(array.size(), "fewer elements in array");
    return {};
}

// Dispatches on the record's form. `struct_name` names it in refusals.
template <class ReadField>
Read<void> read_record(const json& value, std::initializer_list<FieldSpec> fields,
                       std::size_t array_min, std::string_view struct_name, std::vector<bool>& seen,
                       ReadField read_field) {
    if (value.is_object())
        return read_record_object(value.get_ref<const json::object_t&>(), fields, seen, read_field);
    if (value.is_array())
        return read_record_array(
            value.get_ref<const json::array_t&>(), fields.size(), array_min,
            fmt::format("struct {} with {} elements", struct_name, fields.size()), seen,
            read_field);
    return invalid_type(value, fmt::format("struct {}", struct_name));
}

Read<StackEntry> read_stack_entry(const json& value) {
    StackEntry e;
    std::vector<bool> seen;
    auto r = read_record(value, {{"panel", true}, {"open", true}, {"height", false}}, 3,
                         "StackEntry", seen, [&](std::size_t i, const json& v) -> Read<void> {
                             if (i == 0) {
                                 auto p = read_panel(v);
                                 if (!p) return Fail(p.error());
                                 e.panel = *p;
                             } else if (i == 1) {
                                 auto b = read_boolean(v);
                                 if (!b) return Fail(b.error());
                                 e.open = *b;
                             } else {
                                 auto h = read_optional_f32(v);
                                 if (!h) return Fail(h.error());
                                 e.height = *h;
                             }
                             return {};
                         });
    if (!r) return Fail(r.error());
    return e;
}

Read<Floating> read_floating(const json& value) {
    Floating g;
    std::vector<bool> seen;
    auto r = read_record(value, {{"panels", true}, {"active", true}, {"rect", true}}, 3, "Floating",
                         seen, [&](std::size_t i, const json& v) -> Read<void> {
                             if (i == 0) {
                                 auto p = read_panels(v);
                                 if (!p) return Fail(p.error());
                                 g.panels = std::move(*p);
                             } else if (i == 1) {
                                 auto a = read_index(v);
                                 if (!a) return Fail(a.error());
                                 g.active = *a;
                             } else {
                                 auto rect = read_rect(v);
                                 if (!rect) return Fail(rect.error());
                                 g.rect = *rect;
                             }
                             return {};
                         });
    if (!r) return Fail(r.error());
    return g;
}

// `depth` counts tree levels from the root (1). Bounded here, while reading,
// so that recursion over a hostile text stops long before the stack is at risk.
Read<DockNode> read_node(const json& value, std::size_t depth) {
    if (depth > mardel_ui::kMaxTreeDepth)
        return Fail(std::string(mardel_ui::message(DockError::LimitExceeded)));
    auto v = read_variant(value, kNodeNames);
    if (!v) return Fail(v.error());
    auto fields = read_struct_data(*v);
    if (!fields) return Fail(fields.error());
    const json::object_t& object = **fields;
    std::vector<bool> seen;
    if (v->name == "Split") {
        DockAxis axis = DockAxis::Horizontal;
        SplitSize size;
        std::optional<DockNode> first, second;
        auto r = read_record_object(
            object, {{"axis", true}, {"size", true}, {"first", true}, {"second", true}}, seen,
            [&](std::size_t i, const json& m) -> Read<void> {
                if (i == 0) {
                    auto a = read_unit_enum<DockAxis>(m, kAxisNames);
                    if (!a) return Fail(a.error());
                    axis = *a;
                } else if (i == 1) {
                    auto s = read_size(m);
                    if (!s) return Fail(s.error());
                    size = *s;
                } else {
                    auto n = read_node(m, depth + 1);
                    if (!n) return Fail(n.error());
                    (i == 2 ? first : second) = std::move(*n);
                }
                return {};
            });
        if (!r) return Fail(r.error());
        return mardel_ui::make_split<PanelId>(axis, size, std::move(*first), std::move(*second));
    }
    if (v->name == "Tabs") {
        DockNode::Tabs tabs;
        auto r = read_record_object(object, {{"panels", true}, {"active", true}}, seen,
                                    [&](std::size_t i, const json& m) -> Read<void> {
                                        if (i == 0) {
                                            auto p = read_panels(m);
                                            if (!p) return Fail(p.error());
                                            tabs.panels = std::move(*p);
                                        } else {
                                            auto a = read_index(m);
                                            if (!a) return Fail(a.error());
                                            tabs.active = *a;
                                        }
                                        return {};
                                    });
        if (!r) return Fail(r.error());
        return DockNode(std::move(tabs));
    }
    DockNode::Stack stack;
    auto r = read_record_object(object, {{"entries", true}}, seen,
                                [&](std::size_t, const json& m) -> Read<void> {
                                    auto seq = read_sequence(m);
                                    if (!seq) return Fail(seq.error());
                                    for (const auto& e : **seq) {
                                        auto entry = read_stack_entry(e);
                                        if (!entry) return Fail(entry.error());
                                        stack.entries.push_back(std::move(*entry));
                                    }
                                    return {};
                                });
    if (!r) return Fail(r.error());
    return DockNode(std::move(stack));
}

Read<Layout> read_layout(const json& value) {
    Layout layout;
    std::vector<bool> seen;
    auto r = read_record(value, {{"root", false}, {"floating", true}}, 2, "Layout", seen,
                         [&](std::size_t i, const json& v) -> Read<void> {
                             if (i == 0) {
                                 if (v.is_null()) return {};
                                 auto n = read_node(v, 1);
                                 if (!n) return Fail(n.error());
                                 layout.root = std::move(*n);
                             } else {
                                 auto seq = read_sequence(v);
                                 if (!seq) return Fail(seq.error());
                                 for (const auto& g : **seq) {
                                     auto f = read_floating(g);
                                     if (!f) return Fail(f.error());
                                     layout.floating.push_back(std::move(*f));
                                 }
                             }
                             return {};
                         });
    if (!r) return Fail(r.error());
    return layout;
}

Read<std::optional<StackMemo>> read_stack_memo(const json& value) {
    if (value.is_null()) return std::optional<StackMemo>{};
    auto a = read_fixed_array(value, 2, "a tuple of size 2");
    if (!a) return Fail(a.error());
    auto open = read_boolean((**a)[0]);
    if (!open) return Fail(open.error());
    auto height = read_optional_f32((**a)[1]);
    if (!height) return Fail(height.error());
    return std::optional<StackMemo>(StackMemo{*open, *height});
}

Read<Location> read_location(const json& value) {
    Location loc;
    std::vector<bool> seen;
    // In the array form the first five fields must be present; `sibling` may end it.
    auto r = read_record(value,
                         {{"floating", false},
                          {"anchor", false},
                          {"placement", true},
                          {"size", false},
                          {"stack", false},
                          {"sibling", false}},
                         5, "Location", seen, [&](std::size_t i, const json& v) -> Read<void> {
                             switch (i) {
                                 case 0: {
                                     auto f = read_optional_rect(v);
                                     if (!f) return Fail(f.error());
                                     loc.floating = *f;
                                     break;
                                 }
                                 case 1: {
                                     auto a = read_optional_panel(v);
                                     if (!a) return Fail(a.error());
                                     loc.anchor = *a;
                                     break;
                                 }
                                 case 2: {
                                     auto p = read_placement(v);
                                     if (!p) return Fail(p.error());
                                     loc.placement = *p;
                                     break;
                                 }
                                 case 3: {
                                     auto s = read_optional_size(v);
                                     if (!s) return Fail(s.error());
                                     loc.size = *s;
                                     break;
                                 }
                                 case 4: {
                                     auto s = read_stack_memo(v);
                                     if (!s) return Fail(s.error());
                                     loc.stack = *s;
                                     break;
                                 }
                                 default: {
                                     auto s = read_panels(v);
                                     if (!s) return Fail(s.error());
                                     loc.sibling = std::move(*s);
                                 }
                             }
                             return {};
                         });
    if (!r) return Fail(r.error());
    return loc;
}

Read<HiddenPanel> read_hidden_panel(const json& value) {
    auto a = read_fixed_array(value, 2, "a tuple of size 2");
    if (!a) return Fail(a.error());
    auto p = read_panel((**a)[0]);
    if (!p) return Fail(p.error());
    auto loc = read_location((**a)[1]);
    if (!loc) return Fail(loc.error());
    return HiddenPanel{*p, std::move(*loc)};
}

// Reads the named fields of an operation variant's object.
template <class ReadField>
Read<void> read_operation_fields(const Variant& v, std::initializer_list<FieldSpec> fields,
                                 ReadField read_field) {
    auto object = read_struct_data(v);
    if (!object) return Fail(object.error());
    std::vector<bool> seen;
    return read_record_object(**object, fields, seen, read_field);
}

}  // namespace

nlohmann::json write_workspace(const Workspace& workspace) {
    json hidden = json::array();
    for (const auto& h : workspace.hidden)
        hidden.push_back(json::array({panel_json(h.panel), location_json(h.location)}));
    return json{{"layout", layout_json(workspace.layout)}, {"hidden", std::move(hidden)}};
}

tl::expected<Workspace, std::string> read_workspace(const nlohmann::json& value) {
    std::optional<Layout> layout;
    std::optional<std::vector<HiddenPanel>> hidden;
    std::vector<bool> seen;
    auto r = read_record(value, {{"layout", false}, {"hidden", false}}, 0, "Workspace", seen,
                         [&](std::size_t i, const json& v) -> Read<void> {
                             if (i == 0) {
                                 auto l = read_layout(v);
                                 if (!l) return Fail(l.error());
                                 layout = std::move(*l);
                             } else {
                                 auto seq = read_sequence(v);
                                 if (!seq) return Fail(seq.error());
                                 hidden.emplace();
                                 for (const auto& e : **seq) {
                                     auto h = read_hidden_panel(e);
                                     if (!h) return Fail(h.error());
                                     hidden->push_back(std::move(*h));
                                 }
                             }
                             return {};
                         });
    if (!r) return Fail(r.error());
    Workspace out = default_dock_layout();
    if (layout) out.layout = std::move(*layout);
    if (hidden) out.hidden = std::move(*hidden);
    return out;
}

nlohmann::json write_dock_operation(const DockOperation& operation) {
    json fields = std::visit(
        [](const auto& op) -> json {
            using T = std::decay_t<decltype(op)>;
            if constexpr (std::is_same_v<T, DockOperation::Move> ||
                          std::is_same_v<T, DockOperation::OpenAt>) {
                return json{{"panel", panel_json(op.panel)},
                            {"anchor", panel_json(op.anchor)},
                            {"placement", placement_json(op.placement)}};
            } else if constexpr (std::is_same_v<T, DockOperation::Float> ||
                                 std::is_same_v<T, DockOperation::MoveFloating>) {
                return json{{"panel", panel_json(op.panel)}, {"rect", rect_json(op.rect)}};
            } else if constexpr (std::is_same_v<T, DockOperation::Close> ||
                                 std::is_same_v<T, DockOperation::Activate>) {
                return json{{"panel", panel_json(op.panel)}};
            } else if constexpr (std::is_same_v<T, DockOperation::Open>) {
                return json{{"panel", panel_json(op.panel)},
                            {"anchor", optional_panel_json(op.anchor)}};
            } else if constexpr (std::is_same_v<T, DockOperation::ResizeSplit>) {
                json path = json::array();
                for (bool step : op.path) path.push_back(step);
                return json{{"path", std::move(path)}, {"size", size_json(op.size)}};
            } else if constexpr (std::is_same_v<T, DockOperation::SetStackOpen>) {
                return json{{"panel", panel_json(op.panel)}, {"open", op.open}};
            } else {
                return json{{"panel", panel_json(op.panel)},
                            {"height", optional_f32_json(op.height)}};
            }
        },
        operation.value);
    json o = json::object();
    o[std::string(name_at(kOperationNames, operation.value.index()))] = std::move(fields);
    return o;
}

tl::expected<DockOperation, std::string> read_dock_operation(const nlohmann::json& value) {
    auto v = read_variant(value, kOperationNames);
    if (!v) return Fail(v.error());
    const std::size_t kind = index_of(kOperationNames, v->name);

    PanelId panel = PanelId::canvas;
    PanelId anchor = PanelId::canvas;
    std::optional<PanelId> open_anchor;
    PanelPlacement placement;
    DockRect rect;
    std::vector<bool> path;
    SplitSize size;
    bool open = true;
    std::optional<float> height;

    auto field = [&](std::string_view name, const json& m) -> Read<void> {
        if (name == "panel") {
            auto p = read_panel(m);
            if (!p) return Fail(p.error());
            panel = *p;
        } else if (name == "anchor" && kind == 4) {
            auto a = read_optional_panel(m);
            if (!a) return Fail(a.error());
            open_anchor = *a;
        } else if (name == "anchor") {
            auto a = read_panel(m);
            if (!a) return Fail(a.error());
            anchor = *a;
        } else if (name == "placement") {
            auto p = read_placement(m);
            if (!p) return Fail(p.error());
            placement = *p;
        } else if (name == "rect") {
            auto r = read_rect(m);
            if (!r) return Fail(r.error());
            rect = *r;
        } else if (name == "path") {
            auto p = read_split_path(m);
            if (!p) return Fail(p.error());
            path = std::move(*p);
        } else if (name == "size") {
            auto s = read_size(m);
            if (!s) return Fail(s.error());
            size = *s;
        } else if (name == "open") {
            auto b = read_boolean(m);
            if (!b) return Fail(b.error());
            open = *b;
        } else {
            auto h = read_optional_f32(m);
            if (!h) return Fail(h.error());
            height = *h;
        }
        return {};
    };
    auto read_fields = [&](std::initializer_list<FieldSpec> fields) {
        return read_operation_fields(*v, fields, [&](std::size_t i, const json& m) {
            return field((fields.begin() + i)->name, m);
        });
    };

    Read<void> r;
    switch (kind) {
        case 0:
        case 5:
            r = read_fields({{"panel", true}, {"anchor", true}, {"placement", true}});
            break;
        case 1:
        case 6:
            r = read_fields({{"panel", true}, {"rect", true}});
            break;
        case 2:
        case 3:
            r = read_fields({{"panel", true}});
            break;
        case 4:
            r = read_fields({{"panel", true}, {"anchor", false}});
            break;
        case 7:
            r = read_fields({{"path", true}, {"size", true}});
            break;
        case 8:
            r = read_fields({{"panel", true}, {"open", true}});
            break;
        default:
            r = read_fields({{"panel", true}, {"height", false}});
    }
    if (!r) return Fail(r.error());
    switch (kind) {
        case 0:
            return DockOperation{DockOperation::Move{panel, anchor, placement}};
        case 1:
            return DockOperation{DockOperation::Float{panel, rect}};
        case 2:
            return DockOperation{DockOperation::Close{panel}};
        case 3:
            return DockOperation{DockOperation::Activate{panel}};
        case 4:
            return DockOperation{DockOperation::Open{panel, open_anchor}};
        case 5:
            return DockOperation{DockOperation::OpenAt{panel, anchor, placement}};
        case 6:
            return DockOperation{DockOperation::MoveFloating{panel, rect}};
        case 7:
            return DockOperation{DockOperation::ResizeSplit{std::move(path), size}};
        case 8:
            return DockOperation{DockOperation::SetStackOpen{panel, open}};
        default:
            return DockOperation{DockOperation::ResizeStack{panel, height}};
    }
}

tl::expected<SplitSize, std::string> read_split_size(const nlohmann::json& value) {
    return read_size(value);
}

tl::expected<std::vector<bool>, std::string> read_split_path(const nlohmann::json& value) {
    auto seq = read_sequence(value);
    if (!seq) return Fail(seq.error());
    std::vector<bool> path;
    path.reserve((*seq)->size());
    for (const auto& step : **seq) {
        auto b = read_boolean(step);
        if (!b) return Fail(b.error());
        path.push_back(*b);
    }
    return path;
}

tl::expected<nlohmann::json, std::string> parse_json_bounded(std::string_view text,
                                                             std::size_t max_depth) {
    if (!nesting_within(text, max_depth))
        return Fail(fmt::format("JSON nesting exceeds {} levels", max_depth));
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        return Fail(std::string(e.what()));
    }
}

}  // namespace desktop_ui

#include "desktop-ui/control/control_frame.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "desktop-ui/app/dock_requests.h"
#include "desktop-ui/frame/key_names.h"

namespace desktop_ui {
namespace {

using json = nlohmann::json;
using Error = tl::unexpected<std::string>;

constexpr const char* kMethodList =
    "ui.state, ui.inspect, ui.click, ui.focus, ui.resize, ui.quit, ui.move, ui.drag, ui.type, "
    "ui.key, ui.command, "
    "ui.commands, ui.set, ui.open, ui.screenshot";
constexpr std::uint64_t kDefaultInspectLimit = 500;
constexpr double kMinWindowSide = 320.0;
constexpr double kMaxWindowSide = 8192.0;

double monotonic_seconds() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

ControlOutcome answer(json value) {
    return {ControlAnswer(std::move(value))};
}
ControlOutcome failure(std::string text) {
    return {ControlAnswer(Error(std::move(text)))};
}

json finite_or_null(double value) {
    return std::isfinite(value) ? json(value) : json(nullptr);
}

std::string lower_full(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

bool ascii_iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto l = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (l(a[i]) != l(b[i])) return false;
    }
    return true;
}

// Parameter helpers: the value, or the error text.
tl::expected<std::string, std::string> required_string_param(const std::string& method,
                                                             const json& params, const char* name) {
    if (params.is_object()) {
        const auto it = params.find(name);
        if (it != params.end() && it->is_string()) return it->get<std::string>();
    }
    return Error(method + ": missing string parameter " + name);
}

std::optional<std::string> check_control_params(const std::string& method, const json& params,
                                                std::initializer_list<const char*> names,
                                                bool takes_params) {
    if (params.is_null() && !takes_params) return std::nullopt;
    if (!params.is_object()) return method + ": params must be an object";
    // nlohmann keeps object members sorted by key: ascending key order.
    for (const auto& [key, value] : params.items()) {
        (void)value;
        if (std::find_if(names.begin(), names.end(), [&](const char* n) { return key == n; }) ==
            names.end()) {
            return method + ": unknown parameter " + key;
        }
    }
    return std::nullopt;
}

tl::expected<float, std::string> coordinate_param(const std::string& method, const json& params,
                                                  const char* name) {
    const auto it = params.find(name);
    if (it != params.end() && it->is_number()) {
        const double d = it->get<double>();
        if (std::isfinite(static_cast<float>(d))) return static_cast<float>(d);
    }
    return Error(method + ": " + name + " must be a finite coordinate in points");
}

tl::expected<float, std::string> window_size_param(const json& params, const char* name) {
    const auto it = params.find(name);
    if (it != params.end() && it->is_number()) {
        const double d = it->get<double>();
        if (d >= kMinWindowSide && d <= kMaxWindowSide) return static_cast<float>(d);
    }
    return Error(std::string("ui.resize: ") + name +
                 " must be between 320 and 8192 logical points");
}

tl::expected<int, std::string> pointer_button_param(const std::string& method, const json& params) {
    const auto it = params.find("button");
    if (it == params.end() || !it->is_string()) return 0;
    const auto value = it->get<std::string>();
    if (value == "primary" || value == "left") return 0;
    if (value == "secondary" || value == "right") return 1;
    if (value == "middle") return 2;
    return Error(method + ": unknown button " + json(value).dump() +
                 " (primary, secondary, middle)");
}

tl::expected<KeyMods, std::string> modifiers_param(const std::string& method, const json& params) {
    KeyMods mods;
    const auto it = params.find("modifiers");
    if (it == params.end() || !it->is_array()) return mods;
    for (const auto& entry : *it) {
        const std::string value = entry.is_string() ? entry.get<std::string>() : std::string();
        if (value == "ctrl" || value == "control") {
            mods.ctrl = true;
        } else if (value == "shift") {
            mods.shift = true;
        } else if (value == "alt" || value == "option") {
            mods.alt = true;
        } else if (value == "cmd" || value == "command") {
            mods.ctrl = true;
        } else if (value == "mac_cmd") {
            mods.super = true;
        } else {
            return Error(method + ": unknown modifier " + json(value).dump() +
                         " (command, shift, alt, ctrl)");
        }
    }
    return mods;
}

tl::expected<std::optional<ControlRegion>, std::string> region_param(const json& params) {
    if (!params.is_object()) return std::optional<ControlRegion>();
    const auto it = params.find("region");
    if (it == params.end() || it->is_null()) return std::optional<ControlRegion>();
    std::vector<float> numbers;
    if (it->is_array()) {
        for (const auto& entry : *it) {
            if (entry.is_number()) numbers.push_back(entry.get<float>());
        }
    }
    if (numbers.size() != 4 || !(numbers[0] < numbers[2]) || !(numbers[1] < numbers[3])) {
        return Error(std::string("region must be [x0, y0, x1, y1] in points"));
    }
    return std::optional<ControlRegion>(
        ControlRegion{numbers[0], numbers[1], numbers[2], numbers[3]});
}

// A widget id: an unsigned integer, or decimal digits with an optional "+".
std::optional<WidgetId> widget_id_param(const json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= 0) return static_cast<WidgetId>(v);
        return std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    std::string_view text = value.get_ref<const std::string&>();
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    WidgetId id = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<WidgetId>(c - '0');
        if (id > (std::numeric_limits<WidgetId>::max() - digit) / 10) return std::nullopt;
        id = id * 10 + digit;
    }
    return id;
}

json widget_record(const WidgetId id, const WidgetNode& node, std::uint64_t depth, bool focused) {
    json r;
    r["clickable"] = node.supports_click;
    r["depth"] = depth;
    if (node.description) r["description"] = *node.description;
    r["enabled"] = !node.disabled;
    r["focusable"] = node.supports_focus;
    if (focused) r["focused"] = true;
    r["id"] = std::to_string(id);
    if (node.label) r["label"] = *node.label;
    if (node.bounds) {
        r["rect"] = json::array({finite_or_null(node.bounds->x0), finite_or_null(node.bounds->y0),
                                 finite_or_null(node.bounds->x1), finite_or_null(node.bounds->y1)});
    }
    r["role"] = node.role;
    if (node.selected) r["selected"] = *node.selected;
    if (node.toggled) {
        r["toggled"] = *node.toggled == Toggled::True    ? "true"
                       : *node.toggled == Toggled::Mixed ? "mixed"
                                                         : "false";
    }
    if (node.value) r["value"] = *node.value;
    return r;
}

ControlOutcome inspect(ControlShared& shared, const json& params) {
    std::optional<std::string> query, role;
    std::optional<bool> focused;
    std::uint64_t limit = kDefaultInspectLimit;
    if (params.is_object()) {
        if (auto it = params.find("query"); it != params.end() && it->is_string())
            query = lower_full(*it);
        if (auto it = params.find("role"); it != params.end() && it->is_string())
            role = lower_full(*it);
        if (auto it = params.find("focused"); it != params.end() && it->is_boolean())
            focused = it->get<bool>();
        if (auto it = params.find("limit");
            it != params.end() && it->is_number_integer() && *it >= 0)
            limit = it->get<std::uint64_t>();
    }
    std::lock_guard lock(shared.mutex);
    const auto& snap = shared.snapshot;
    json widgets = json::array();
    std::uint64_t count = 0;
    std::vector<std::pair<WidgetId, std::uint64_t>> stack;
    if (snap.root) stack.emplace_back(*snap.root, 0);
    while (!stack.empty()) {
        const auto [id, depth] = stack.back();
        stack.pop_back();
        const auto found = snap.nodes.find(id);
        if (found == snap.nodes.end()) continue;
        const WidgetNode& node = found->second;
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it)
            stack.emplace_back(*it, depth + 1);
        if (depth == 0 && snap.root == id) continue;
        const bool is_focused = snap.focused == id;
        if (role && lower_full(node.role) != *role) continue;
        if (query) {
            const std::string text =
                lower_full(node.label.value_or("") + " " + node.value.value_or("") + " " +
                           node.description.value_or(""));
            if (text.find(*query) == std::string::npos) continue;
        }
        if (focused && *focused != is_focused) continue;
        ++count;
        if (widgets.size() < limit) widgets.push_back(widget_record(id, node, depth, is_focused));
    }
    return answer(
        {{"count", count}, {"truncated", widgets.size() < count}, {"widgets", std::move(widgets)}});
}

ControlOutcome click(ControlShared& shared, const json& params) {
    if (!params.is_object()) return failure("ui.click: pass id, label, or x and y");
    const auto x_it = params.find("x");
    const auto y_it = params.find("y");
    if (x_it != params.end() && y_it != params.end() && x_it->is_number() && y_it->is_number()) {
        auto x = coordinate_param("ui.click", params, "x");
        if (!x) return failure(x.error());
        auto y = coordinate_param("ui.click", params, "y");
        if (!y) return failure(y.error());
        auto button = pointer_button_param("ui.click", params);
        if (!button) return failure(button.error());
        const std::uint32_t frames =
            queue_input_batches(shared, {InputBatch{PointerMoveEvent{*x, *y}},
                                         InputBatch{PointerButtonEvent{*button, true, {}}},
                                         InputBatch{PointerButtonEvent{*button, false, {}}}});
        return {ControlOutcome::AfterFrames{frames, {{"clicked", json::array({*x_it, *y_it})}}}};
    }
    std::unique_lock lock(shared.mutex);
    const auto& snap = shared.snapshot;
    std::optional<WidgetId> target;
    if (const auto id_it = params.find("id"); id_it != params.end()) {
        const auto id = widget_id_param(*id_it);
        if (!id) return failure("ui.click: id must be a widget id from ui.inspect");
        if (!snap.nodes.count(*id)) {
            return failure("ui.click: no widget with id " + std::to_string(*id) +
                           " on screen (run ui.inspect again)");
        }
        target = id;
    } else if (const auto label_it = params.find("label");
               label_it != params.end() && label_it->is_string()) {
        const std::string wanted = label_it->get<std::string>();
        const std::string wanted_lower = lower_full(wanted);
        // Candidates in the tree's drawing order.
        std::vector<WidgetId> candidates;
        std::vector<WidgetId> stack;
        if (snap.root) stack.push_back(*snap.root);
        while (!stack.empty()) {
            const WidgetId id = stack.back();
            stack.pop_back();
            const auto found = snap.nodes.find(id);
            if (found == snap.nodes.end()) continue;
            for (auto it = found->second.children.rbegin(); it != found->second.children.rend();
                 ++it)
                stack.push_back(*it);
            const auto& node = found->second;
            if (node.supports_click && !node.disabled && node.label &&
                lower_full(*node.label) == wanted_lower) {
                candidates.push_back(id);
            }
        }
        if (const auto role_it = params.find("role");
            role_it != params.end() && role_it->is_string()) {
            const std::string role = role_it->get<std::string>();
            std::erase_if(candidates,
                          [&](WidgetId id) { return !ascii_iequal(snap.nodes.at(id).role, role); });
        } else if (candidates.size() >= 2) {
            std::vector<WidgetId> others;
            for (auto id : candidates) {
                if (snap.nodes.at(id).role != "MenuItem") others.push_back(id);
            }
            if (!others.empty()) candidates = std::move(others);
        }
        if (candidates.empty()) {
            return failure("ui.click: no enabled clickable widget labelled " + wanted +
                           " (try ui.inspect with query)");
        }
        if (candidates.size() >= 2) {
            return failure("ui.click: " + std::to_string(candidates.size()) +
                           " widgets are labelled " + wanted + "; click one by id");
        }
        target = candidates.front();
    } else {
        return failure("ui.click: pass id, label, or x and y");
    }
    const WidgetNode& node = snap.nodes.at(*target);
    if (node.disabled) {
        return failure("ui.click: widget " + std::to_string(*target) + " (" +
                       node.label.value_or("unlabelled") + ") is disabled");
    }
    AccessActionEvent action{*target, false, 0, 0};
    if (node.bounds) {
        action.x = (node.bounds->x0 + node.bounds->x1) * 0.5F;
        action.y = (node.bounds->y0 + node.bounds->y1) * 0.5F;
    }
    const json label = node.label ? json(*node.label) : json(nullptr);
    lock.unlock();
    const std::uint32_t frames = queue_input_batches(shared, {InputBatch{action}});
    return {ControlOutcome::AfterFrames{frames,
                                        {{"clicked", std::to_string(*target)}, {"label", label}}}};
}

ControlOutcome focus(ControlShared& shared, const json& params) {
    if (auto refused = check_control_params("ui.focus", params, {"id", "label"}, true))
        return failure(*refused);
    std::unique_lock lock(shared.mutex);
    const auto& snap = shared.snapshot;
    const bool has_id = params.contains("id");
    const bool has_label = params.contains("label");
    const bool label_string = has_label && params.at("label").is_string();
    if ((has_id && has_label) || (!has_id && !label_string)) {
        return failure("ui.focus: pass exactly one widget id or label");
    }
    WidgetId target = 0;
    if (has_id) {
        const auto id = widget_id_param(params.at("id"));
        if (!id) return failure("ui.focus: id must be a widget id from ui.inspect");
        target = *id;
    } else {
        const std::string wanted = params.at("label").get<std::string>();
        std::vector<WidgetId> candidates;
        for (const auto& [id, node] : snap.nodes) {
            if (node.supports_focus && !node.disabled && node.label &&
                ascii_iequal(*node.label, wanted)) {
                candidates.push_back(id);
            }
        }
        if (candidates.empty())
            return failure("ui.focus: no enabled focusable widget labelled " + wanted);
        if (candidates.size() >= 2) {
            return failure("ui.focus: " + std::to_string(candidates.size()) +
                           " widgets are labelled " + wanted + "; use a widget id");
        }
        target = candidates.front();
    }
    const auto found = snap.nodes.find(target);
    if (found == snap.nodes.end()) {
        return failure("ui.focus: no widget with id " + std::to_string(target) +
                       " on screen (run ui.inspect again)");
    }
    if (found->second.disabled || !found->second.supports_focus) {
        return failure("ui.focus: widget " + std::to_string(target) +
                       " is disabled or not focusable");
    }
    lock.unlock();
    const std::uint32_t frames =
        queue_input_batches(shared, {InputBatch{AccessActionEvent{target, true, 0, 0}}});
    return {ControlOutcome::AfterFrames{frames, {{"focus_requested", std::to_string(target)}}}};
}

// "[x, y]": an array whose numeric entries are exactly two.
tl::expected<std::pair<float, float>, std::string> point_param(const json& params,
                                                               const char* name) {
    std::vector<double> numbers;
    if (params.is_object()) {
        if (const auto it = params.find(name); it != params.end() && it->is_array()) {
            for (const auto& entry : *it) {
                if (entry.is_number()) numbers.push_back(entry.get<double>());
            }
        }
    }
    const auto x = numbers.size() == 2 ? static_cast<float>(numbers[0]) : 0.0F;
    const auto y = numbers.size() == 2 ? static_cast<float>(numbers[1]) : 0.0F;
    if (numbers.size() != 2 || !std::isfinite(x) || !std::isfinite(y)) {
        return Error(std::string("ui.drag: ") + name +
                     " must be [x, y], finite coordinates in points");
    }
    return std::pair{x, y};
}

constexpr std::uint64_t kDefaultDragSteps = 8;
constexpr std::uint64_t kMaxDragSteps = 200;

ControlOutcome control_drag(ControlShared& shared, const json& params) {
    auto from = point_param(params, "from");
    if (!from) return failure(from.error());
    auto to = point_param(params, "to");
    if (!to) return failure(to.error());
    const float dx = to->first - from->first;
    const float dy = to->second - from->second;
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        return failure("ui.drag: from and to must be a finite distance apart, in points");
    }
    std::uint64_t steps = kDefaultDragSteps;
    if (const auto it = params.find("steps");
        it != params.end() && it->is_number_integer() && *it >= 0) {
        steps = std::clamp<std::uint64_t>(it->get<std::uint64_t>(), 1, kMaxDragSteps);
    }
    auto mods = modifiers_param("ui.drag", params);
    if (!mods) return failure(mods.error());
    auto button = pointer_button_param("ui.drag", params);
    if (!button) return failure(button.error());
    std::vector<InputBatch> batches{
        InputBatch{PointerMoveEvent{from->first, from->second}},
        InputBatch{KeyEvent{"", true, *mods}, PointerButtonEvent{*button, true, *mods}}};
    for (std::uint64_t k = 1; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        batches.push_back(
            InputBatch{PointerMoveEvent{from->first + dx * t, from->second + dy * t}});
    }
    batches.push_back(
        InputBatch{PointerButtonEvent{*button, false, *mods}, KeyEvent{"", false, KeyMods{}}});
    queue_input_batches(shared, std::move(batches));
    return {ControlOutcome::AfterFrames{
        static_cast<std::uint32_t>(steps + 4),
        {{"dragged", json::array({json::array({from->first, from->second}),
                                  json::array({to->first, to->second})})}}}};
}

}  // namespace

ControlOutcome dispatch_control_request(AppState& state, FrameContext& ctx,
                                        const std::string& method, const json& params) {
    ControlShared& shared = *state.control->shared;
    if (method == "ui.state") {
        json out = control_state_answer(state);
        out["window"] = {{"height", finite_or_null(ctx.content_height())},
                         {"pixels_per_point", finite_or_null(ctx.pixels_per_point())},
                         {"width", finite_or_null(ctx.content_width())}};
        return answer(std::move(out));
    }
    if (method == "ui.inspect") return inspect(shared, params);
    if (method == "ui.click") return click(shared, params);
    if (method == "ui.focus") return focus(shared, params);
    if (method == "ui.resize") {
        if (auto refused = check_control_params(method, params, {"height", "width"}, true))
            return failure(*refused);
        auto width = window_size_param(params, "width");
        if (!width) return failure(width.error());
        auto height = window_size_param(params, "height");
        if (!height) return failure(height.error());
        ctx.set_window_size(*width, *height);
        ctx.request_repaint(0.0);
        return {ControlOutcome::AfterFrames{2, {{"requested", json::array({*width, *height})}}}};
    }
    if (method == "ui.quit") {
        if (auto refused = check_control_params(method, params, {}, false))
            return failure(*refused);
        const bool quitting = control_quit(state, ctx);
        return answer({{"needs_confirmation", !quitting}, {"quitting", quitting}});
    }
    if (method == "ui.move") {
        if (!params.is_object()) return failure("ui.move: x must be a finite coordinate in points");
        auto x = coordinate_param(method, params, "x");
        if (!x) return failure(x.error());
        auto y = coordinate_param(method, params, "y");
        if (!y) return failure(y.error());
        const std::uint32_t frames =
            queue_input_batches(shared, {InputBatch{PointerMoveEvent{*x, *y}}});
        return {ControlOutcome::AfterFrames{
            frames, {{"moved", json::array({params.at("x"), params.at("y")})}}}};
    }
    if (method == "ui.drag") return control_drag(shared, params);
    if (method == "ui.type") {
        auto text = required_string_param(method, params, "text");
        if (!text) return failure(text.error());
        std::u32string chars;
        icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(*text);
        for (int32_t i = 0; i < unicode.length();) {
            const UChar32 c = unicode.char32At(i);
            chars.push_back(static_cast<char32_t>(c));
            i += U16_LENGTH(c);
        }
        const std::uint32_t frames =
            queue_input_batches(shared, {InputBatch{TextEvent{std::move(chars)}}});
        return {ControlOutcome::AfterFrames{frames, {{"typed", true}}}};
    }
    if (method == "ui.key") {
        auto key = required_string_param(method, params, "key");
        if (!key) return failure(key.error());
        const auto name = canonical_key_name(*key);
        if (!name) {
            return failure("ui.key: unknown key " + *key +
                           " (names are the toolkit's key names, such as A, Enter, Escape, "
                           "ArrowDown, F5\xE2\x80\xA6)");
        }
        auto mods = modifiers_param(method, params);
        if (!mods) return failure(mods.error());
        const std::uint32_t frames = queue_input_batches(
            shared, {InputBatch{KeyEvent{*name, true, *mods}},
                     InputBatch{KeyEvent{*name, false, *mods}, KeyEvent{"", false, KeyMods{}}}});
        return {ControlOutcome::AfterFrames{frames, {{"key", *key}}}};
    }
    if (method == "ui.command") {
        auto id = required_string_param(method, params, "id");
        if (!id) return failure(id.error());
        if (*id == "ui.dock") {
            const json& inner = params.contains("params") ? params.at("params") : params;
            return {dock_op_request(state, false, inner)};
        }
        return {control_run_command(state, *id)};
    }
    if (method == "ui.commands") return answer(control_command_list(state));
    if (method == "ui.set") {
        if (!params.is_object() || !params.contains("value"))
            return failure("ui.set: missing parameter value");
        auto key = required_string_param(method, params, "key");
        if (!key) return failure(key.error());
        const json& value = params.at("value");
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        return {control_set_option(state, *key, text)};
    }
    if (method == "ui.open") {
        auto path = required_string_param(method, params, "path");
        if (!path) return failure(path.error());
        return {control_open_path(state, *path)};
    }
    if (method == "ui.screenshot") {
        auto region = region_param(params);
        if (!region) return failure(region.error());
        ctx.request_repaint(0.0);
        return {ControlOutcome::Screenshot{*region}};
    }
    if (method == "ui.dock") return {dock_op_request(state, false, params)};
    if (method == "ui.dock.reset") return {dock_op_request(state, true, json())};
    return failure("unknown method " + method + " (" + kMethodList + ")");
}

void serve_control_requests(AppState& state, FrameContext& ctx) {
    if (!state.control) return;
    ControlState& control = *state.control;
    const double now = monotonic_seconds();
    const std::uint64_t counter = control_frame_count(*control.shared);
    auto shots = ctx.take_screenshots();
    std::vector<ControlState::PendingReply> kept;
    for (auto& entry : control.pending) {
        if (entry.screenshot) {
            const auto shot = std::find_if(
                shots.begin(), shots.end(),
                [&](const FrameContext::Screenshot& s) { return s.id == *entry.screenshot; });
            if (shot != shots.end()) {
                entry.reply.send(screenshot_answer(*shot, entry.region, ctx.pixels_per_point()));
            } else if (now - entry.started > kControlWaitSeconds) {
                entry.reply.send(
                    Error(std::string("the screenshot did not happen within 5 s: the window is not "
                                      "being drawn (it may be hidden, minimized or "
                                      "covered); bring it to the front and retry")));
            } else {
                kept.push_back(std::move(entry));
            }
            continue;
        }
        if (counter >= entry.due) {
            entry.reply.send(std::move(entry.answer));
        } else if (now - entry.started > kControlWaitSeconds) {
            {
                std::lock_guard lock(control.shared->mutex);
                control.shared->input.clear();
            }
            entry.reply.send(
                Error(std::string("handling the input did not happen within 5 s: the window is not "
                                  "being drawn (it may be hidden, minimized "
                                  "or covered); bring it to the front and retry")));
        } else {
            kept.push_back(std::move(entry));
        }
    }
    control.pending = std::move(kept);

    for (auto& request : control.requests.drain()) {
        ControlOutcome outcome =
            dispatch_control_request(state, ctx, request.method, request.params);
        if (!state.control) break;
        std::visit(
            [&](auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, ControlAnswer>) {
                    request.reply.send(std::move(value));
                } else if constexpr (std::is_same_v<T, ControlOutcome::AfterFrames>) {
                    ControlState::PendingReply entry{
                        std::move(request.reply),
                        monotonic_seconds(),
                        control_frame_count(*control.shared) + value.frames,
                        std::move(value.answer),
                        std::nullopt,
                        std::nullopt};
                    control.pending.push_back(std::move(entry));
                } else {
                    const std::uint64_t id = control.next_screenshot_id++;
                    ctx.request_screenshot(id);
                    ControlState::PendingReply entry{
                        std::move(request.reply), monotonic_seconds(), 0, json(), id, value.region};
                    control.pending.push_back(std::move(entry));
                }
            },
            outcome.value);
    }
    if (!control.pending.empty()) ctx.request_repaint(0.0);
}

}  // namespace desktop_ui

#pragma once
// The interface's widget tree of one frame: what every widget wrapper records
// while it draws (role, label, value, rectangle, state), so the control
// channel can find, click and focus widgets the way assistive technology
// would. The toolkit has no accessibility tree of its own; this is ours.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace desktop_ui {

using WidgetId = std::uint64_t;

struct WidgetBounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

enum class Toggled : std::uint8_t { False, True, Mixed };

struct WidgetNode {
    std::string role;  // "Button", "CheckBox", "TextInput", "Label", "MenuItem", ...
    bool disabled = false;
    bool supports_click = false;
    bool supports_focus = false;
    std::optional<std::string> label;
    std::optional<std::string> value;
    std::optional<std::string> description;
    std::optional<WidgetBounds> bounds;
    std::optional<Toggled> toggled;
    std::optional<bool> selected;
    std::vector<WidgetId> children;
};

// One frame's finished tree. The root is a synthetic window node.
struct WidgetSnapshot {
    std::unordered_map<WidgetId, WidgetNode> nodes;
    std::optional<WidgetId> root;
    std::optional<WidgetId> focused;
};

// Collects the tree while a frame draws. Containers (windows, menus, panels)
// open a level with `open`/`close`; leaf widgets are `add`ed to the innermost
// open level. An id added twice in one frame keeps its first node (two
// widgets must not share an id; the first drawn wins, as input would).
class WidgetTreeBuilder {
  public:
    static constexpr WidgetId kRootId = 0;

    void begin_frame();
    void add(WidgetId id, WidgetNode node);
    void open(WidgetId id, WidgetNode node);
    void close();
    void set_focused(WidgetId id) { focused_ = id; }
    // Ends the frame: closes what is still open and hands out the tree.
    WidgetSnapshot finish();

  private:
    WidgetSnapshot building_;
    std::vector<WidgetId> stack_;
    std::optional<WidgetId> focused_;
};

}  // namespace desktop_ui

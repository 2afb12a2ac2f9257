#include "desktop-ui/control/widget_tree.h"

#include <utility>

namespace desktop_ui {

void WidgetTreeBuilder::begin_frame() {
    building_ = WidgetSnapshot{};
    stack_.clear();
    focused_.reset();
    WidgetNode root;
    root.role = "Window";
    building_.nodes.emplace(kRootId, std::move(root));
    building_.root = kRootId;
    stack_.push_back(kRootId);
}

void WidgetTreeBuilder::add(WidgetId id, WidgetNode node) {
    if (stack_.empty()) begin_frame();
    if (!building_.nodes.emplace(id, std::move(node)).second) return;
    building_.nodes[stack_.back()].children.push_back(id);
}

void WidgetTreeBuilder::open(WidgetId id, WidgetNode node) {
    if (stack_.empty()) begin_frame();
    const bool fresh = building_.nodes.emplace(id, std::move(node)).second;
    if (fresh) building_.nodes[stack_.back()].children.push_back(id);
    // A repeated container still nests what follows, so its children are not
    // attributed to the wrong parent.
    stack_.push_back(id);
}

void WidgetTreeBuilder::close() {
    if (stack_.size() > 1) stack_.pop_back();
}

WidgetSnapshot WidgetTreeBuilder::finish() {
    if (stack_.empty()) begin_frame();
    if (focused_ && building_.nodes.count(*focused_)) building_.focused = focused_;
    WidgetSnapshot done = std::move(building_);
    building_ = WidgetSnapshot{};
    stack_.clear();
    focused_.reset();
    return done;
}

}  // namespace desktop_ui

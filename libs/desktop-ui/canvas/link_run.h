#pragma once
// Running the part of a clicked link that only moves the view: a go-to-page
// link goes to its page with the destination's view.

#include <vector>

#include "desktop-ui/view/view_navigation.h"
#include "inspect/inspect_structure.h"

namespace desktop_ui::page_tools {

view::DestinationView view_destination(const kv::render::DestinationView& destination);

void follow_page_link(view::DocView& view, const kv::render::Destination& destination,
                      const std::vector<view::ViewPage>& pages);

}  // namespace desktop_ui::page_tools

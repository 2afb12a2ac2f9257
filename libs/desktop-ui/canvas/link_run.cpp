#include "desktop-ui/canvas/link_run.h"

#include "desktop-ui/overloaded.h"

namespace desktop_ui::page_tools {

view::DestinationView view_destination(const kv::render::DestinationView& destination) {
    using Kind = view::DestinationView::Kind;
    view::DestinationView out;
    std::visit(Overloaded{
                   [&](const kv::render::ViewXyz& v) {
                       out.kind = Kind::XYZ;
                       out.left = v.left;
                       out.top = v.top;
                       out.zoom = v.zoom;
                   },
                   [&](const kv::render::ViewFit&) { out.kind = Kind::Fit; },
                   [&](const kv::render::ViewFitH& v) {
                       out.kind = Kind::FitH;
                       out.top = v.top;
                   },
                   [&](const kv::render::ViewFitV& v) {
                       out.kind = Kind::FitV;
                       out.left = v.left;
                   },
                   [&](const kv::render::ViewFitR& v) {
                       out.kind = Kind::FitR;
                       out.rect_left = v.x0;
                       out.rect_bottom = v.y0;
                       out.rect_right = v.x1;
                       out.rect_top = v.y1;
                   },
                   [&](const kv::render::ViewNone&) { out.kind = Kind::PageOnly; },
               },
               destination);
    return out;
}

void follow_page_link(view::DocView& view, const kv::render::Destination& destination,
                      const std::vector<view::ViewPage>& pages) {
    view::go_to_page_with_view(view, destination.page, view_destination(destination.view), pages);
}

}  // namespace desktop_ui::page_tools

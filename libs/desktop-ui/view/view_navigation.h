#pragma once
// Moving a view to another page: by index, through the back and forward
// history, to a link destination with its view, to a typed page label or
// number, by turning pages with the wheel, and zooming to a dragged
// rectangle. Only the view changes; the next frame's scroll area scrolls.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/view/doc_view.h"

namespace desktop_ui::view {

// The view a link or bookmark destination asks for.
struct DestinationView {
    enum class Kind : std::uint8_t { PageOnly, XYZ, Fit, FitH, FitV, FitR };
    Kind kind = Kind::PageOnly;
    std::optional<float> left;
    std::optional<float> top;
    std::optional<float> zoom;
    // FitR: the rectangle.
    float rect_left = 0, rect_bottom = 0, rect_right = 0, rect_top = 0;
};

void go_to_page(DocView& view, std::uint64_t page);

// Back (false) or forward (true); whether a page was taken from the history.
bool history_step(DocView& view, bool forward);

void go_to_page_with_view(DocView& view, std::uint64_t page, const DestinationView& destination,
                          const std::vector<ViewPage>& pages);

// A page label first, then a page number; true when the view went there.
bool go_to_typed_page(DocView& view, std::string_view text, const std::vector<std::string>& labels);

enum class WheelUnit : std::uint8_t { Points = 0, Lines = 1, Pages = 2 };
enum class WheelPhase : std::uint8_t { Start = 0, Move = 1, End = 2, Cancel = 3 };

// A wheel event over a view that does not scroll continuously; true when
// the current page changed. `delta` is negative towards the document's end.
bool wheel_page_flip(DocView& view, WheelUnit unit, float delta, WheelPhase phase, double time,
                     bool allowed);

// Zooms so the screen rectangle fills the view.
void zoom_to_rectangle(DocView& view, ScreenRect rect);

}  // namespace desktop_ui::view

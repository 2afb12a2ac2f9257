#include "desktop-ui/panels/toolbar_model.h"

#include <cmath>

#include "desktop-ui/view/view_navigation.h"

namespace desktop_ui {

std::string zoom_percent_text(float zoom) {
    const double percent = std::round(static_cast<double>(zoom) * 100.0);
    return std::to_string(static_cast<long long>(percent)) + "%";
}

void toggle_fit(DocView& view) {
    view.fit_mode = view.fit_mode == FitMode::Width ? FitMode::Page : FitMode::Width;
    view.scroll_request = view::ScrollRequest{view.current_page, 0.0f};
}

void rotate_view_clockwise(DocView& view) {
    view.rotation = static_cast<std::uint16_t>((view.rotation + 90) % 360);
    view.scroll_request = view::ScrollRequest{view.current_page, 0.0f};
}

std::string_view fit_toggle_icon(FitMode mode) {
    return mode == FitMode::Width ? "maximize" : "maximize-2";
}

bool commit_page_entry(DocView& view, const std::vector<std::string>& labels) {
    const std::string text = view.page_number_text;
    if (view::go_to_typed_page(view, text, labels)) return true;
    view.page_number_text = view::page_number_text(view.current_page);
    return false;
}

std::string_view page_display_icon(const DocView& view) {
    return view.layout == PageLayoutKind::TwoUp ? "columns-2" : "file-text";
}

std::string_view page_display_layout_name(const DocView& view) {
    return view.layout == PageLayoutKind::TwoUp ? "Two-page view" : "Single page";
}

}  // namespace desktop_ui

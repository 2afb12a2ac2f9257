#pragma once
// How a document asks to be opened: navigation panel, full screen, page
// layout, language, viewer flags, binding and the first page and zoom.

#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <utility>
#include <variant>

#include "cos/document.h"
#include "organize/errors.h"

namespace kv::organize {

enum class NavigationPanel { Page, Bookmarks, Pages, Attachments, Layers };
enum class OpeningLayout {
    Default,
    Single,
    Continuous,
    TwoUp,
    TwoUpContinuous,
    TwoUpCover,
    TwoUpContinuousCover
};
enum class Binding { Left, Right };

struct OpeningMagnification {
    enum class Kind { Default, Actual, FitPage, FitWidth, FitHeight, FitVisible, Percentage };
    Kind kind = Kind::Default;
    // Percentage only.
    double percentage = 100;

    friend bool operator==(const OpeningMagnification&, const OpeningMagnification&) = default;
};

// Zoom written for a percentage is kept within these bounds.
inline constexpr double kMinOpeningZoom = 0.01;
inline constexpr double kMaxOpeningZoom = 64;

struct InitialViewSettings {
    NavigationPanel navigation = NavigationPanel::Page;
    bool full_screen = false;
    OpeningLayout layout = OpeningLayout::Default;
    bool fit_window = false;
    bool center_window = false;
    bool display_title = false;
    bool hide_menubar = false;
    bool hide_toolbar = false;
    bool hide_window_ui = false;
    Binding binding = Binding::Left;
    std::optional<std::string> language;
    std::uint64_t page = 0;
    OpeningMagnification magnification;

    friend bool operator==(const InitialViewSettings&, const InitialViewSettings&) = default;
};

// The catalog's id and a copy of its dictionary.
tl::expected<std::pair<cos::ObjectId, cos::Dictionary>, OrganizeError> read_catalog(
    const cos::Document& document);

InitialViewSettings read_viewer_preferences(const cos::Document& document);

// Writes every field. The open action is rewritten only when the page or the
// magnification differ from what the current one reads as, so an action that
// uses a named destination or exact coordinates survives an unrelated change.
tl::expected<void, OrganizeError> set_viewer_preferences(cos::Document& document,
                                                         const InitialViewSettings& settings);

bool display_doc_title(const cos::Document& document);

}  // namespace kv::organize

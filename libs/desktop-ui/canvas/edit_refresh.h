#pragma once
// What an applied edit means for the tab's view: which cached renders are
// stale, which pages end up selected, and which form widgets changed. Decided
// from the edit and the document before and after, so that a one-page edit
// never costs a full re-render.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/document_edit.h"

namespace desktop_ui {

enum class RefreshScope : std::uint8_t {
    OnePage,  // only the page the edit names
    Fields,   // the pages of the form fields that changed
    Reload,   // page geometry reloaded, whole render cache reset
};

// By the edit's English label template (as the undo history names it).
RefreshScope refresh_scope(std::string_view label_template);
// The page a one-page edit names.
std::optional<std::uint64_t> edited_page(const kv::engine::DocumentEdit& edit);

// The page selection after a page edit, or none when the edit leaves it.
std::optional<std::vector<std::uint64_t>> selection_after_edit(const kv::engine::DocumentEdit& edit,
                                                               std::uint64_t page_count_after);

// One form field as the refresh compares them.
struct FieldState {
    std::string name;
    std::vector<std::string> values;
    std::vector<std::optional<std::uint64_t>> widget_pages;
    std::string rest;  // kind, flags, options, properties: compared as a whole
    friend bool operator==(const FieldState&, const FieldState&) = default;
};

struct FieldRefresh {
    std::set<std::uint64_t> pages;  // to render again, ascending
    std::vector<std::pair<std::string, std::uint64_t>>
        changed;  // (field, page) whose value changed
};
FieldRefresh field_refresh(const std::vector<FieldState>& before,
                           const std::vector<FieldState>& after);

// "U+00E9": at least four upper-case hexadecimal digits.
std::string code_point_text(char32_t c);

// The user's sentence for a failed object move, by the engine's error text.
std::string_view move_failure_sentence(std::string_view engine_error);

}  // namespace desktop_ui

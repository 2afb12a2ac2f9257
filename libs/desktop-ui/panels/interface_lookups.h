#pragma once
// Small searches and tests the interface calls while drawing or handling
// input. Each is a function of its arguments alone.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

#include "desktop-ui/view/view_types.h"

namespace desktop_ui {

// Universal search: one entry with its labels and aliases.
struct SearchEntry {
    std::string english;
    std::string localized;
    std::vector<std::string> aliases;
};

// True when a label or alias, normalised by `normalize`, equals the query.
bool search_exact_match(std::span<const SearchEntry> entries, std::string_view normalized_query,
                        const std::function<std::string(std::string_view)>& normalize);

// A selectable object of a page.
struct PageObject {
    std::uint8_t kind = 0;
    std::string name;
    std::optional<std::string> text;
    std::array<double, 4> rect{};  // x0, y0, x1, y1 in page space
};

// The next object from `from` matching the probe (same kind, name and text,
// each coordinate within 0.01) and the position after it.
std::optional<std::pair<std::size_t, std::size_t>> find_same_page_item(
    std::span<const PageObject> objects, std::size_t from, const PageObject& probe);

// The union of the objects' rectangles mapped to the screen; empty (containing
// nothing) without objects.
view::ScreenRect items_screen_bounds(
    std::span<const PageObject> objects,
    const std::function<view::ScreenRect(const std::array<float, 4>&)>& to_screen);

// The name equals a listed name or lies below one ("a.b" covers "a.b.c").
bool name_in_or_under(std::span<const std::string> names, std::string_view name);

// OCR catalogue: per code the file sizes of the two qualities.
enum class OcrQuality : std::uint8_t { Best, Fast };
struct OcrCatalogueEntry {
    std::string code;
    std::optional<std::uint64_t> best_size;
    std::optional<std::uint64_t> fast_size;
};
struct OcrCatalogue {
    std::vector<OcrCatalogueEntry> languages;
    std::vector<OcrCatalogueEntry> scripts;
};
// Total bytes of the chosen codes' files ("script/X" looks X up among the
// scripts), saturating.
std::uint64_t ocr_download_size(std::span<const std::string> codes, const OcrCatalogue& catalogue,
                                OcrQuality quality);

std::optional<std::size_t> tf_token_position(std::span<const std::string> tokens);

struct FieldWidgetRef {
    std::string name;
    std::uint64_t widget = 0;
    bool operator==(const FieldWidgetRef&) const = default;
};
std::optional<std::size_t> field_widget_position(std::span<const FieldWidgetRef> list,
                                                 const FieldWidgetRef& ref);

std::optional<std::size_t> first_selected_position(std::span<const std::uint64_t> ids,
                                                   const std::set<std::uint64_t>& selected);

// Combine files: an entry qualifies when loaded (state 2), nothing pending,
// and its page selection parses to 2..2000 pages.
struct CombineEntryView {
    std::uint64_t id = 0;
    std::uint8_t load_state = 0;
    bool has_pending = false;
    std::string page_selection;
    std::uint64_t page_count = 0;
};
using PageSelectionParser =
    std::function<tl::expected<std::pair<std::uint64_t, std::uint64_t>, std::string>(
        const CombineEntryView&)>;
bool combine_entry_selectable(std::span<const CombineEntryView> entries, std::uint64_t id,
                              const PageSelectionParser& parse);

// Letters, digits of any kind, "-" and spaces kept; every other character an "_".
std::string digital_id_file_stem(std::string_view name);

// The 22 standard stamps by index.
std::string_view standard_stamp_name(std::size_t index);
inline constexpr std::size_t kStandardStampCount = 22;
// The stamp a tool name "stamp-<name>" designates, comparing with each
// stamp's name without its leading "OV", ignoring ASCII case.
std::optional<std::size_t> stamp_for_tool_name(std::span<const std::size_t> order,
                                               std::string_view tool);

}  // namespace desktop_ui

#include "desktop-ui/panels/interface_lookups.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace desktop_ui {
namespace {

constexpr std::array<std::string_view, kStandardStampCount> kStamps = {
    "Approved",      "OVCompleted",         "Confidential",         "Draft",
    "Final",         "ForComment",          "ForPublicRelease",     "OVInformationOnly",
    "NotApproved",   "NotForPublicRelease", "OVPreliminaryResults", "OVVoid",
    "OVAccepted",    "OVInitialHere",       "OVRejected",           "OVSignHere",
    "OVWitness",     "OVDynApproved",       "OVDynConfidential",    "OVDynReceived",
    "OVDynReviewed", "OVDynRevised"};

bool close_enough(double a, double b) {
    return std::fabs(a - b) < 0.01;
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool search_exact_match(std::span<const SearchEntry> entries, std::string_view query,
                        const std::function<std::string(std::string_view)>& normalize) {
    for (const auto& e : entries) {
        if (normalize(e.english) == query || normalize(e.localized) == query) return true;
        for (const auto& a : e.aliases)
            if (normalize(a) == query) return true;
    }
    return false;
}

std::optional<std::pair<std::size_t, std::size_t>> find_same_page_item(
    std::span<const PageObject> objects, std::size_t from, const PageObject& probe) {
    for (std::size_t i = from; i < objects.size(); ++i) {
        const PageObject& o = objects[i];
        if (o.kind != probe.kind || o.name != probe.name || o.text != probe.text) continue;
        bool near = true;
        for (std::size_t k = 0; k < 4; ++k) near = near && close_enough(o.rect[k], probe.rect[k]);
        if (near) return std::make_pair(i, i + 1);
    }
    return std::nullopt;
}

view::ScreenRect items_screen_bounds(
    std::span<const PageObject> objects,
    const std::function<view::ScreenRect(const std::array<float, 4>&)>& to_screen) {
    view::ScreenRect out = view::ScreenRect::empty();
    for (const auto& o : objects) {
        const std::array<float, 4> r{static_cast<float>(o.rect[0]), static_cast<float>(o.rect[1]),
                                     static_cast<float>(o.rect[2]), static_cast<float>(o.rect[3])};
        const view::ScreenRect s = to_screen(r);
        // A NaN coordinate leaves the running bound as it is.
        if (s.min_x < out.min_x) out.min_x = s.min_x;
        if (s.min_y < out.min_y) out.min_y = s.min_y;
        if (s.max_x > out.max_x) out.max_x = s.max_x;
        if (s.max_y > out.max_y) out.max_y = s.max_y;
    }
    return out;
}

bool name_in_or_under(std::span<const std::string> names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        if (name == n) return true;
        return name.size() > n.size() && name.compare(0, n.size(), n) == 0 && name[n.size()] == '.';
    });
}

std::uint64_t ocr_download_size(std::span<const std::string> codes, const OcrCatalogue& catalogue,
                                OcrQuality quality) {
    constexpr std::string_view kScript = "script/";
    std::uint64_t total = 0;
    for (const auto& code : codes) {
        const bool script = code.compare(0, kScript.size(), kScript) == 0;
        const std::string_view key =
            script ? std::string_view(code).substr(kScript.size()) : std::string_view(code);
        const auto& list = script ? catalogue.scripts : catalogue.languages;
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const OcrCatalogueEntry& e) { return e.code == key; });
        if (it == list.end()) continue;
        const auto size = quality == OcrQuality::Best ? it->best_size : it->fast_size;
        if (!size) continue;
        total = *size > std::numeric_limits<std::uint64_t>::max() - total
                    ? std::numeric_limits<std::uint64_t>::max()
                    : total + *size;
    }
    return total;
}

std::optional<std::size_t> tf_token_position(std::span<const std::string> tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i] == "Tf") return i;
    return std::nullopt;
}

std::optional<std::size_t> field_widget_position(std::span<const FieldWidgetRef> list,
                                                 const FieldWidgetRef& ref) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == ref) return i;
    return std::nullopt;
}

std::optional<std::size_t> first_selected_position(std::span<const std::uint64_t> ids,
                                                   const std::set<std::uint64_t>& selected) {
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (selected.count(ids[i])) return i;
    return std::nullopt;
}

bool combine_entry_selectable(std::span<const CombineEntryView> entries, std::uint64_t id,
                              const PageSelectionParser& parse) {
    return std::any_of(entries.begin(), entries.end(), [&](const CombineEntryView& e) {
        if (e.id != id || e.load_state != 2 || e.has_pending) return false;
        const auto selection = parse(e);
        return selection && selection->first >= 2 && selection->first <= 2000;
    });
}

std::string digital_id_file_stem(std::string_view name) {
    std::string out;
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(name.size());
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(name.data(), i, length, c);
        const auto type = c < 0 ? 0 : u_charType(c);
        const bool keep =
            c >= 0 && (u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || type == U_DECIMAL_DIGIT_NUMBER ||
                       type == U_LETTER_NUMBER || type == U_OTHER_NUMBER || c == '-' || c == ' ');
        if (keep) {
            out.append(
                name.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        } else {
            out += '_';
        }
    }
    return out;
}

std::string_view standard_stamp_name(std::size_t index) {
    return index < kStamps.size() ? kStamps[index] : std::string_view{};
}

std::optional<std::size_t> stamp_for_tool_name(std::span<const std::size_t> order,
                                               std::string_view tool) {
    if (tool.size() < 6) return std::nullopt;
    const std::string_view wanted = tool.substr(6);
    for (std::size_t index : order) {
        std::string_view name = standard_stamp_name(index);
        while (name.substr(0, 2) == "OV") name.remove_prefix(2);
        if (name.size() != wanted.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k)
            same = ascii_lower(name[k]) == ascii_lower(wanted[k]);
        if (same) return index;
    }
    return std::nullopt;
}

}  // namespace desktop_ui

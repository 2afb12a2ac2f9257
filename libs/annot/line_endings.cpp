#include "annot/line_endings.h"

#include <array>

namespace kv::annot {

namespace {

constexpr std::array<std::string_view, kLineEndingCount> kNames = {
    "None",        "Square", "Circle",     "Diamond",      "OpenArrow",
    "ClosedArrow", "Butt",   "ROpenArrow", "RClosedArrow", "Slash",
};

std::optional<LineEnding> match(std::string_view name,
                                std::initializer_list<LineEnding> candidates) {
    for (const LineEnding e : candidates) {
        if (kNames[static_cast<std::size_t>(e)] == name) return e;
    }
    return std::nullopt;
}

}  // namespace

std::optional<LineEnding> parse_line_ending(std::string_view name) {
    // Dispatch on the length first so names of other lengths are refused at once.
    switch (name.size()) {
        case 4:
            return match(name, {LineEnding::None, LineEnding::Butt});
        case 5:
            return match(name, {LineEnding::Slash});
        case 6:
            return match(name, {LineEnding::Square, LineEnding::Circle});
        case 7:
            return match(name, {LineEnding::Diamond});
        case 9:
            return match(name, {LineEnding::OpenArrow});
        case 10:
            return match(name, {LineEnding::ROpenArrow});
        case 11:
            return match(name, {LineEnding::ClosedArrow});
        case 12:
            return match(name, {LineEnding::RClosedArrow});
        default:
            return std::nullopt;
    }
}

std::string_view line_ending_name(LineEnding ending) {
    return kNames[static_cast<std::size_t>(ending)];
}

}  // namespace kv::annot

#pragma once
// A page's text cut into runs, as far as the redaction audit needs it: the
// text, its box, its fill colour, and where in the content it was drawn.
// Neighbouring shows on one baseline in the same stream, font, size and
// colour join into one run. Text that form XObjects draw is not read.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "automation/fill_colour.h"
#include "automation/page_content.h"
#include "cos/document.h"

namespace automation {

struct TextRun {
    std::string text;
    // x0, y0, x1, y1 in the page's default user space.
    std::array<double, 4> box{0, 0, 0, 0};
    // None when the colour cannot be told.
    std::optional<Rgb> fill_colour;
    std::uint64_t stream_index = 0;
    // Indices into the page's joined operation list.
    std::vector<std::uint64_t> op_indices;
};

// Saved graphics states beyond this depth are dropped (q without effect).
inline constexpr std::size_t kMaxSavedStates = 4096;

// The runs of a page whose joined content is `content`, in content order;
// runs of white space only are left out.
std::vector<TextRun> page_text_runs(const kv::cos::Document& document,
                                    const kv::cos::Dictionary& resources,
                                    const PageContent& content);

}  // namespace automation

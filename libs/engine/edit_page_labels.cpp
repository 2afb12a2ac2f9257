#include "engine/edit_page_labels.h"

#include <algorithm>
#include <limits>

#include "organize/page_labels_writer.h"

namespace kv::engine {
namespace {

EngineError numbering_error(std::string text) {
    return EngineError::wrapped(EngineError::Kind::Organize, std::move(text));
}

}  // namespace

tl::expected<void, EngineError> organize_number_pages(cos::Document& document,
                                                      const DocumentEdit& edit) {
    if (edit.pages.empty()) return tl::unexpected(numbering_error("no pages to number"));
    organize::LabelStyle style = organize::LabelStyle::None;
    if (edit.key == "D")
        style = organize::LabelStyle::Decimal;
    else if (edit.key == "R")
        style = organize::LabelStyle::UpperRoman;
    else if (edit.key == "r")
        style = organize::LabelStyle::LowerRoman;
    else if (edit.key == "A")
        style = organize::LabelStyle::UpperLetters;
    else if (edit.key == "a")
        style = organize::LabelStyle::LowerLetters;
    else if (!edit.key.empty())
        return tl::unexpected(numbering_error("unknown page label style " + edit.key));
    if (edit.target > std::numeric_limits<std::uint32_t>::max())
        return tl::unexpected(numbering_error("the first page number is too large"));
    const auto [low, high] = std::minmax_element(edit.pages.begin(), edit.pages.end());
    auto done = organize::set_page_labels(document, *low, *high, style, edit.name,
                                          static_cast<std::uint32_t>(edit.target));
    if (!done) return tl::unexpected(numbering_error(done.error().message()));
    return {};
}

}  // namespace kv::engine

// Replace-text marks: a strike-out over the passage and a caret holding the replacement.

#include <algorithm>

#include "annot/comment_edits.h"
#include "annot/comment_updates.h"
#include "annot/edit_support.h"

namespace kv::annot {

namespace {

// The caret's size follows the height of the last line, within these bounds.
inline constexpr double kMinCaretSize = 4;
inline constexpr double kMaxCaretSize = 24;

Corners caret_rect(const Quad& quad) {
    const double right = std::max({quad[0], quad[2], quad[4], quad[6]});
    const double bottom = std::min({quad[1], quad[3], quad[5], quad[7]});
    const double top = std::max({quad[1], quad[3], quad[5], quad[7]});
    const double size = std::clamp(0.6 * (top - bottom), kMinCaretSize, kMaxCaretSize);
    return {{right - 0.5 * size, bottom - 0.6 * size}, {right + 0.5 * size, bottom + 0.4 * size}};
}

}  // namespace

tl::expected<std::uint64_t, AnnotError> create_replace_text(
    cos::Document& document, std::uint64_t page_index, const std::vector<Quad>& quads,
    std::string_view replacement, std::string_view author, const AnnotStyle& strike_style,
    const AnnotStyle& caret_style, const EditMeta& meta) {
    if (quads.empty())
        return tl::unexpected(AnnotError::invalid("select the text to replace first"));
    NewAnnotation strike;
    strike.style = strike_style;
    strike.author = std::string(author);
    strike.kind = kinds::TextMarkup{MarkupKind::StrikeOut, quads};
    strike.page = page_index;
    auto strike_index = create_annotation(document, strike, meta);
    if (!strike_index) return tl::unexpected(strike_index.error());
    auto strike_ids = locate_annotation(document, page_index, *strike_index);
    if (!strike_ids) return tl::unexpected(strike_ids.error());
    auto marked = detail::change_object(document, strike_ids->annotation, [](cos::Dictionary& d) {
        d.set("IT", cos::Object::name("StrikeOutTextEdit"));
    });
    if (!marked) return tl::unexpected(marked.error());

    NewAnnotation caret;
    caret.style = caret_style;
    caret.contents = std::string(replacement);
    caret.author = std::string(author);
    caret.kind = kinds::Caret{caret_rect(quads.back())};
    caret.page = page_index;
    auto caret_index = create_annotation(document, caret, meta);
    if (!caret_index) return tl::unexpected(caret_index.error());
    auto caret_ids = locate_annotation(document, page_index, *caret_index);
    if (!caret_ids) return tl::unexpected(caret_ids.error());
    if (auto grouped =
            attach_replacement_caret(document, caret_ids->annotation, strike_ids->annotation);
        !grouped) {
        return tl::unexpected(grouped.error());
    }
    return *strike_index;
}

}  // namespace kv::annot

#include "annot/comment_list.h"

#include <charconv>
#include <cmath>

#include "annot/comment_queries.h"
#include "annot/dict_readers.h"
#include "annot/edit_support.h"
#include "annot/page_annotations.h"
#include "annot/page_ids.h"
#include "cos/utf8.h"

namespace kv::annot {

namespace {

float token_number(std::string_view token) {
    float value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size()) return 0;
    return value;
}

std::vector<std::string_view> white_split(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    const auto white = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\0';
    };
    while (i < text.size()) {
        while (i < text.size() && white(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !white(text[i])) ++i;
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// The fill colour a free text's /DA sets with "rg".
std::optional<render::Colour> da_colour(const std::string& da) {
    const auto tokens = white_split(da);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != "rg") continue;
        if (i < 3) return std::nullopt;
        return render::Colour{token_number(tokens[i - 3]), token_number(tokens[i - 2]),
                              token_number(tokens[i - 1])};
    }
    return std::nullopt;
}

render::Rect normalised_rect(const std::vector<float>& r) {
    if (r.size() != 4) return {0, 0, 0, 0};
    const auto lower = [](float a, float b) {
        return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
    };
    const auto upper = [](float a, float b) {
        return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
    };
    return {lower(r[0], r[2]), lower(r[1], r[3]), upper(r[0], r[2]), upper(r[1], r[3])};
}

render::CommentEntry read_entry(const cos::Document& document, const cos::Dictionary& dict,
                                std::uint64_t page, std::uint64_t position) {
    render::CommentEntry c;
    c.subtype = detail::subtype_text(dict);
    c.page = page;
    c.annotation_index = position;
    c.rect = normalised_rect(entry_floats(dict, "Rect", document));
    if (const std::vector<float> colour = entry_floats(dict, "C", document); colour.size() == 3)
        c.colour = render::Colour{colour[0], colour[1], colour[2]};
    if (c.subtype == "FreeText") {
        if (const auto da = entry_text(dict, document, "DA")) {
            if (auto from_da = da_colour(*da)) c.colour = from_da;
        }
    }
    const std::vector<float> quads = entry_floats(dict, "QuadPoints", document);
    for (std::size_t i = 0; i + 8 <= quads.size(); i += 8) {
        render::Quad q;
        std::copy(quads.begin() + static_cast<std::ptrdiff_t>(i),
                  quads.begin() + static_cast<std::ptrdiff_t>(i + 8), q.begin());
        c.quad_points.push_back(q);
    }
    c.author = entry_text(dict, document, "T");
    if (auto contents = entry_text(dict, document, "Contents")) {
        // Line breaks are unified first; trimming again drops blank lines at either end.
        std::string unified = trim_comment_text(kv::cos::utf8::unify_line_breaks(*contents));
        if (!unified.empty()) c.contents = std::move(unified);
    }
    c.modified = entry_text(dict, document, "M");
    c.name = entry_text(dict, document, "NM");
    if (const cos::Object* irt = dict.get("IRT")) {
        const cos::SharedObject parent = document.resolve(*irt);
        if (const cos::Dictionary* parent_dict = parent ? parent->dict_of() : nullptr)
            c.in_reply_to = entry_text(*parent_dict, document, "NM");
    }
    c.state = entry_text(dict, document, "State");
    if (const cos::Object* it = dict.get("IT")) {
        const cos::SharedObject intent = document.resolve(*it);
        if (const auto name = intent ? intent->as_name() : std::nullopt)
            c.intent = fonts::utf8_lossy(*name);
    }
    c.locked = (detail::flags_of(document, dict) & kFlagLocked) != 0;
    c.signature_mark = is_fill_sign_mark(document, dict);
    return c;
}

}  // namespace

std::vector<render::CommentEntry> list_comments(const cos::Document& document) {
    std::vector<render::CommentEntry> list;
    auto pages = collect_page_ids(document);
    if (!pages) return list;
    for (std::uint64_t page = 0; page < pages->size(); ++page) {
        const std::vector<cos::Object> annots = page_annotations(document, (*pages)[page]);
        for (std::uint64_t position = 0; position < annots.size(); ++position) {
            const cos::SharedObject element = document.resolve(annots[position]);
            const cos::Dictionary* dict = element ? element->dict_of() : nullptr;
            if (dict == nullptr) continue;
            const auto subtype = dict->get_name("Subtype");
            if (!subtype || !is_comment_subtype(*subtype)) continue;
            list.push_back(read_entry(document, *dict, page, position));
        }
    }
    render::sort_comments(list);
    return list;
}

}  // namespace kv::annot

#include "annot/links/links.h"

#include <algorithm>
#include <cmath>

#include "annot/comment_dict.h"
#include "annot/page_annotations.h"
#include "annot/page_ids.h"
#include "fonts/text_util.h"

namespace kv::annot {

namespace {

// Resolved for inspection: a reference loaded (a failed load reads as Null).
const cos::Dictionary* dictionary_of(const cos::SharedObject& object) {
    return object ? object->dict_of() : nullptr;
}

bool is_link_dictionary(const cos::Dictionary* dict) {
    return dict != nullptr && dict->get_name("Subtype") == std::optional<std::string_view>("Link");
}

double lower(double a, double b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::min(a, b);
}
double upper(double a, double b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::max(a, b);
}

LinkTarget destination_target(const cos::Document& document,
                              const std::vector<cos::ObjectId>& page_ids,
                              const cos::Object* destination) {
    if (destination != nullptr) {
        if (const auto index = destination_page_index(document, page_ids, *destination))
            return LinkPage{static_cast<std::size_t>(*index)};
    }
    return LinkOther{"named destination"};
}

LinkTarget read_target(const cos::Document& document, const std::vector<cos::ObjectId>& page_ids,
                       const cos::Dictionary& link) {
    if (const cos::Object* dest = link.get("Dest"))
        return destination_target(document, page_ids, dest);
    const cos::Object* a = link.get("A");
    if (a == nullptr) return LinkOther{"no action"};
    const cos::SharedObject action_object = document.resolve(*a);
    const cos::Dictionary* action = dictionary_of(action_object);
    if (action == nullptr) return LinkOther{"no action"};
    const auto type = action->get_name("S");
    if (!type) return LinkOther{"no action"};
    if (*type == "GoTo") return destination_target(document, page_ids, action->get("D"));
    if (*type == "URI") {
        const cos::Object* uri = action->get("URI");
        const cos::SharedObject value = uri != nullptr ? document.resolve(*uri) : nullptr;
        const cos::PdfString* text = value ? value->as_string() : nullptr;
        if (text == nullptr) return LinkWebAddress{};
        return LinkWebAddress{fonts::utf8_lossy(std::string_view(
            reinterpret_cast<const char*>(text->bytes.data()), text->bytes.size()))};
    }
    return LinkOther{fonts::utf8_lossy(*type)};
}

LinkStyle read_style(const cos::Document& document, const cos::Dictionary& link) {
    LinkStyle style;
    double width = 1;
    std::optional<std::string> border_style;
    const cos::Object* bs = link.get("BS");
    const cos::SharedObject bs_object = bs != nullptr ? document.resolve(*bs) : nullptr;
    if (const cos::Dictionary* bs_dict = dictionary_of(bs_object)) {
        const cos::Object* w = bs_dict->get("W");
        width = w != nullptr && w->is_number() ? *w->as_number() : 1.0;
        if (const auto s = bs_dict->get_name("S")) border_style = std::string(*s);
    } else {
        const std::vector<double> border = array_numbers(document, link.get("Border"));
        width = border.size() >= 3 ? border[2] : 1.0;
    }
    const std::vector<double> colour = array_numbers(document, link.get("C"));
    if (colour.size() == 3) {
        style.red = colour[0];
        style.green = colour[1];
        style.blue = colour[2];
    }
    style.dashed = border_style == "D";
    style.underline = border_style == "U";
    const auto h = link.get_name("H");
    style.highlight = h == std::optional<std::string_view>("N")   ? LinkHighlight::None
                      : h == std::optional<std::string_view>("O") ? LinkHighlight::Outline
                      : h == std::optional<std::string_view>("P") ? LinkHighlight::Push
                                                                  : LinkHighlight::Invert;
    style.border_shown = width > 0;
    style.width = width > 0 ? width : 1.0;
    return style;
}

std::string_view highlight_name(LinkHighlight highlight) {
    switch (highlight) {
        case LinkHighlight::None:
            return "N";
        case LinkHighlight::Outline:
            return "O";
        case LinkHighlight::Push:
            return "P";
        case LinkHighlight::Invert:
            break;
    }
    return "I";
}

tl::expected<cos::ObjectId, AnnotError> page_id_at(const cos::Document& document,
                                                   std::size_t page_index) {
    auto pages = collect_page_ids(document);
    if (!pages) return tl::unexpected(pages.error());
    if (page_index >= pages->size()) return tl::unexpected(AnnotError::page_not_found(page_index));
    return (*pages)[page_index];
}

}  // namespace

std::vector<double> array_numbers(const cos::Document& document, const cos::Object* value) {
    std::vector<double> numbers;
    if (value == nullptr) return numbers;
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* items = resolved ? resolved->as_array() : nullptr;
    if (items == nullptr) return numbers;
    for (const cos::Object& item : *items) {
        const cos::SharedObject element = document.resolve(item);
        if (element && element->is_number()) numbers.push_back(*element->as_number());
    }
    return numbers;
}

std::vector<LinkInfo> list_links(const cos::Document& document) {
    std::vector<LinkInfo> links;
    auto pages = collect_page_ids(document);
    if (!pages) return links;
    for (std::size_t page = 0; page < pages->size(); ++page) {
        const std::vector<cos::Object> annots = page_annotations(document, (*pages)[page]);
        for (std::size_t position = 0; position < annots.size(); ++position) {
            const cos::Object& element = annots[position];
            cos::SharedObject resolved;
            if (const auto ref = element.as_reference()) {
                auto loaded = document.load_object(ref->number);
                if (loaded) resolved = *loaded;
            } else {
                resolved = document.resolve(element);
            }
            const cos::Dictionary* dict = dictionary_of(resolved);
            if (!is_link_dictionary(dict)) continue;
            const std::vector<double> r = array_numbers(document, dict->get("Rect"));
            if (r.size() != 4) continue;
            LinkInfo info;
            info.page_index = page;
            info.position = position;
            info.object_id = element.as_reference();
            info.rect = {lower(r[0], r[2]), lower(r[1], r[3]), upper(r[0], r[2]),
                         upper(r[1], r[3])};
            info.target = read_target(document, *pages, *dict);
            info.style = read_style(document, *dict);
            links.push_back(std::move(info));
        }
    }
    return links;
}

std::vector<cos::Object> keep_non_links(const std::vector<cos::Object>& annots,
                                        const cos::Document& document) {
    std::vector<cos::Object> kept;
    for (const cos::Object& element : annots) {
        const cos::SharedObject resolved = document.resolve(element);
        if (is_link_dictionary(dictionary_of(resolved))) continue;
        kept.push_back(element.clone());
    }
    return kept;
}

tl::expected<LinkRect, AnnotError> check_link_rect(double x0, double y0, double x1, double y1) {
    for (const double v : {x0, y0, x1, y1}) {
        if (!std::isfinite(v))
            return tl::unexpected(
                AnnotError::invalid("the link area must have finite coordinates"));
    }
    const LinkRect rect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    const double width = rect.right - rect.left;
    const double height = rect.top - rect.bottom;
    if (!std::isfinite(width) || !std::isfinite(height) || width < kMinLinkSide ||
        height < kMinLinkSide) {
        return tl::unexpected(AnnotError::invalid("the link area is too small or too large"));
    }
    return rect;
}

void write_link_style(cos::Dictionary& link, const LinkStyle& style) {
    cos::Dictionary bs;
    const double width =
        style.border_shown ? std::clamp(style.width, kMinLinkWidth, kMaxLinkWidth) : 0.0;
    bs.set("W", cos::Object::real(std::isnan(width) ? kMinLinkWidth : width));
    bs.set("S", cos::Object::name(style.dashed ? "D" : style.underline ? "U" : "S"));
    if (style.dashed) bs.set("D", cos::Object::array({cos::Object::integer(3)}));
    link.set("BS", cos::Object::dictionary(std::move(bs)));
    link.remove("Border");
    link.set("C", colour_array(Rgb{style.red, style.green, style.blue}));
    link.set("H", cos::Object::name(highlight_name(style.highlight)));
}

tl::expected<void, AnnotError> write_link_target(const cos::Document& document,
                                                 cos::Dictionary& link, const LinkTarget& target) {
    if (const auto* page = std::get_if<LinkPage>(&target)) {
        auto page_id = page_id_at(document, page->index);
        if (!page_id) return tl::unexpected(page_id.error());
        link.remove("A");
        link.set("Dest",
                 cos::Object::array({cos::Object::reference(*page_id), cos::Object::name("Fit")}));
        return {};
    }
    if (const auto* web = std::get_if<LinkWebAddress>(&target)) {
        const std::string address(fonts::trim_unicode_space(web->address));
        if (address.empty())
            return tl::unexpected(AnnotError::invalid("type the web address first"));
        link.remove("Dest");
        cos::Dictionary action;
        action.set("S", cos::Object::name("URI"));
        action.set("URI",
                   cos::Object::string(cos::PdfString(cos::Bytes(address.begin(), address.end()))));
        link.set("A", cos::Object::dictionary(std::move(action)));
    }
    return {};
}

tl::expected<LinkIds, AnnotError> locate_link(const cos::Document& document, std::size_t page_index,
                                              std::size_t position) {
    auto page = page_id_at(document, page_index);
    if (!page) return tl::unexpected(page.error());
    const std::vector<cos::Object> annots = page_annotations(document, *page);
    if (position >= annots.size())
        return tl::unexpected(AnnotError::comment_not_found(page_index, position));
    const auto ref = annots[position].as_reference();
    if (!ref) return tl::unexpected(AnnotError::invalid("an inline link can't be edited"));
    if (!is_link_dictionary(dictionary_of(document.get_object(ref->number))))
        return tl::unexpected(AnnotError::invalid("that annotation isn't a link"));
    return LinkIds{*page, *ref};
}

tl::expected<std::size_t, AnnotError> create_link(cos::Document& document, std::size_t page_index,
                                                  const std::array<double, 4>& rect,
                                                  const LinkTarget& target,
                                                  const LinkStyle& style) {
    auto page = page_id_at(document, page_index);
    if (!page) return tl::unexpected(page.error());
    auto area = check_link_rect(rect[0], rect[1], rect[2], rect[3]);
    if (!area) return tl::unexpected(area.error());
    if (std::holds_alternative<LinkOther>(target))
        return tl::unexpected(AnnotError::invalid("choose a page or a web address"));
    cos::Dictionary link;
    link.set("Type", cos::Object::name("Annot"));
    link.set("Subtype", cos::Object::name("Link"));
    link.set("Rect", real_array({area->left, area->bottom, area->right, area->top}));
    link.set("P", cos::Object::reference(*page));
    link.set("F", cos::Object::integer(kFlagPrint));
    write_link_style(link, style);
    if (auto written = write_link_target(document, link, target); !written)
        return tl::unexpected(written.error());
    const cos::ObjectId id = document.add_object(std::move(link));
    std::vector<cos::Object> annots = page_annotations(document, *page);
    const std::size_t new_position = annots.size();
    annots.push_back(cos::Object::reference(id));
    if (auto stored = set_page_annotations(document, *page, std::move(annots)); !stored)
        return tl::unexpected(stored.error());
    return new_position;
}

tl::expected<void, AnnotError> edit_link(cos::Document& document, std::size_t page_index,
                                         std::size_t position,
                                         const std::optional<std::array<double, 4>>& rect,
                                         const std::optional<LinkTarget>& target,
                                         const std::optional<LinkStyle>& style) {
    auto ids = locate_link(document, page_index, position);
    if (!ids) return tl::unexpected(ids.error());
    const cos::SharedObject object = document.get_object(ids->link.number);
    cos::Dictionary link = object && object->dict_of() ? *object->dict_of() : cos::Dictionary();
    if (rect) {
        auto area = check_link_rect((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]);
        if (!area) return tl::unexpected(area.error());
        link.set("Rect", real_array({area->left, area->bottom, area->right, area->top}));
    }
    if (style) write_link_style(link, *style);
    if (target) {
        if (auto written = write_link_target(document, link, *target); !written) return written;
    }
    document.set_object(ids->link.number, ids->link.generation,
                        cos::Object::dictionary(std::move(link)));
    return {};
}

tl::expected<void, AnnotError> delete_link(cos::Document& document, std::size_t page_index,
                                           std::size_t position) {
    auto ids = locate_link(document, page_index, position);
    if (!ids) return tl::unexpected(ids.error());
    std::vector<cos::Object> annots = page_annotations(document, ids->page);
    annots.erase(annots.begin() + static_cast<std::ptrdiff_t>(position));
    return set_page_annotations(document, ids->page, std::move(annots));
}

tl::expected<std::size_t, AnnotError> delete_page_links(
    cos::Document& document, const std::optional<std::vector<std::size_t>>& pages) {
    auto page_ids = collect_page_ids(document);
    if (!page_ids) return tl::unexpected(page_ids.error());
    std::size_t removed = 0;
    for (std::size_t index = 0; index < page_ids->size(); ++index) {
        if (pages && std::find(pages->begin(), pages->end(), index) == pages->end()) continue;
        const cos::ObjectId page = (*page_ids)[index];
        const std::vector<cos::Object> annots = page_annotations(document, page);
        std::vector<cos::Object> kept = keep_non_links(annots, document);
        if (kept.size() == annots.size()) continue;
        const std::size_t difference = annots.size() - kept.size();
        if (auto stored = set_page_annotations(document, page, std::move(kept)); !stored)
            return tl::unexpected(stored.error());
        removed += difference;
    }
    return removed;
}

tl::expected<std::size_t, AnnotError> create_address_links(cos::Document& document,
                                                           const std::vector<AddressLink>& links,
                                                           const LinkStyle& style) {
    std::size_t created = 0;
    for (const AddressLink& address : links) {
        for (const auto& rect : address.rects) {
            auto made = create_link(document, address.page_index, rect,
                                    LinkWebAddress{address.address}, style);
            if (!made) return tl::unexpected(made.error());
            ++created;
        }
    }
    return created;
}

}  // namespace kv::annot

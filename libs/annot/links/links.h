#pragma once
// Link annotations: the model the engine, the interface and automation share, listing
// every link of a document, and creating, changing and deleting links.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <variant>
#include <vector>

#include "annot/annot_error.h"
#include "cos/document.h"

namespace kv::annot {

struct LinkPage {
    std::size_t index = 0;
    friend bool operator==(const LinkPage&, const LinkPage&) = default;
};
struct LinkWebAddress {
    std::string address;
    friend bool operator==(const LinkWebAddress&, const LinkWebAddress&) = default;
};
// An action shown but not created or changed: its /S name, "named destination" or
// "no action".
struct LinkOther {
    std::string description;
    friend bool operator==(const LinkOther&, const LinkOther&) = default;
};
using LinkTarget = std::variant<LinkPage, LinkWebAddress, LinkOther>;

enum class LinkHighlight : std::uint8_t { None, Invert, Outline, Push };

struct LinkStyle {
    double red = 0;
    double green = 0;
    double blue = 1;
    double width = 1;
    LinkHighlight highlight = LinkHighlight::Invert;
    bool border_shown = true;
    bool dashed = false;
    bool underline = false;
    friend bool operator==(const LinkStyle&, const LinkStyle&) = default;
};

struct LinkRect {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
    friend bool operator==(const LinkRect&, const LinkRect&) = default;
};

struct LinkInfo {
    std::size_t page_index = 0;
    // Position in the page's /Annots, counting every element.
    std::size_t position = 0;
    // Absent for a link dictionary held inline in /Annots.
    std::optional<cos::ObjectId> object_id;
    LinkRect rect;
    LinkTarget target;
    LinkStyle style;
};

// Border width of a written link, in points.
inline constexpr double kMinLinkWidth = 0.5;
inline constexpr double kMaxLinkWidth = 12;
// A link area must be at least this wide and high.
inline constexpr double kMinLinkSide = 2;

// The numbers of an array value (the value and its elements followed through references;
// other kinds skipped); empty for no value or a value that is not an array.
std::vector<double> array_numbers(const cos::Document& document, const cos::Object* value);

// Every link, pages in document order and by position on a page. Never fails.
std::vector<LinkInfo> list_links(const cos::Document& document);

// The copies of the /Annots elements that are not link annotations, in order.
std::vector<cos::Object> keep_non_links(const std::vector<cos::Object>& annots,
                                        const cos::Document& document);

tl::expected<LinkRect, AnnotError> check_link_rect(double x0, double y0, double x1, double y1);
void write_link_style(cos::Dictionary& link, const LinkStyle& style);
tl::expected<void, AnnotError> write_link_target(const cos::Document& document,
                                                 cos::Dictionary& link, const LinkTarget& target);

struct LinkIds {
    cos::ObjectId page;
    cos::ObjectId link;
};
tl::expected<LinkIds, AnnotError> locate_link(const cos::Document& document, std::size_t page_index,
                                              std::size_t position);

// Gives the new link's position in /Annots.
tl::expected<std::size_t, AnnotError> create_link(cos::Document& document, std::size_t page_index,
                                                  const std::array<double, 4>& rect,
                                                  const LinkTarget& target, const LinkStyle& style);
tl::expected<void, AnnotError> edit_link(cos::Document& document, std::size_t page_index,
                                         std::size_t position,
                                         const std::optional<std::array<double, 4>>& rect,
                                         const std::optional<LinkTarget>& target,
                                         const std::optional<LinkStyle>& style);
tl::expected<void, AnnotError> delete_link(cos::Document& document, std::size_t page_index,
                                           std::size_t position);
// Links removed from the listed pages (every page without a list).
tl::expected<std::size_t, AnnotError> delete_page_links(
    cos::Document& document, const std::optional<std::vector<std::size_t>>& pages);

struct AddressLink {
    std::size_t page_index = 0;
    // One per text line the address covers, corners in any order.
    std::vector<std::array<double, 4>> rects;
    std::string address;
};
// One web-address link per rectangle; gives how many were made.
tl::expected<std::size_t, AnnotError> create_address_links(cos::Document& document,
                                                           const std::vector<AddressLink>& links,
                                                           const LinkStyle& style);

}  // namespace kv::annot

#include "engine/comment_summary.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

#include "annot/comment_list.h"
#include "annot/number_format.h"
#include "engine/session_time.h"
#include "fonts/standard_text.h"
#include "fonts/text_util.h"
#include "render/text/text_strings.h"

namespace kv::engine {

namespace {

// Summary pages: US Letter, 11-point text.
inline constexpr double kSummaryPageWidth = 612;
inline constexpr double kSummaryPageHeight = 792;
inline constexpr double kSummaryFontSize = 11;
inline constexpr double kPageMargin = 54;
inline constexpr double kLeading = 1.3;

std::string text_or_empty(const std::optional<std::string>& text) {
    return text.value_or("");
}

// Absent sorts before every present text; present texts by their bytes.
bool optional_less(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) return !a && b;
    return *a < *b;
}

struct Numbered {
    const render::CommentEntry* comment;
    std::size_t number;
};

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t lf = text.find('\n', start);
        std::string_view line =
            text.substr(start, lf == std::string_view::npos ? text.npos : lf - start);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return lines;
}

// Characters outside WinAnsi written as [U+XXXX]; counts the replacements.
std::string drawable_text(std::string_view text, std::size_t& replaced) {
    std::string out;
    for (const char32_t c : fonts::decode_utf8(fonts::utf8_lossy(text)).value_or(U"")) {
        if (c == '\n' || c == '\t' || fonts::winansi_code(c)) {
            fonts::append_utf8(out, c);
        } else {
            out += fmt::format("[U+{:04X}]", static_cast<std::uint32_t>(c));
            ++replaced;
        }
    }
    return out;
}

}  // namespace

std::vector<render::CommentEntry> read_comment_list(const cos::Document& document) {
    std::vector<render::CommentEntry> list = annot::list_comments(document);
    for (render::CommentEntry& comment : list) {
        if (comment.modified) comment.modified = render::display_pdf_date(*comment.modified);
    }
    return list;
}

std::string_view subtype_display_name(std::string_view subtype) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kNames = {{
        {"Text", "Sticky Note"},
        {"FreeText", "Text Box"},
        {"Line", "Line"},
        {"Square", "Rectangle"},
        {"Circle", "Oval"},
        {"Polygon", "Polygon"},
        {"PolyLine", "Polygonal Line"},
        {"Highlight", "Highlight"},
        {"Underline", "Underline"},
        {"Squiggly", "Squiggly"},
        {"StrikeOut", "Strikethrough"},
        {"Stamp", "Stamp"},
        {"Caret", "Inserted Text"},
        {"Ink", "Pencil"},
        {"Sound", "Sound"},
        {"FileAttachment", "File Attachment"},
        {"Redact", "Redaction"},
        {"", ""},
    }};
    for (const auto& [name, shown] : kNames) {
        if (name == subtype && !name.empty()) return shown;
    }
    return subtype;
}

std::string_view comment_display_name(const render::CommentEntry& comment) {
    if (comment.intent == "PolygonCloud") return "Cloud";
    if (comment.intent == "FreeTextCallout") return "Callout";
    if (comment.intent == "FreeTextTypeWriter") return "Typewriter";
    return subtype_display_name(comment.subtype);
}

void write_comment_replies(std::string& out, const std::vector<render::CommentEntry>& comments,
                           std::string_view name, std::size_t depth) {
    if (depth > kMaxSummaryReplyDepth) return;
    const std::string indent(4 * (depth + 1), ' ');
    for (const render::CommentEntry& reply : comments) {
        if (reply.state || reply.in_reply_to != std::optional<std::string>(std::string(name)))
            continue;
        out += fmt::format("{}Author: {}  Subject: Reply  Date: {}\n", indent,
                           text_or_empty(reply.author), text_or_empty(reply.modified));
        if (reply.contents && !reply.contents->empty()) {
            for (std::string_view line : split_lines(*reply.contents))
                out += indent + std::string(line) + "\n";
        }
        if (reply.name) write_comment_replies(out, comments, *reply.name, depth + 1);
    }
}

std::string comment_summary_text(std::string_view title,
                                 const std::vector<render::CommentEntry>& comments,
                                 SummaryOrder order) {
    std::vector<Numbered> selected;
    std::optional<std::uint64_t> last_page;
    std::size_t number = 0;
    for (const render::CommentEntry& comment : comments) {
        if (comment.in_reply_to || comment.state) continue;
        number = last_page == comment.page ? number + 1 : 1;
        last_page = comment.page;
        selected.push_back({&comment, number});
    }
    const auto by = [&](auto key) {
        std::stable_sort(
            selected.begin(), selected.end(),
            [&](const Numbered& a, const Numbered& b) { return key(*a.comment, *b.comment); });
    };
    switch (order) {
        case SummaryOrder::Author:
            by([](const auto& a, const auto& b) { return optional_less(a.author, b.author); });
            break;
        case SummaryOrder::Date:
            by([](const auto& a, const auto& b) { return optional_less(a.modified, b.modified); });
            break;
        case SummaryOrder::Type:
            by([](const auto& a, const auto& b) {
                return comment_display_name(a) < comment_display_name(b);
            });
            break;
        case SummaryOrder::Page:
            break;
    }
    std::string out = fmt::format("Summary of Comments on {}\n\n", title);
    if (selected.empty()) return out + "This document has no comments.\n";
    std::optional<std::uint64_t> written_page;
    for (const Numbered& entry : selected) {
        const render::CommentEntry& c = *entry.comment;
        if (order == SummaryOrder::Page && written_page != c.page)
            out += fmt::format("Page: {}\n", c.page + 1);
        written_page = c.page;
        out += fmt::format("Number: {}  Author: {}  Subject: {}", entry.number,
                           text_or_empty(c.author), comment_display_name(c));
        if (order != SummaryOrder::Page) out += fmt::format("  Page: {}", c.page + 1);
        out += fmt::format("  Date: {}\n", text_or_empty(c.modified));
        if (c.contents && !c.contents->empty()) out += *c.contents + "\n";
        if (c.name) write_comment_replies(out, comments, *c.name, 0);
        out += "\n";
    }
    return out;
}

cos::Document text_to_pdf_lenient(std::string_view title, std::string_view text, double width,
                                  double height, double font_size) {
    std::size_t replaced = 0;
    std::string body = drawable_text(text, replaced);
    if (replaced > 0)
        body = "Characters Helvetica can't draw are written as [U+XXXX] code points.\n\n" + body;
    const double leading = font_size * kLeading;
    const double line_width = width - 2 * kPageMargin;
    const auto lines_per_page =
        std::max<std::size_t>(1, static_cast<std::size_t>((height - 2 * kPageMargin) / leading));
    std::vector<std::string> lines;
    for (std::string_view hard : split_lines(body)) {
        for (std::string& line : fonts::wrap_text_to_width(hard, font_size, line_width))
            lines.push_back(std::move(line));
    }

    cos::Document document;
    cos::Dictionary font;
    font.set("Type", cos::Object::name("Font"));
    font.set("Subtype", cos::Object::name("Type1"));
    font.set("BaseFont", cos::Object::name("Helvetica"));
    font.set("Encoding", cos::Object::name("WinAnsiEncoding"));
    const cos::ObjectId font_id = document.add_object(std::move(font));
    const cos::ObjectId pages_id = document.add_object(cos::Dictionary());
    cos::Array kids;
    for (std::size_t first = 0; first < std::max<std::size_t>(lines.size(), 1);
         first += lines_per_page) {
        std::string content =
            fmt::format("BT\n/F1 {} Tf\n{} TL\n{} {} Td\n", annot::format_number(font_size),
                        annot::format_number(leading), annot::format_number(kPageMargin),
                        annot::format_number(height - kPageMargin - font_size));
        for (std::size_t i = first; i < std::min(lines.size(), first + lines_per_page); ++i)
            content += fonts::literal_string(fonts::to_winansi_bytes(lines[i])) + " Tj T*\n";
        content += "ET\n";
        const cos::ObjectId content_id =
            document.add_object(cos::Object::stream(cos::Stream::new_flate(
                cos::Dictionary(),
                std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()))));
        cos::Dictionary fonts_dict;
        fonts_dict.set("F1", cos::Object::reference(font_id));
        cos::Dictionary resources;
        resources.set("Font", cos::Object::dictionary(std::move(fonts_dict)));
        cos::Dictionary page;
        page.set("Type", cos::Object::name("Page"));
        page.set("Parent", cos::Object::reference(pages_id));
        page.set("MediaBox",
                 cos::Object::array({cos::Object::integer(0), cos::Object::integer(0),
                                     cos::Object::real(width), cos::Object::real(height)}));
        page.set("Resources", cos::Object::dictionary(std::move(resources)));
        page.set("Contents", cos::Object::reference(content_id));
        kids.push_back(cos::Object::reference(document.add_object(std::move(page))));
    }
    cos::Dictionary pages;
    pages.set("Type", cos::Object::name("Pages"));
    pages.set("Count", cos::Object::integer(static_cast<std::int64_t>(kids.size())));
    pages.set("Kids", cos::Object::array(std::move(kids)));
    document.set_object(pages_id.number, pages_id.generation,
                        cos::Object::dictionary(std::move(pages)));
    cos::Dictionary catalog;
    catalog.set("Type", cos::Object::name("Catalog"));
    catalog.set("Pages", cos::Object::reference(pages_id));
    const cos::ObjectId catalog_id = document.add_object(std::move(catalog));
    cos::Dictionary info;
    info.set("Title", cos::Object::string(cos::encode_text_string(title)));
    const cos::ObjectId info_id = document.add_object(std::move(info));
    document.set_trailer_entry("Root", cos::Object::reference(catalog_id));
    document.set_trailer_entry("Info", cos::Object::reference(info_id));
    return document;
}

tl::expected<SharedBytes, EngineError> create_comment_summary_document(DocumentSession& session,
                                                                       DocumentId id,
                                                                       SummaryOrder order) {
    const OpenDocument* open = find_document(session, id);
    if (open == nullptr) return tl::unexpected(EngineError::no_such_document());
    const std::string text = comment_summary_text(open->name, open->inspection.comments, order);
    const cos::Document summary =
        text_to_pdf_lenient("Summary of Comments on " + open->name, text, kSummaryPageWidth,
                            kSummaryPageHeight, kSummaryFontSize);
    return write_document_bytes(session, summary);
}

}  // namespace kv::engine

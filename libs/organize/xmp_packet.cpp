#include "organize/xmp_packet.h"

#include <array>
#include <cstdint>

namespace kv::organize {
namespace {

constexpr std::array<XmpProperty, 6> kProperties{{
    {"Title", "dc:title", kDublinCoreNamespace, XmpPropertyKind::Alt},
    {"Author", "dc:creator", kDublinCoreNamespace, XmpPropertyKind::Seq},
    {"Subject", "dc:description", kDublinCoreNamespace, XmpPropertyKind::Alt},
    {"Keywords", "pdf:Keywords", kPdfNamespace, XmpPropertyKind::Simple},
    {"Creator", "xmp:CreatorTool", kXmpBasicNamespace, XmpPropertyKind::Simple},
    {"Producer", "pdf:Producer", kPdfNamespace, XmpPropertyKind::Simple},
}};

// Decodes one UTF-8 character at `at`; its length goes to `length`.
char32_t decode_at(std::string_view text, std::size_t at, std::size_t& length) {
    const auto c = static_cast<unsigned char>(text[at]);
    std::size_t n = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xE  ? 3
                    : (c >> 3) == 0x1E ? 4
                                       : 1;
    if (at + n > text.size()) n = 1;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t i = 1; i < n; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    length = n;
    return cp;
}

bool is_white(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Whether the character ending just before `at` is white space; the start of
// that character goes to `start`.
bool white_before(std::string_view text, std::size_t at, std::size_t* start = nullptr) {
    if (at == 0) return false;
    std::size_t s = at - 1;
    while (s > 0 && (static_cast<unsigned char>(text[s]) & 0xC0) == 0x80) --s;
    std::size_t length = 0;
    const char32_t c = decode_at(text, s, length);
    if (start) *start = s;
    return s + length == at && is_white(c);
}

bool white_at(std::string_view text, std::size_t at) {
    std::size_t length = 0;
    return at < text.size() && is_white(decode_at(text, at, length));
}

std::size_t skip_ascii_space(std::string_view text, std::size_t at) {
    while (at < text.size() && white_at(text, at)) {
        std::size_t length = 0;
        decode_at(text, at, length);
        at += length;
    }
    return at;
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t found; (found = text.find(from, at)) != std::string::npos;
         at = found + from.size()) {
        out.append(text, at, found - at);
        out.append(to);
    }
    out.append(text, at, std::string::npos);
    text = std::move(out);
}

std::string element_text(std::string_view name, XmpPropertyKind kind, std::string_view value) {
    const std::string escaped = escape_xmp_text(value);
    const std::string n(name);
    switch (kind) {
        case XmpPropertyKind::Alt:
            return "<" + n + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + escaped +
                   "</rdf:li></rdf:Alt></" + n + ">";
        case XmpPropertyKind::Seq:
            return "<" + n + "><rdf:Seq><rdf:li>" + escaped + "</rdf:li></rdf:Seq></" + n + ">";
        case XmpPropertyKind::Simple:
            break;
    }
    return "<" + n + ">" + escaped + "</" + n + ">";
}

}  // namespace

std::optional<XmpProperty> xmp_property_for(std::string_view info_key) {
    for (const XmpProperty& property : kProperties) {
        if (property.info_key == info_key) return property;
    }
    return std::nullopt;
}

std::string trim_white_space(std::string_view text) {
    std::size_t start = skip_ascii_space(text, 0);
    std::size_t end = text.size();
    std::size_t before = 0;
    while (end > start && white_before(text, end, &before)) end = before;
    return std::string(text.substr(start, end - start));
}

std::string escape_xmp_text(std::string_view text) {
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, at, length);
        const bool control = (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) ||
                             (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF;
        if (!control) kept.append(text.substr(at, length));
        at += length;
    }
    replace_all(kept, "&", "&amp;");
    replace_all(kept, "<", "&lt;");
    replace_all(kept, ">", "&gt;");
    replace_all(kept, "\"", "&quot;");
    return kept;
}

std::string unescape_xmp_text(std::string_view text) {
    std::string out(text);
    replace_all(out, "&lt;", "<");
    replace_all(out, "&gt;", ">");
    replace_all(out, "&quot;", "\"");
    replace_all(out, "&apos;", "'");
    replace_all(out, "&amp;", "&");
    return out;
}

std::optional<XmpAttributeSpan> find_xmp_attribute(std::string_view packet, std::string_view name) {
    if (name.empty()) return std::nullopt;
    for (std::size_t at = packet.find(name); at != std::string_view::npos;
         at = packet.find(name, at + 1)) {
        if (!white_before(packet, at)) continue;
        const std::size_t open = packet.rfind('<', at);
        if (open == std::string_view::npos) continue;
        if (packet.find('>', open) < at) continue;
        std::size_t p = skip_ascii_space(packet, at + name.size());
        if (p >= packet.size() || packet[p] != '=') continue;
        p = skip_ascii_space(packet, p + 1);
        if (p >= packet.size() || (packet[p] != '"' && packet[p] != '\'')) continue;
        const char quote = packet[p];
        const std::size_t close = packet.find(quote, p + 1);
        if (close == std::string_view::npos) return std::nullopt;
        std::size_t start = at;
        std::size_t before = 0;
        while (white_before(packet, start, &before)) start = before;
        return XmpAttributeSpan{start, p + 1, close, quote};
    }
    return std::nullopt;
}

std::optional<std::string> insert_xmp_description(std::string_view packet, std::string_view name,
                                                  std::string_view namespace_uri,
                                                  std::string_view element) {
    const std::string_view prefix = name.substr(0, name.find(':'));
    const std::size_t end = packet.rfind("</rdf:RDF>");
    if (end == std::string_view::npos) return std::nullopt;
    std::string about;
    if (const auto span = find_xmp_attribute(packet, "rdf:about")) {
        about = std::string(packet.substr(span->value_start, span->value_end - span->value_start));
        replace_all(about, "\"", "&quot;");
    }
    std::string description =
        "<rdf:Description rdf:about=\"" + about + "\" xmlns:" + std::string(prefix) + "=\"" +
        std::string(namespace_uri) + "\">" + std::string(element) + "</rdf:Description>\n";
    std::string out(packet.substr(0, end));
    out += description;
    out.append(packet.substr(end));
    return out;
}

std::optional<std::string> set_xmp_property(std::string_view packet, std::string_view name,
                                            std::string_view namespace_uri, XmpPropertyKind kind,
                                            std::string_view value) {
    std::optional<std::string> element;
    if (!value.empty()) element = element_text(name, kind, value);
    const std::string open = "<" + std::string(name);
    for (std::size_t at = packet.find(open); at != std::string_view::npos;
         at = packet.find(open, at + open.size())) {
        const std::size_t after = at + open.size();
        if (after >= packet.size()) continue;
        const char next = packet[after];
        if (!(white_at(packet, after) || next == '/' || next == '>')) continue;
        const std::size_t gt = packet.find('>', after);
        std::optional<std::size_t> end;
        if (gt != std::string_view::npos) {
            if (packet[gt - 1] == '/') {
                end = gt + 1;
            } else {
                const std::string close = "</" + std::string(name) + ">";
                const std::size_t c = packet.find(close, gt);
                if (c != std::string_view::npos) end = c + close.size();
            }
        }
        if (!end) break;
        std::string out(packet.substr(0, at));
        if (element) out += *element;
        out.append(packet.substr(*end));
        return out;
    }
    const auto span = find_xmp_attribute(packet, name);
    if (!span) {
        if (!element) return std::nullopt;
        return insert_xmp_description(packet, name, namespace_uri, *element);
    }
    if (kind == XmpPropertyKind::Simple && element) {
        std::string escaped = escape_xmp_text(value);
        if (span->quote == '\'') replace_all(escaped, "'", "&apos;");
        std::string out(packet.substr(0, span->value_start));
        out += escaped;
        out.append(packet.substr(span->value_end));
        return out;
    }
    std::string cut(packet.substr(0, span->start));
    cut.append(packet.substr(span->value_end + 1));
    if (!element) return cut;
    return insert_xmp_description(cut, name, namespace_uri, *element);
}

std::optional<std::string> read_xmp_property(std::string_view packet, std::string_view name) {
    for (const char quote : {'"', '\''}) {
        const std::string needle = std::string(name) + "=" + quote;
        const std::size_t at = packet.find(needle);
        if (at == std::string_view::npos) continue;
        const std::size_t start = at + needle.size();
        const std::size_t end = packet.find(quote, start);
        if (end == std::string_view::npos) return std::nullopt;
        std::string value = unescape_xmp_text(packet.substr(start, end - start));
        if (value.empty()) return std::nullopt;
        return value;
    }
    const std::string open = "<" + std::string(name) + ">";
    const std::size_t at = packet.find(open);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t start = at + open.size();
    const std::size_t end = packet.find("</" + std::string(name) + ">", start);
    if (end == std::string_view::npos) return std::nullopt;
    std::string value = unescape_xmp_text(trim_white_space(packet.substr(start, end - start)));
    if (value.empty()) return std::nullopt;
    return value;
}

std::string build_identity_packet(const std::optional<std::string>& title,
                                  const std::optional<std::string>& trapped,
                                  std::string_view pdfx_version,
                                  const std::optional<std::string>& pdfx_conformance) {
    std::string out = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n";
    out += "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n";
    out += "<rdf:RDF xmlns:rdf=\"" + std::string(kRdfNamespace) + "\">\n";
    out += "<rdf:Description rdf:about=\"\"\n";
    out += "xmlns:dc=\"" + std::string(kDublinCoreNamespace) + "\"\n";
    out += "xmlns:pdf=\"" + std::string(kPdfNamespace) + "\"\n";
    out += "xmlns:pdfxid=\"" + std::string(kPdfxIdNamespace) + "\">\n";
    if (title)
        out += "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + escape_xmp_text(*title) +
               "</rdf:li></rdf:Alt></dc:title>\n";
    if (trapped) out += "   <pdf:Trapped>" + *trapped + "</pdf:Trapped>\n";
    out += "   <pdfxid:GTS_PDFXVersion>" + escape_xmp_text(pdfx_version) +
           "</pdfxid:GTS_PDFXVersion>\n";
    if (pdfx_conformance)
        out += "   <pdfxid:GTS_PDFXConformance>" + escape_xmp_text(*pdfx_conformance) +
               "</pdfxid:GTS_PDFXConformance>\n";
    out += "  </rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return out;
}

}  // namespace kv::organize

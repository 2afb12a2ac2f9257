#pragma once
// Editing the document's XMP packet as text: one property set, removed or
// read at a time, every other byte left as it was; and new packets that carry
// a document's PDF/X identification.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kv::organize {

inline constexpr std::string_view kDublinCoreNamespace = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view kPdfNamespace = "http://ns.adobe.com/pdf/1.3/";
inline constexpr std::string_view kXmpBasicNamespace = "http://ns.adobe.com/xap/1.0/";
inline constexpr std::string_view kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::string_view kPdfxIdNamespace = "http://www.npes.org/pdfx/ns/id/";

enum class XmpPropertyKind { Alt, Seq, Simple };

struct XmpProperty {
    std::string_view info_key;
    std::string_view name;
    std::string_view namespace_uri;
    XmpPropertyKind kind;
};

// The XMP counterpart of a document information key, compared exactly.
std::optional<XmpProperty> xmp_property_for(std::string_view info_key);

struct XmpAttributeSpan {
    std::size_t start = 0;
    std::size_t value_start = 0;
    std::size_t value_end = 0;
    char quote = '"';
};

std::string escape_xmp_text(std::string_view text);
std::string unescape_xmp_text(std::string_view text);

// The packet with the property set to `value` (removed when empty), or none
// when nothing changes or there is no place to put it.
std::optional<std::string> set_xmp_property(std::string_view packet, std::string_view name,
                                            std::string_view namespace_uri, XmpPropertyKind kind,
                                            std::string_view value);
std::optional<XmpAttributeSpan> find_xmp_attribute(std::string_view packet, std::string_view name);
std::optional<std::string> insert_xmp_description(std::string_view packet, std::string_view name,
                                                  std::string_view namespace_uri,
                                                  std::string_view element);
std::optional<std::string> read_xmp_property(std::string_view packet, std::string_view name);

std::string build_identity_packet(const std::optional<std::string>& title,
                                  const std::optional<std::string>& trapped,
                                  std::string_view pdfx_version,
                                  const std::optional<std::string>& pdfx_conformance);

// Trims Unicode white space from both ends of UTF-8 text.
std::string trim_white_space(std::string_view text);

}  // namespace kv::organize

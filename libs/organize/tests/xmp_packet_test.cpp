#include "organize/xmp_packet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kv::organize {
namespace {

const std::string kPacket =
    "<x:xmpmeta><rdf:RDF xmlns:rdf=\"r\">\n"
    "<rdf:Description rdf:about=\"uuid:1\" xmlns:pdf=\"p\" pdf:Producer='old' dc:title=\"T\">\n"
    "  <dc:titles>x</dc:titles>\n"
    "  <pdf:Keywords/>\n"
    "</rdf:Description>\n"
    "</rdf:RDF></x:xmpmeta>";

TEST(XmpPacket, SetsPropertiesByEditingTextOnly) {
    const struct {
        const char* name;
        XmpPropertyKind kind;
        const char* value;
        std::string expected;
    } cases[] = {
        // A self-closing element is replaced by the full element.
        {"pdf:Keywords", XmpPropertyKind::Simple, "a<b", "  <pdf:Keywords>a&lt;b</pdf:Keywords>\n"},
        // A single-quoted simple attribute keeps its place and quotes.
        {"pdf:Producer", XmpPropertyKind::Simple, "it's", "pdf:Producer='it&apos;s'"},
        // An attribute of another kind moves into a description of its own.
        {"dc:title", XmpPropertyKind::Alt, "New",
         "<rdf:Description rdf:about=\"uuid:1\" xmlns:dc=\"ns\"><dc:title><rdf:Alt><rdf:li "
         "xml:lang=\"x-default\">New</rdf:li></rdf:Alt></dc:title></rdf:Description>\n</rdf:RDF>"},
    };
    for (const auto& c : cases) {
        const auto out = set_xmp_property(kPacket, c.name, "ns", c.kind, c.value);
        ASSERT_TRUE(out) << c.name;
        EXPECT_NE(out->find(c.expected), std::string::npos) << *out;
    }
    const auto moved = set_xmp_property(kPacket, "dc:title", "ns", XmpPropertyKind::Alt, "New");
    EXPECT_EQ(moved->find(" dc:title=\"T\""), std::string::npos);
    EXPECT_NE(moved->find("<dc:titles>x</dc:titles>"), std::string::npos);
    // Removing: an absent property changes nothing; a simple attribute goes.
    EXPECT_FALSE(set_xmp_property(kPacket, "dc:creator", "ns", XmpPropertyKind::Seq, ""));
    const auto removed =
        set_xmp_property(kPacket, "pdf:Producer", "ns", XmpPropertyKind::Simple, "");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->find("Producer"), std::string::npos);
    // Nowhere to put a new property.
    EXPECT_FALSE(set_xmp_property("<x/>", "dc:title", "ns", XmpPropertyKind::Alt, "t"));
}

TEST(XmpPacket, EscapesAndReads) {
    EXPECT_EQ(escape_xmp_text(std::string("a\0b\t<&\"", 7)), "ab\t&lt;&amp;&quot;");
    EXPECT_EQ(unescape_xmp_text("&amp;quot;"), "&quot;");
    EXPECT_EQ(read_xmp_property("<d pdf:Trapped=\"True\"/>", "pdf:Trapped"), "True");
    EXPECT_EQ(read_xmp_property("<pdf:Trapped> False </pdf:Trapped>", "pdf:Trapped"), "False");
    EXPECT_FALSE(
        read_xmp_property("<d pdf:Trapped=\"\"/><pdf:Trapped>True</pdf:Trapped>", "pdf:Trapped"));
}

TEST(XmpPacket, IdentityPacketTemplate) {
    const std::string packet =
        build_identity_packet(std::nullopt, std::nullopt, "PDF/X-4", std::nullopt);
    EXPECT_EQ(std::count(packet.begin(), packet.end(), '\n'), 11);
    EXPECT_TRUE(packet.ends_with("<?xpacket end=\"w\"?>"));
    EXPECT_EQ(read_xmp_property(packet, "pdfxid:GTS_PDFXVersion"), "PDF/X-4");
}

}  // namespace
}  // namespace kv::organize

#pragma once

// Builds small PDF files for tests from readable text, computing the offsets that a
// hand-written file would otherwise get wrong:
//
//   auto pdf = testsupport::build_pdf(R"(%PDF-1.7
//   1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
//   2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj
//   3 0 obj << /Length {{length}} >> stream
//   hello
//   endstream endobj
//   {{xref}}
//   trailer << /Size {{size}} /Root 1 0 R >>
//   {{startxref}})");
//
// Placeholders:
//   {{xref}}       a classic cross-reference table listing every "N G obj" header (at the
//                  start of a line) since the previous {{xref}}; the first one also lists
//                  object 0 as free. Several {{xref}} make an incrementally updated file.
//   {{size}}       one more than the highest object number seen so far.
//   {{startxref}}  "startxref", the offset of the latest {{xref}}, and "%%EOF".
//   {{prev}}       the offset of the {{xref}} before the latest one (for /Prev).
//   {{offset N}}   the offset of object N's header (also of a later object).
//   {{length}}     the length of the next stream body (between "stream" + EOL and the EOL
//                  before "endstream").
// Anything else in double braces is kept as it stands.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cos/object.h"

namespace kv::testsupport {

// Ways to break the computed structure on purpose, so a test states exactly what is wrong.
struct Breakage {
    // Added to every offset written by {{startxref}}.
    std::int64_t startxref_delta = 0;
    // Added to the offset of the named objects in their cross-reference entries.
    std::map<std::uint32_t, std::int64_t> entry_delta;
    // Objects listed as free although their header is present.
    std::set<std::uint32_t> listed_free;
};

struct BuiltPdf {
    std::string text;
    // Offset of each object's header (the last one when a number is defined again).
    std::map<std::uint32_t, std::uint64_t> offsets;
    // Offset of each {{xref}} table, in file order.
    std::vector<std::uint64_t> xref_offsets;

    cos::Bytes bytes() const { return cos::Bytes(text.begin(), text.end()); }
    std::shared_ptr<const cos::Bytes> shared() const {
        return std::make_shared<const cos::Bytes>(bytes());
    }
};

BuiltPdf build_pdf(std::string_view layout, const Breakage& breakage = {});

}  // namespace kv::testsupport

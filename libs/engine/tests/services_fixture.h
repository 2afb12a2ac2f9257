#pragma once
// Documents with text and with layers for the export, page-subset and
// private-renderer tests.

#include "testsupport/pdf_builder.h"

namespace kv::engine::test {

// Page 1 shows "A" at (72, 700), page 2 shows "B"; page 3 is blank.
inline SharedBytes lettered_pages() {
    return testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 9 0 R] /Count 3 /MediaBox [0 0 612 792]
  /Resources << /Font << /F1 5 0 R >> >> >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /Contents 6 0 R >> endobj
4 0 obj << /Type /Page /Parent 2 0 R /Contents 7 0 R >> endobj
9 0 obj << /Type /Page /Parent 2 0 R >> endobj
5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
6 0 obj << /Length {{length}} >> stream
BT /F1 24 Tf 72 700 Td (A) Tj ET
endstream endobj
7 0 obj << /Length {{length}} >> stream
BT /F1 24 Tf 72 700 Td (B) Tj ET
endstream endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
        .shared();
}

// Two layers; the second is off in the default configuration.
inline SharedBytes two_layers() {
    return testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R
  /OCProperties << /OCGs [5 0 R 6 0 R] /D << /Order [5 0 R 6 0 R] /OFF [6 0 R] >> >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >> endobj
3 0 obj << /Type /Page /Parent 2 0 R >> endobj
5 0 obj << /Type /OCG /Name (Notes) >> endobj
6 0 obj << /Type /OCG /Name (Grid) >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
        .shared();
}

}  // namespace kv::engine::test

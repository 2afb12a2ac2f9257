#include "cos/pdf_date.h"

#include <gtest/gtest.h>

TEST(PdfDate, FormatsUtcWithFloorBeforeEpoch) {
    EXPECT_EQ(kv::cos::format_pdf_date(0), "D:19700101000000Z");
    EXPECT_EQ(kv::cos::format_pdf_date(1700000000), "D:20231114221320Z");
    EXPECT_EQ(kv::cos::format_pdf_date(-1), "D:19691231235959Z");
    EXPECT_EQ(kv::cos::format_pdf_date(951782400), "D:20000229000000Z");  // leap day
}

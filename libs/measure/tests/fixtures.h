#pragma once
// Small in-memory documents for the measuring tests.

#include <gtest/gtest.h>

#include <string>

#include "cos/document.h"
#include "cos/limits.h"
#include "testsupport/pdf_builder.h"

namespace kv::measure::testing {

// One page (object 3, 612 x 792) with `page_extra` in its dictionary, and the further
// objects from 4 on.
inline cos::Document one_page(std::string_view page_extra = "",
                              std::string_view extra_objects = "") {
    std::string layout =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] ";
    layout += std::string(page_extra) + " >> endobj\n" + std::string(extra_objects);
    layout += "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}";
    const auto built = testsupport::build_pdf(layout);
    auto loaded = cos::Document::load(built.shared(), std::nullopt, cos::kMaxDecodeLimit);
    EXPECT_TRUE(loaded.has_value());
    return loaded ? std::move(*loaded) : cos::Document();
}

}  // namespace kv::measure::testing

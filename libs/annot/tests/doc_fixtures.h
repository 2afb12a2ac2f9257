#pragma once

// Small in-memory documents for the comment tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/document.h"
#include "cos/limits.h"
#include "testsupport/pdf_builder.h"

namespace kv::annot::testing {

inline cos::Document load_pdf(std::string_view layout) {
    const auto built = testsupport::build_pdf(layout);
    auto loaded = cos::Document::load(built.shared(), std::nullopt, cos::kMaxDecodeLimit);
    EXPECT_TRUE(loaded.has_value());
    return loaded ? std::move(*loaded) : cos::Document();
}

// Pages 3, 4 and 5 under a tree rooted at 2; page 3's /Annots is `annots_of_page_3`
// (empty: none), page 4 has /Rotate `rotate_of_page_4`.
inline cos::Document three_pages(std::string_view annots_of_page_3 = "",
                                 std::string_view extra_objects = "", int rotate_of_page_4 = 0) {
    std::string layout =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400]";
    if (!annots_of_page_3.empty()) layout += " /Annots " + std::string(annots_of_page_3);
    layout +=
        " >> endobj\n4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Rotate " +
        std::to_string(rotate_of_page_4) +
        " >> endobj\n5 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] >> endobj\n";
    layout += std::string(extra_objects);
    layout += "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}";
    return load_pdf(layout);
}

inline std::vector<std::string> keys_of(const cos::Dictionary& d) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : d) keys.push_back(key);
    return keys;
}

inline cos::Dictionary dict_of(const cos::Document& doc, cos::ObjectId id) {
    const cos::SharedObject object = doc.get_object(id.number);
    const cos::Dictionary* d = object->dict_of();
    return d != nullptr ? *d : cos::Dictionary();
}

}  // namespace kv::annot::testing

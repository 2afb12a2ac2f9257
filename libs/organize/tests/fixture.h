#pragma once
// Small hand-written documents and object inspection for this library's tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "cos/document.h"
#include "cos/writer.h"
#include "testsupport/pdf_builder.h"

namespace kv::organize_test {

// A document from numbered objects written as text ("1 0 obj ... endobj" lines, object 1
// the catalog); the cross-reference table and trailer are added.
inline cos::Document load_objects(std::string_view objects, std::string_view trailer_extra = "") {
    std::string layout = "%PDF-1.7\n";
    layout += objects;
    layout += "\n{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R ";
    layout += trailer_extra;
    layout += " >>\n{{startxref}}";
    auto built = testsupport::build_pdf(layout);
    auto doc = cos::Document::load(built.shared(), std::nullopt, cos::kMaxDecodeLimit);
    EXPECT_TRUE(doc.has_value()) << (doc ? "" : doc.error().message());
    return doc ? std::move(*doc) : cos::Document();
}

// An object as PDF syntax, for compact comparisons.
inline std::string text_of(const cos::Object& object) {
    cos::Bytes out;
    cos::write_object(object, out);
    return std::string(out.begin(), out.end());
}

inline std::string object_text(const cos::Document& doc, std::uint32_t number) {
    return text_of(*doc.get_object(number));
}

}  // namespace kv::organize_test

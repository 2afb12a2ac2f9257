#pragma once
// Small documents for the session tests, built in the test or by qpdf.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/session.h"
#include "testsupport/pdf_builder.h"

namespace kv::engine::test {

inline SharedBytes three_pages() {
    return testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 612 792] >> endobj
3 0 obj << /Type /Page /Parent 2 0 R >> endobj
4 0 obj << /Type /Page /Parent 2 0 R >> endobj
5 0 obj << /Type /Page /Parent 2 0 R >> endobj
6 0 obj << /Title (Three) >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R /Info 6 0 R >>
{{startxref}})")
        .shared();
}

// One signature field; `signed_field` gives it a signature value.
inline SharedBytes with_signature_field(bool signed_field) {
    const std::string value = signed_field ? "/V 7 0 R" : "";
    return testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] /SigFlags 3 >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /Annots [6 0 R] >> endobj
6 0 obj << /FT /Sig /T (Signature1) /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /P 3 0 R )" +
                                  value + R"( >> endobj
7 0 obj << /Type /Sig /Filter /Adobe.PPKLite /Contents <00> >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
        .shared();
}

inline bool have_qpdf() {
    return std::system("qpdf --version >/dev/null 2>&1") == 0;
}

// The bytes encrypted by qpdf with the given arguments after --encrypt.
inline SharedBytes qpdf_encrypted(const SharedBytes& plain, const std::string& arguments) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kv_engine_tests_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto in = dir / "plain.pdf";
    const auto out = dir / "encrypted.pdf";
    {
        std::ofstream file(in, std::ios::binary);
        file.write(reinterpret_cast<const char*>(plain->data()),
                   static_cast<std::streamsize>(plain->size()));
    }
    const std::string command = "qpdf --encrypt " + arguments + " -- '" + in.string() + "' '" +
                                out.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return nullptr;
    std::ifstream file(out, std::ios::binary);
    return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(file),
                                                             std::istreambuf_iterator<char>());
}

inline DocumentId open_ok(DocumentSession& session, SharedBytes bytes,
                          std::optional<std::string> password = {}) {
    auto id = open_document_guarded(session, "test.pdf", std::nullopt, std::move(bytes),
                                    std::move(password));
    EXPECT_TRUE(id.has_value()) << (id ? "" : id.error().message());
    return id.value_or(0);
}

}  // namespace kv::engine::test

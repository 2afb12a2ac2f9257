#pragma once
// Small documents for the interface tests.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"

namespace desktop_ui::testing {

inline kv::testsupport::BuiltPdf one_page_pdf() {
    return kv::testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})");
}

inline std::filesystem::path write_pdf(const std::filesystem::path& dir, const std::string& name) {
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary) << one_page_pdf().text;
    return path;
}

// The same page, protected with the user password "pw" (made by qpdf).
inline std::filesystem::path write_protected_pdf(const std::filesystem::path& dir,
                                                 const std::string& name) {
    const auto plain = write_pdf(dir, "plain-" + name);
    const auto path = dir / name;
    kv::testsupport::run_command("qpdf --encrypt pw owner 256 -- " +
                                 kv::testsupport::shell_quote(plain.string()) + " " +
                                 kv::testsupport::shell_quote(path.string()));
    return path;
}

}  // namespace desktop_ui::testing

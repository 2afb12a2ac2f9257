#pragma once
// Page texts of real files and of a small right-to-left page, as the render
// side extracts them, for the page tool tests.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "desktop-ui/app/app_state.h"
#include "render/page_job.h"
#include "testsupport/arabic_page.h"
#include "testsupport/files.h"
#include "testsupport/page_text.h"

namespace desktop_ui::page_tools::testing {

inline std::filesystem::path testdata(const std::string& relative) {
    return std::filesystem::path(KV_TESTDATA_DIR) / relative;
}

inline kv::render::SharedPageText real_page_text(const std::string& relative,
                                                 std::uint64_t page = 0) {
    const auto path = testdata(relative);
    if (!std::filesystem::exists(path)) return nullptr;
    return kv::testsupport::extract_page_text(kv::testsupport::read_file_bytes(path), page);
}

// The extracted text of kv::testsupport::arabic_page; null when the font
// cannot draw the letters.
inline kv::render::SharedPageText arabic_page_text(const std::string& program,
                                                   const std::u32string& visual) {
    const std::string pdf = kv::testsupport::arabic_page(program, visual);
    if (pdf.empty()) return nullptr;
    return kv::testsupport::extract_page_text(pdf);
}

// Makes the document the application's document `id` (the one place that
// knows where the application keeps its open documents).
inline void add_document(AppState& state, DocId id, kv::engine::OpenDocument document) {
    AppDocument app_doc;
    app_doc.id = id;
    app_doc.doc = std::move(document);
    state.documents.push_back(std::move(app_doc));
}

}  // namespace desktop_ui::page_tools::testing

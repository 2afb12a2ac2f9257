#pragma once
// Page texts of real files and of a small right-to-left page, as the render
// side extracts them, for the page tool tests.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "render/page_job.h"
#include "testsupport/files.h"

namespace desktop_ui::page_tools::testing {

inline std::filesystem::path testdata(const std::string& relative) {
    return std::filesystem::path(KV_TESTDATA_DIR) / relative;
}

inline kv::render::SharedPageText extract_text(kv::render::SharedBytes bytes,
                                               std::uint64_t page = 0) {
    kv::render::RenderDocument doc = kv::render::open_render_document(std::move(bytes), {});
    if (!doc.parsed) return nullptr;
    kv::render::RenderRequest request;
    request.page = page;
    request.text = true;
    return kv::render::render_page(doc, request).page_text;
}

inline kv::render::SharedPageText real_page_text(const std::string& relative,
                                                 std::uint64_t page = 0) {
    const auto path = testdata(relative);
    if (!std::filesystem::exists(path)) return nullptr;
    return extract_text(kv::testsupport::read_file_bytes(path), page);
}

}  // namespace desktop_ui::page_tools::testing

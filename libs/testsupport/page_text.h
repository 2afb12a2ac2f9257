#pragma once
// The text of one page of a PDF, extracted the way the render side does it.
// Header-only: only the test suites that include it need the render library.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/page_job.h"

namespace kv::testsupport {

// The page's text; null when the file does not parse or the page yields none,
// with the render side's message in `error` when given.
inline render::SharedPageText extract_page_text(render::SharedBytes bytes, std::uint64_t page = 0,
                                                std::string* error = nullptr) {
    render::RenderDocument doc = render::open_render_document(std::move(bytes), {});
    render::RenderRequest request;
    request.page = page;
    request.text = true;
    render::RenderResult result = render::render_page(doc, request);
    if (error && result.error) *error = *result.error;
    return result.page_text;
}

inline render::SharedPageText extract_page_text(std::string_view pdf, std::uint64_t page = 0,
                                                std::string* error = nullptr) {
    return extract_page_text(
        std::make_shared<const std::vector<std::uint8_t>>(pdf.begin(), pdf.end()), page, error);
}

// The characters [first, last] of the first occurrence of `word` in the
// page's reading order, each character's text taken whole.
inline std::optional<std::pair<std::size_t, std::size_t>> find_word(const render::PageText& text,
                                                                    const std::string& word) {
    for (std::size_t i = 0; i < text.chars.size(); ++i) {
        std::string run;
        for (std::size_t j = i; j < text.chars.size() && run.size() < word.size(); ++j) {
            run += text.chars[j].text;
            if (run == word) return std::pair{i, j};
        }
    }
    return std::nullopt;
}

}  // namespace kv::testsupport

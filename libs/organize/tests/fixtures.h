#pragma once
// Documents built from hand-written PDF text, and what outside tools see in
// a saved document.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"

namespace kv::organize::test {

inline cos::Document load_text(std::string_view layout) {
    auto loaded = cos::Document::load(testsupport::build_pdf(layout).shared(), std::nullopt,
                                      cos::kMaxDecodeLimit);
    EXPECT_TRUE(loaded.has_value());
    return loaded ? std::move(*loaded) : cos::Document();
}

inline std::optional<cos::Document> load_file(const std::filesystem::path& path) {
    auto loaded =
        cos::Document::load(testsupport::read_file_bytes(path), std::nullopt, cos::kMaxDecodeLimit);
    if (!loaded) return std::nullopt;
    return std::move(*loaded);
}

// `count` pages, page i (from 0) showing the text "Page i+1", all below one
// intermediate node that carries the media box.
inline std::string numbered_pages(int count, std::string_view catalog_extra = "",
                                  std::string_view extra_objects = "") {
    std::string text = "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R " +
                       std::string(catalog_extra) + " >> endobj\n";
    text +=
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count " + std::to_string(count) + " >> endobj\n";
    text +=
        "3 0 obj << /Type /Pages /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font "
        "<< /F1 4 0 R >> >> /Count " +
        std::to_string(count) + " /Kids [";
    for (int i = 0; i < count; ++i) text += std::to_string(10 + 2 * i) + " 0 R ";
    text += "] >> endobj\n";
    text += "4 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n";
    for (int i = 0; i < count; ++i) {
        const int page = 10 + 2 * i;
        const std::string content =
            "BT /F1 12 Tf 20 20 Td (Page " + std::to_string(i + 1) + ") Tj ET";
        text += std::to_string(page) + " 0 obj << /Type /Page /Parent 3 0 R /Contents " +
                std::to_string(page + 1) + " 0 R >> endobj\n";
        text += std::to_string(page + 1) + " 0 obj << /Length {{length}} >> stream\n" + content +
                "\nendstream\nendobj\n";
    }
    text += std::string(extra_objects);
    text += "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}";
    return text;
}

// Object number of page i of numbered_pages.
inline std::uint32_t page_number(int i) {
    return static_cast<std::uint32_t>(10 + 2 * i);
}

// Saves the document (a full rewrite) into a fresh folder.
inline std::filesystem::path save_to(const cos::Document& document, const std::string& name) {
    const auto dir = testsupport::fresh_temp_dir("organize-" + name);
    const auto path = dir / "out.pdf";
    auto bytes = document.write_full(cos::SaveOptions{});
    EXPECT_TRUE(bytes.has_value()) << (bytes ? "" : bytes.error().message());
    if (bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()),
                  static_cast<std::streamsize>(bytes->size()));
    }
    return path;
}

// qpdf --check output; empty when the file is clean (no warnings, no errors).
inline std::string qpdf_problems(const std::filesystem::path& path) {
    const auto result = testsupport::run_command("qpdf --check " +
                                                 testsupport::shell_quote(path.string()) + " 2>&1");
    if (result.exit_status == 0 && result.output.find("WARNING") == std::string::npos) return "";
    return result.output.empty() ? "qpdf failed" : result.output;
}

// The text of each page, as pdftotext extracts it, trimmed of white space.
inline std::vector<std::string> page_texts(const std::filesystem::path& path) {
    const std::string all = testsupport::command_output(
        "pdftotext -layout " + testsupport::shell_quote(path.string()) + " - 2>/dev/null");
    std::vector<std::string> pages;
    std::string current;
    for (char c : all) {
        if (c == '\f') {
            pages.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    for (std::string& page : pages) {
        const auto first = page.find_first_not_of(" \n\r\t");
        const auto last = page.find_last_not_of(" \n\r\t");
        page = first == std::string::npos ? "" : page.substr(first, last - first + 1);
    }
    return pages;
}

// The rotation of each page as pdfinfo reports it.
inline std::vector<int> page_rotations(const std::filesystem::path& path) {
    const std::string info = testsupport::command_output(
        "pdfinfo -f 1 -l 100000 " + testsupport::shell_quote(path.string()) + " 2>/dev/null");
    std::vector<int> rotations;
    for (std::size_t at = info.find(" rot:"); at != std::string::npos;
         at = info.find(" rot:", at + 1))
        rotations.push_back(std::stoi(info.substr(at + 5)));
    return rotations;
}

// The page count qpdf reads from the saved file.
inline std::size_t qpdf_page_count(const std::filesystem::path& path) {
    const std::string out = testsupport::command_output(
        "qpdf --show-npages " + testsupport::shell_quote(path.string()) + " 2>/dev/null");
    return out.empty() ? 0 : static_cast<std::size_t>(std::stoul(out));
}

}  // namespace kv::organize::test

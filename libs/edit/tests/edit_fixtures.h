#pragma once
// Shared helpers of the editing tests: documents from hand-written PDF text,
// and what outside readers see of a saved document (mutool pixels, qpdf's
// check, pdftotext, mutool show).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/content.h"
#include "cos/document.h"
#include "cos/page_tree.h"
#include "testsupport/commands.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"

namespace kv::edit::testing {

inline cos::Document load_pdf(std::string_view layout) {
    auto loaded = cos::Document::load(testsupport::build_pdf(layout).shared(), std::nullopt,
                                      cos::kMaxDecodeLimit);
    EXPECT_TRUE(loaded.has_value());
    return loaded ? std::move(*loaded) : cos::Document();
}

// A one-page document of the given size whose page has `contents` as its only
// content stream and `resources` as its Resources; `extra` holds further
// objects numbered from 5.
inline std::string one_page(std::string_view contents, std::string_view resources,
                            std::string_view extra = "", std::string_view page_extra = "",
                            int size = 200) {
    std::string pdf = "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    pdf += "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n";
    pdf += "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(size) + " " +
           std::to_string(size) + "] /Contents 4 0 R /Resources " + std::string(resources) + " " +
           std::string(page_extra) + " >> endobj\n";
    pdf += "4 0 obj << /Length {{length}} >> stream\n" + std::string(contents) +
           "\nendstream endobj\n";
    pdf += std::string(extra);
    pdf += "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}";
    return pdf;
}

// A black 2x2 grey image object.
inline std::string black_image(int number) {
    return std::to_string(number) +
           " 0 obj << /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
           "/BitsPerComponent 8 /Filter /ASCIIHexDecode /Length {{length}} >> stream\n"
           "00000000>\nendstream endobj\n";
}

// A form drawing a black 10x10 square.
inline std::string black_form(int number, std::string_view matrix = "") {
    return std::to_string(number) + " 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 10 10] " +
           std::string(matrix) +
           " /Length {{length}} >> stream\n0 g 0 0 10 10 re f\nendstream endobj\n";
}

// A folder of this test process under the build folder, removed at exit.
inline std::filesystem::path scratch_dir() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            path = std::filesystem::path(KV_BINARY_DIR) / "scratch" /
                   ("edit-" + std::to_string(::getpid()));
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

inline std::filesystem::path save_pdf(const cos::Document& document, const std::string& name) {
    auto bytes = document.save({});
    EXPECT_TRUE(bytes.has_value());
    const std::filesystem::path path = scratch_dir() / name;
    std::ofstream out(path, std::ios::binary);
    if (bytes) out.write(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return path;
}

// A page drawn by mutool at 72 dpi in grey.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    // Grey value at a point of PDF user space (origin lower left).
    int at(double x, double y) const {
        const int col = static_cast<int>(x);
        const int row = height - 1 - static_cast<int>(y);
        if (col < 0 || row < 0 || col >= width || row >= height) return -1;
        return pixels[static_cast<std::size_t>(row) * width + col];
    }
    double mean_difference(const Raster& other) const {
        if (other.pixels.size() != pixels.size() || pixels.empty()) return 255;
        double sum = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            sum += std::abs(int(pixels[i]) - int(other.pixels[i]));
        return sum / static_cast<double>(pixels.size());
    }
};

inline Raster draw_page(const std::filesystem::path& pdf, int page = 1) {
    const std::filesystem::path out = pdf.string() + "-" + std::to_string(page) + ".pgm";
    testsupport::run_command(
        "mutool draw -q -r 72 -c gray -o " + testsupport::shell_quote(out.string()) + " " +
        testsupport::shell_quote(pdf.string()) + " " + std::to_string(page) + " 2>/dev/null");
    Raster r;
    const std::string data = testsupport::read_file(out);
    // P5 header: magic, width, height, maxval, then one byte per pixel.
    std::size_t pos = 0;
    auto token = [&]() {
        while (pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
        const std::size_t begin = pos;
        while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
        return data.substr(begin, pos - begin);
    };
    if (token() != "P5") return r;
    r.width = std::stoi(token());
    r.height = std::stoi(token());
    token();
    ++pos;
    r.pixels.assign(data.begin() + static_cast<std::ptrdiff_t>(pos), data.end());
    if (r.pixels.size() != static_cast<std::size_t>(r.width * r.height)) r.pixels.clear();
    return r;
}

// qpdf --check passes without warnings.
inline bool qpdf_clean(const std::filesystem::path& pdf) {
    const auto result = testsupport::run_command("qpdf --check " +
                                                 testsupport::shell_quote(pdf.string()) + " 2>&1");
    return result.exit_status == 0 && result.output.find("WARNING") == std::string::npos;
}

inline std::string page_text(const std::filesystem::path& pdf) {
    return testsupport::command_output("pdftotext -q " + testsupport::shell_quote(pdf.string()) +
                                       " - 2>/dev/null");
}

inline std::string mutool_show(const std::filesystem::path& pdf, const std::string& what) {
    return testsupport::command_output("mutool show " + testsupport::shell_quote(pdf.string()) +
                                       " " + what + " 2>/dev/null");
}

// The decoded bytes of every content stream of a page, joined with line feeds.
inline std::string page_content_text(const cos::Document& document, std::size_t index = 0) {
    const auto pages = cos::walk_page_tree(document);
    if (index >= pages.size()) return {};
    std::string out;
    const cos::Object* contents = pages[index].dictionary.get("Contents");
    if (contents == nullptr) return out;
    const cos::SharedObject resolved = document.resolve(*contents);
    std::vector<cos::Object> items;
    if (resolved->is_array())
        items = *resolved->as_array();
    else
        items.push_back(*contents);
    for (const cos::Object& item : items) {
        const cos::SharedObject s = document.resolve(item);
        if (!s->is_stream()) continue;
        auto data = s->as_stream()->decoded_data(cos::kMaxDecodeLimit);
        if (data) out.append(data->begin(), data->end());
        out += '\n';
    }
    return out;
}

}  // namespace kv::edit::testing

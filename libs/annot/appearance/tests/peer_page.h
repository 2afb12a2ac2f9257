#pragma once
// A one-page document that shows generated comment appearances, saved and handed to the
// peer tools (qpdf, mutool, pdftotext) to see what a reader sees.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cos/document.h"
#include "cos/object.h"
#include "cos/save_options.h"
#include "testsupport/commands.h"

namespace kv::annot::testing {

inline bool peer_tools_available() {
    return std::system("qpdf --version >/dev/null 2>&1") == 0 &&
           std::system("mutool -v >/dev/null 2>&1") == 0 &&
           std::system("pdftotext -v >/dev/null 2>&1") == 0;
}

// A folder of the test's own under the build tree, removed with the object.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name)
        : path_(std::filesystem::path(KV_BINARY_DIR) / "test-scratch" /
                (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

class PeerPage {
  public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    PeerPage() : document_(cos::Document::create()) {
        const auto root = document_.trailer().get_reference("Root");
        pages_id_ = *document_.get_object(root->number)->as_dictionary()->get_reference("Pages");
        // A light grey band behind part of the page, so that an appearance that covers
        // the page with white would show.
        const std::string content = "0.9 g 0 0 400 150 re f\n";
        const auto contents = document_.add_object(cos::Object::stream(cos::Stream::make(
            cos::Dictionary(), std::vector<std::uint8_t>(content.begin(), content.end()))));
        cos::Dictionary page;
        page.set("Type", cos::Object::name("Page"));
        page.set("Parent", cos::Object::reference(pages_id_));
        page.set("MediaBox",
                 cos::Object::array({cos::Object::integer(0), cos::Object::integer(0),
                                     cos::Object::integer(kWidth), cos::Object::integer(kHeight)}));
        page.set("Resources", cos::Object::dictionary({}));
        page.set("Contents", cos::Object::reference(contents));
        page_ = std::move(page);
        page_id_ = document_.add_object(cos::Object::dictionary(page_));
        cos::Dictionary pages;
        pages.set("Type", cos::Object::name("Pages"));
        pages.set("Kids", cos::Object::array({cos::Object::reference(page_id_)}));
        pages.set("Count", cos::Object::integer(1));
        document_.set_object(pages_id_.number, pages_id_.generation,
                             cos::Object::dictionary(std::move(pages)));
    }

    cos::Document& document() { return document_; }

    // The file as it is now (the page without the comments added since).
    std::vector<std::uint8_t> save() const {
        cos::SaveOptions options;
        options.object_streams = false;
        return document_.write_full(options).value();
    }

    // Stores the comment with `form` as its normal appearance and lists it on the page.
    void add_comment(cos::Dictionary annotation, cos::Object form) {
        const auto form_id = document_.add_object(std::move(form));
        cos::Dictionary ap;
        ap.set("N", cos::Object::reference(form_id));
        annotation.set("AP", cos::Object::dictionary(std::move(ap)));
        annotation.set("P", cos::Object::reference(page_id_));
        const auto id = document_.add_object(cos::Object::dictionary(std::move(annotation)));
        annots_.push_back(cos::Object::reference(id));
        page_.set("Annots", cos::Object::array(annots_));
        document_.set_object(page_id_.number, page_id_.generation, cos::Object::dictionary(page_));
    }

  private:
    cos::Document document_;
    cos::ObjectId pages_id_;
    cos::ObjectId page_id_;
    cos::Dictionary page_;
    cos::Array annots_;
};

inline void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Everything the command printed on standard error.
inline std::string stderr_of(const std::string& command, const std::string& err_file) {
    testsupport::run_command(command + " 2>" + testsupport::shell_quote(err_file));
    std::ifstream in(err_file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// "qpdf --check" status (0: no errors or warnings) with its output.
inline testsupport::CommandResult qpdf_check(const std::string& pdf) {
    return testsupport::run_command("qpdf --check " + testsupport::shell_quote(pdf) + " 2>&1");
}

// The words that pdftotext reads off the first page, in order.
inline std::vector<std::string> pdftotext_words(const std::string& pdf) {
    std::string text = testsupport::command_output(
        "pdftotext -q -f 1 -l 1 " + testsupport::shell_quote(pdf) + " - 2>/dev/null");
    // The extractor brackets right-to-left lines with embedding marks of its own.
    for (const char* mark : {"\u202A", "\u202B", "\u202C"}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.erase(at, 3);
    }
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool same_pixel(const Raster& other, int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        return rgb[at] == other.rgb[at] && rgb[at + 1] == other.rgb[at + 1] &&
               rgb[at + 2] == other.rgb[at + 2];
    }
};

// The first page drawn by mutool at 72 dpi (one pixel per point); none when it fails.
inline std::optional<Raster> mutool_draw(const std::string& pdf, const std::string& ppm) {
    const auto result =
        testsupport::run_command("mutool draw -q -r 72 -o " + testsupport::shell_quote(ppm) + " " +
                                 testsupport::shell_quote(pdf) + " 1 2>/dev/null");
    if (result.exit_status != 0) return std::nullopt;
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, max = 0;
    in >> magic >> width >> height >> max;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0 || max != 255) return std::nullopt;
    Raster raster{width, height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    in.read(reinterpret_cast<char*>(raster.rgb.data()), std::streamsize(raster.rgb.size()));
    if (!in) return std::nullopt;
    return raster;
}

struct PixelDiff {
    std::size_t inside = 0;   // differing pixels within the rectangle (one pixel of slack)
    std::size_t outside = 0;  // differing pixels elsewhere
};

// Compares two drawings of the page; `rect` in page points (x1, y1, x2, y2).
inline PixelDiff compare_in_rect(const Raster& before, const Raster& after, double x1, double y1,
                                 double x2, double y2) {
    PixelDiff diff;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            if (before.same_pixel(after, x, y)) continue;
            // Pixel (x, y) covers page x..x+1 and, from the top, height-y-1..height-y.
            const double px = x, py = after.height - y - 1;
            const bool inside =
                px + 1 >= x1 - 1 && px <= x2 + 1 && py + 1 >= y1 - 1 && py <= y2 + 1;
            ++(inside ? diff.inside : diff.outside);
        }
    }
    return diff;
}

}  // namespace kv::annot::testing

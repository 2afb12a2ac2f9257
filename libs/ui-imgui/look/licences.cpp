#include "ui-imgui/look/licences.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>

#include "fonts/face.h"
#include "ui-imgui/look/icon_table.h"

namespace ui_imgui::look {

namespace {

using P = std::string_view;
constexpr std::array<P, 1> kImgui{"libimgui-dev"};
constexpr std::array<P, 2> kGlfw{"libglfw3", "libglfw3-dev"};
constexpr std::array<P, 1> kMupdf{"libmupdf-dev"};
constexpr std::array<P, 2> kFreetype{"libfreetype6", "libfreetype-dev"};
constexpr std::array<P, 2> kHarfbuzz{"libharfbuzz0b", "libharfbuzz-dev"};
constexpr std::array<P, 2> kIcu{"libicu72", "libicu-dev"};
constexpr std::array<P, 2> kOpenssl{"libssl3", "libssl-dev"};
constexpr std::array<P, 1> kZlib{"zlib1g"};
constexpr std::array<P, 1> kDeflate{"libdeflate0"};
constexpr std::array<P, 1> kPng{"libpng16-16"};
constexpr std::array<P, 1> kJpeg{"libjpeg62-turbo"};
constexpr std::array<P, 1> kOpenjp2{"libopenjp2-7"};
constexpr std::array<P, 1> kJbig2{"libjbig2dec0"};
constexpr std::array<P, 1> kTiff{"libtiff6"};
constexpr std::array<P, 1> kGif{"libgif7"};
constexpr std::array<P, 1> kStb{"libstb0"};
constexpr std::array<P, 2> kMujs{"libmujs2", "libmujs-dev"};
constexpr std::array<P, 2> kGumbo{"libgumbo1", "libgumbo-dev"};
constexpr std::array<P, 1> kRsvg{"librsvg2-2"};
constexpr std::array<P, 1> kFontconfig{"libfontconfig1"};
constexpr std::array<P, 1> kFmt{"libfmt9"};
constexpr std::array<P, 1> kSpdlog{"libspdlog1.10"};
constexpr std::array<P, 1> kJson{"nlohmann-json3-dev"};
constexpr std::array<P, 1> kPugixml{"libpugixml1v5"};
constexpr std::array<P, 1> kExpected{"libexpected-dev"};
constexpr std::array<P, 1> kIdn{"libidn12"};
constexpr std::array<P, 1> kBrotli{"libbrotli1"};
constexpr std::array<P, 1> kLzma{"liblzma5"};
constexpr std::array<P, 1> kCurl{"libcurl4"};
constexpr std::array<P, 1> kCups{"libcups2"};
constexpr std::array<P, 2> kDuktape{"libduktape207", "duktape-dev"};
constexpr std::array<P, 1> kX11{"libx11-6"};
constexpr std::array<P, 1> kNoto{"fonts-noto-core"};
constexpr std::array<P, 1> kLiberation{"fonts-liberation2"};
constexpr std::array<P, 1> kAmiri{"fonts-hosny-amiri"};
constexpr std::array<P, 1> kBizGothic{"fonts-morisawa-bizud-gothic"};
constexpr std::array<P, 1> kBizMincho{"fonts-morisawa-bizud-mincho"};
constexpr std::array<P, 1> kJetbrains{"fonts-jetbrains-mono"};

const std::array<DebianComponent, 38> kComponents{{
    {"Dear ImGui", kImgui},
    {"GLFW", kGlfw},
    {"MuPDF", kMupdf},
    {"FreeType", kFreetype},
    {"HarfBuzz", kHarfbuzz},
    {"ICU", kIcu},
    {"OpenSSL", kOpenssl},
    {"zlib", kZlib},
    {"libdeflate", kDeflate},
    {"libpng", kPng},
    {"libjpeg-turbo", kJpeg},
    {"OpenJPEG", kOpenjp2},
    {"jbig2dec", kJbig2},
    {"LibTIFF", kTiff},
    {"GIFLIB", kGif},
    {"stb", kStb},
    {"MuJS", kMujs},
    {"Gumbo", kGumbo},
    {"librsvg", kRsvg},
    {"Fontconfig", kFontconfig},
    {"fmt", kFmt},
    {"spdlog", kSpdlog},
    {"JSON for Modern C++", kJson},
    {"pugixml", kPugixml},
    {"expected", kExpected},
    {"GNU Libidn", kIdn},
    {"Brotli", kBrotli},
    {"XZ Utils", kLzma},
    {"curl", kCurl},
    {"CUPS", kCups},
    {"Duktape", kDuktape},
    {"libX11", kX11},
    {"Noto fonts", kNoto},
    {"Liberation fonts", kLiberation},
    {"Amiri", kAmiri},
    {"BIZ UDGothic", kBizGothic},
    {"BIZ UDMincho", kBizMincho},
    {"JetBrains Mono", kJetbrains},
}};

std::optional<std::string> read_capped(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kMaxLicenceBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

std::span<const DebianComponent> shipped_debian_components() {
    return kComponents;
}

LicenceSources default_licence_sources() {
    LicenceSources sources;
    sources.npm_licence_dir = fonts::data_directory() / "licences";
    return sources;
}

std::vector<LicenceEntry> gather_licences(const LicenceSources& sources) {
    std::vector<LicenceEntry> out;
    for (const auto& component : kComponents) {
        for (auto package : component.packages) {
            if (auto text = read_capped(sources.doc_root / std::string(package) / "copyright")) {
                out.push_back({std::string(component.name), std::move(*text)});
                break;
            }
        }
    }
    std::error_code ec;
    std::vector<std::filesystem::path> npm;
    if (!sources.npm_licence_dir.empty()) {
        for (const auto& e : std::filesystem::directory_iterator(sources.npm_licence_dir, ec))
            if (e.path().extension() == ".txt") npm.push_back(e.path());
    }
    std::sort(npm.begin(), npm.end());
    for (const auto& path : npm)
        if (auto text = read_capped(path)) out.push_back({path.stem().string(), std::move(*text)});
    out.push_back({std::string(icon_set_name()), std::string(icon_set_licence())});
    return out;
}

std::string licences_copy_text(std::span<const LicenceEntry> entries) {
    std::string out;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) out += "\n\n";
        out += entries[i].name;
        out += "\n\n";
        out += entries[i].licence;
    }
    return out;
}

float licence_list_height(float content_height) {
    return std::clamp(content_height - 240.0f, 120.0f, 480.0f);
}

}  // namespace ui_imgui::look

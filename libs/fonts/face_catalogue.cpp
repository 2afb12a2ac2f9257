#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "fonts/face.h"

namespace fonts {
namespace {

struct CatalogueEntry {
    std::string_view family;
    std::string_view style;
    std::vector<std::string> scripts;
    std::string_view file;
};

// Catalogue order is significant: every lookup walks it from the top. Debian ships
// Noto Sans Arabic and Noto Sans Thai only as static files, so entries 5 and 6 use them;
// entries 6 and 24 share one file.
const std::vector<CatalogueEntry>& catalogue_entries() {
    static const std::vector<CatalogueEntry> entries = {
        {"Shippori Mincho", "Regular", {"Jpan", "Latn"}, "ShipporiMincho_400Regular.ttf"},
        {"BIZ UDPGothic", "Regular", {"Jpan", "Latn"}, "BIZUDPGothic-Regular.ttf"},
        {"BIZ UDPGothic", "Bold", {"Jpan", "Latn"}, "BIZUDPGothic-Bold.ttf"},
        {"BIZ UDMincho", "Regular", {"Jpan", "Latn"}, "BIZUDMincho-Regular.ttf"},
        {"Noto Sans Arabic", "Regular", {"Arab"}, "NotoSansArabic-Regular.ttf"},
        {"Noto Sans Thai", "Regular", {"Thai"}, "NotoSansThai-Regular.ttf"},
        {"Noto Naskh Arabic", "Regular", {"Arab"}, "NotoNaskhArabic-Regular.ttf"},
        {"Noto Naskh Arabic", "Bold", {"Arab"}, "NotoNaskhArabic-Bold.ttf"},
        {"Amiri", "Regular", {"Arab", "Latn"}, "Amiri-Regular.ttf"},
        {"Amiri", "Bold", {"Arab", "Latn"}, "Amiri-Bold.ttf"},
        {"IBM Plex Sans Arabic", "Regular", {"Arab", "Latn"}, "IBMPlexSansArabic_400Regular.ttf"},
        {"IBM Plex Sans Arabic", "Bold", {"Arab", "Latn"}, "IBMPlexSansArabic_700Bold.ttf"},
        {"Noto Sans", "Regular", {"Latn", "Grek", "Cyrl"}, "NotoSans-Regular.ttf"},
        {"Noto Sans", "Bold", {"Latn", "Grek", "Cyrl"}, "NotoSans-Bold.ttf"},
        {"Noto Serif", "Regular", {"Latn", "Grek", "Cyrl"}, "NotoSerif-Regular.ttf"},
        {"Noto Serif", "Bold", {"Latn", "Grek", "Cyrl"}, "NotoSerif-Bold.ttf"},
        {"Noto Sans Hebrew", "Regular", {"Hebr"}, "NotoSansHebrew-Regular.ttf"},
        {"Liberation Sans",
         "Regular",
         {"Latn", "Grek", "Cyrl", "Hebr"},
         "LiberationSans-Regular.ttf"},
        {"Liberation Sans", "Bold", {"Latn", "Grek", "Cyrl", "Hebr"}, "LiberationSans-Bold.ttf"},
        {"Liberation Serif",
         "Regular",
         {"Latn", "Grek", "Cyrl", "Hebr"},
         "LiberationSerif-Regular.ttf"},
        {"Liberation Serif", "Bold", {"Latn", "Grek", "Cyrl", "Hebr"}, "LiberationSerif-Bold.ttf"},
        {"Liberation Mono",
         "Regular",
         {"Latn", "Grek", "Cyrl", "Hebr"},
         "LiberationMono-Regular.ttf"},
        {"Liberation Mono", "Bold", {"Latn", "Grek", "Cyrl", "Hebr"}, "LiberationMono-Bold.ttf"},
        {"Noto Sans Thai", "Regular", {"Thai"}, "NotoSansThai-Regular.ttf"},
    };
    return entries;
}

// Built-in programs are a few MB each at most; anything far larger is not ours.
constexpr std::uintmax_t kMaxBuiltinFileBytes = 64u << 20;

FontProgram data_file(std::string_view name) {
    return FontProgram::from_file(data_directory() / "fonts" / std::string(name),
                                  kMaxBuiltinFileBytes);
}

bool is_ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void append_unique(FaceList& list, const FontFace* face) {
    if (face && std::find(list.begin(), list.end(), face) == list.end()) list.push_back(face);
}

FaceList faces_with_script(std::string_view script) {
    FaceList out;
    for (const FontFace& f : builtin_faces())
        if (f.has_script(script)) out.push_back(&f);
    for (const FontFace& f : installed_faces())
        if (f.has_script(script)) out.push_back(&f);
    return out;
}

bool family_matches(const FontFace& face, const std::string& key) {
    return normalize_family_name(face.family) == key ||
           normalize_family_name(face.family + " " + face.style) == key;
}

}  // namespace

bool FontFace::has_script(std::string_view script) const {
    return std::find(scripts.begin(), scripts.end(), script) != scripts.end();
}

std::optional<std::filesystem::path> executable_directory() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty() || !exe.has_parent_path()) return std::nullopt;
    return exe.parent_path();
}

std::filesystem::path data_directory() {
    if (const char* env = std::getenv("KV_DATA_DIR"); env && *env) return env;
    if (auto dir = executable_directory()) {
        // An installed program has its data folder beside it; programs in a build tree sit
        // one or two folders below the build's shared data folder.
        for (const auto& candidate : {*dir / "data", dir->parent_path() / "data",
                                      dir->parent_path().parent_path() / "data"}) {
            std::error_code ec;
            if (std::filesystem::is_directory(candidate / "fonts", ec)) return candidate;
        }
        return *dir / "data";
    }
    return "data";
}

struct FontProgram::State {
    std::once_flag read;
    std::filesystem::path path;
    std::uintmax_t max_bytes = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

FontProgram::FontProgram(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    if (!bytes) return;
    state_ = std::make_shared<State>();
    std::call_once(state_->read, [] {});
    state_->bytes = std::move(bytes);
}

FontProgram FontProgram::from_file(std::filesystem::path path, std::uintmax_t max_bytes) {
    FontProgram program;
    program.state_ = std::make_shared<State>();
    program.state_->path = std::move(path);
    program.state_->max_bytes = max_bytes;
    return program;
}

std::shared_ptr<const std::vector<std::uint8_t>> FontProgram::bytes() const {
    if (!state_) return nullptr;
    State& state = *state_;
    std::call_once(state.read, [&state] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(state.path, ec);
        std::vector<std::uint8_t> bytes;
        if (!ec && size <= state.max_bytes) {
            std::ifstream in(state.path, std::ios::binary);
            bytes.resize(static_cast<std::size_t>(size));
            if (!in.read(reinterpret_cast<char*>(bytes.data()),
                         static_cast<std::streamsize>(bytes.size())))
                bytes.clear();
        }
        state.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    });
    return state.bytes;
}

const std::vector<std::uint8_t>& FontProgram::operator*() const {
    static const std::vector<std::uint8_t> kNone;
    const auto held = bytes();
    // The bytes live as long as the shared state, which this program keeps.
    return held ? *held : kNone;
}

const std::vector<FontFace>& builtin_faces() {
    static const std::vector<FontFace> faces = [] {
        std::vector<FontFace> out;
        // Entries naming the same file share one program.
        std::vector<std::pair<std::string_view, FontProgram>> programs;
        for (const CatalogueEntry& e : catalogue_entries()) {
            FontProgram data;
            for (auto& [name, program] : programs)
                if (name == e.file) data = program;
            if (!data) {
                data = data_file(e.file);
                programs.emplace_back(e.file, data);
            }
            out.push_back(FontFace{std::string(e.family), std::string(e.style), e.scripts, data});
        }
        return out;
    }();
    return faces;
}

const FontFace& signature_handwriting_face() {
    static const FontFace face{
        "Dancing Script", "Regular", {"Latn"}, data_file("DancingScript_400Regular.ttf")};
    return face;
}

const FontFace& signature_sans_face() {
    static const FontFace face{"Inter", "Regular", {"Latn"}, data_file("Inter_400Regular.ttf")};
    return face;
}

std::string normalize_family_name(std::string_view name) {
    std::string_view piece = name;
    if (const auto plus = name.rfind('+'); plus != std::string_view::npos) {
        piece = name.substr(plus + 1);
        if (piece.empty()) {
            const std::string_view before = name.substr(0, plus);
            const auto prev = before.rfind('+');
            piece = prev == std::string_view::npos ? before : before.substr(prev + 1);
        }
    }
    std::string key;
    for (char c : piece) {
        if (!is_ascii_alnum(c)) continue;
        key.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return key;
}

std::string_view standard_font_name(std::uint8_t index) {
    static constexpr std::array<std::string_view, 14> kNames = {
        "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
        "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
        "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
        "Symbol",      "ZapfDingbats"};
    return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<StandardFont> standard_font_index(std::string_view base_font) {
    const std::string key = normalize_family_name(base_font);
    const auto has = [&](std::string_view word) { return key.find(word) != std::string::npos; };
    if (has("symbol")) return StandardFont{12, StandardClass::Exact};
    if (has("zapf") || has("dingbat")) return StandardFont{13, StandardClass::Exact};
    std::uint8_t base = 0;
    StandardClass kind = StandardClass::Exact;
    if (has("courier")) {
        base = 8;
    } else if (has("mono")) {
        base = 8;
        kind = StandardClass::Hint;
    } else if (has("times")) {
        base = 4;
    } else if (has("serif") || has("roman")) {
        base = 4;
        kind = StandardClass::Hint;
    } else if (has("helvetica") || has("arial")) {
        base = 0;
    } else {
        return std::nullopt;
    }
    const bool bold = has("bold");
    const bool italic = has("italic") || has("oblique");
    return StandardFont{static_cast<std::uint8_t>(base + (bold ? 1 : 0) + (italic ? 2 : 0)), kind};
}

FaceList japanese_faces_for_style(std::span<const FontFace> faces, bool serif, bool bold) {
    FaceList japanese;
    for (const FontFace& f : faces)
        if (f.has_script("Jpan")) japanese.push_back(&f);
    const auto first = [&](std::string_view family, std::string_view style) -> const FontFace* {
        for (const FontFace* f : japanese)
            if (f->family == family && f->style == style) return f;
        return nullptr;
    };
    FaceList out;
    if (!serif) {
        append_unique(out, first("BIZ UDPGothic", bold ? "Bold" : "Regular"));
        append_unique(out, first("BIZ UDPGothic", "Regular"));
    }
    append_unique(out, first("Shippori Mincho", "Regular"));
    append_unique(out, first("BIZ UDMincho", "Regular"));
    for (const FontFace* f : japanese)
        if (f->style == "Regular") append_unique(out, f);
    for (const FontFace* f : japanese) append_unique(out, f);
    return out;
}

FaceList japanese_faces() {
    FaceList out;
    for (const FontFace& f : builtin_faces())
        if (f.has_script("Jpan")) out.push_back(&f);
    std::stable_partition(out.begin(), out.end(),
                          [](const FontFace* f) { return f->family == "BIZ UDPGothic"; });
    for (const FontFace& f : installed_faces())
        if (f.has_script("Jpan")) out.push_back(&f);
    return out;
}

FaceList faces_for_style(bool serif, bool bold) {
    FaceList out = japanese_faces_for_style(builtin_faces(), serif, bold);
    const FaceList installed = japanese_faces_for_style(installed_faces(), serif, bold);
    out.insert(out.end(), installed.begin(), installed.end());
    return out;
}

FaceList thai_faces() {
    return faces_with_script("Thai");
}
FaceList arabic_faces() {
    return faces_with_script("Arab");
}

const FontFace* first_japanese_face() {
    FaceList list = japanese_faces_for_style(builtin_faces(), true, false);
    if (list.empty()) list = japanese_faces_for_style(installed_faces(), true, false);
    return list.empty() ? nullptr : list.front();
}

const FontFace* first_thai_face() {
    const FaceList list = thai_faces();
    return list.empty() ? nullptr : list.front();
}

const FontFace* first_arabic_face() {
    const FaceList list = arabic_faces();
    return list.empty() ? nullptr : list.front();
}

FaceList faces_by_family(std::string_view name) {
    const std::string key = normalize_family_name(name);
    FaceList out;
    if (key.empty()) return out;
    for (const FontFace& f : builtin_faces())
        if (family_matches(f, key)) out.push_back(&f);
    for (const FontFace& f : installed_faces())
        if (family_matches(f, key)) out.push_back(&f);
    return out;
}

FontSubstitution substitute_for_font(const FontSummary& font) {
    if (font.embedded)
        return {SubstitutionKind::Embedded, 0, nullptr, SubstitutionReason::Embedded};
    if (auto standard = standard_font_index(font.base_font)) {
        return {SubstitutionKind::Standard, standard->index, nullptr,
                standard->kind == StandardClass::Exact ? SubstitutionReason::StandardName
                                                       : SubstitutionReason::StandardHint};
    }
    if (FaceList family = faces_by_family(font.base_font); !family.empty())
        return {SubstitutionKind::Face, 0, family.front(), SubstitutionReason::SameFamily};
    if (font.ordering) {
        const std::string& ordering = *font.ordering;
        if (ordering == "Japan1") {
            const FaceList japanese = faces_with_script("Jpan");
            if (japanese.empty())
                return {SubstitutionKind::None, 0, nullptr, SubstitutionReason::NoScriptFace};
            return {SubstitutionKind::Face, 0, japanese.front(), SubstitutionReason::ScriptFace};
        }
        if (ordering == "GB1" || ordering == "CNS1" || ordering == "Korea1" || ordering == "KR")
            return {SubstitutionKind::None, 0, nullptr, SubstitutionReason::NoScriptFace};
    }
    constexpr std::uint32_t kFixedPitch = 1u << 0;
    constexpr std::uint32_t kSerif = 1u << 1;
    constexpr std::uint32_t kItalic = 1u << 6;
    constexpr std::uint32_t kForceBold = 1u << 18;
    std::uint8_t index = (font.flags & kFixedPitch) ? 8 : (font.flags & kSerif) ? 4 : 0;
    if (font.flags & kForceBold) index += 1;
    if (font.flags & kItalic) index += 2;
    return {SubstitutionKind::Standard, index, nullptr, SubstitutionReason::DescriptorFlags};
}

}  // namespace fonts

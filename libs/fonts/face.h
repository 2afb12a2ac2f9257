#pragma once
// Font faces the system can draw and embed with: the built-in catalogue (font programs
// shipped in the data folder beside the executable) and the faces of installed font
// packs, with the lookups by script, Japanese style, family and the substitute for a
// PDF font that is not embedded.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fonts {

// The bytes of one font program: either held already or read from a file the
// first time they are asked for, so looking faces up by name or script costs
// no file reads. Copies share the bytes (and the one read); two programs are
// equal when they share them.
class FontProgram {
  public:
    FontProgram() = default;
    FontProgram(std::nullptr_t) {}
    FontProgram(std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    // Reads `path` on first use; empty bytes when it cannot be read or is over `max_bytes`.
    static FontProgram from_file(std::filesystem::path path, std::uintmax_t max_bytes);

    // The whole program, shared and never copied; null when there is none.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes() const;
    // Whether there is a program at all (without reading it).
    explicit operator bool() const { return state_ != nullptr; }
    // The bytes; an empty list when there are none.
    const std::vector<std::uint8_t>& operator*() const;
    bool operator==(const FontProgram& other) const { return state_ == other.state_; }

  private:
    struct State;
    std::shared_ptr<State> state_;
};

struct FontFace {
    std::string family;
    std::string style;
    // ISO 15924 codes, compared exactly ("Jpan", "Arab", "Latn").
    std::vector<std::string> scripts;
    // The whole font program; empty when the file is unavailable. Built-in
    // faces read it on first use.
    FontProgram data;

    std::span<const std::uint8_t> file() const { return std::span<const std::uint8_t>(*data); }
    bool has_script(std::string_view script) const;
};

using FaceList = std::vector<const FontFace*>;

// Where the program's data files live: $KV_DATA_DIR when set, else the folder "data"
// beside the running executable.
std::filesystem::path data_directory();
// The folder holding the running executable, none when it cannot be determined.
std::optional<std::filesystem::path> executable_directory();

// The 24 built-in faces in catalogue order, made once and kept for the run; each
// face's program is read the first time it is used.
const std::vector<FontFace>& builtin_faces();
// The handwriting face and the plain sans face used for typed signatures (not catalogue faces).
const FontFace& signature_handwriting_face();
const FontFace& signature_sans_face();

// Faces of the accepted installed font packs, in pack order; scanned once per process.
const std::vector<FontFace>& installed_faces();

// Family-name comparison key: the part after the last "+" (skipping an empty last piece),
// its ASCII letters and digits only, lower-cased.
std::string normalize_family_name(std::string_view name);

enum class StandardClass { Exact, Hint };
struct StandardFont {
    std::uint8_t index = 0;  // 0..13, Helvetica .. ZapfDingbats
    StandardClass kind = StandardClass::Exact;
};
// Which of the standard 14 fonts a PDF base font name stands for.
std::optional<StandardFont> standard_font_index(std::string_view base_font);
// "Helvetica", ..., "ZapfDingbats" by index.
std::string_view standard_font_name(std::uint8_t index);

// Japanese faces of `faces` in preference order for the look (duplicates dropped).
FaceList japanese_faces_for_style(std::span<const FontFace> faces, bool serif, bool bold);

FaceList japanese_faces();
FaceList faces_for_style(bool serif, bool bold);
FaceList thai_faces();
FaceList arabic_faces();
const FontFace* first_japanese_face();
const FontFace* first_thai_face();
const FontFace* first_arabic_face();
FaceList faces_by_family(std::string_view name);

struct FontSummary {
    std::string base_font;
    std::optional<std::string> ordering;  // CIDSystemInfo Ordering; none for simple fonts
    std::uint32_t flags = 0;              // font descriptor /Flags
    bool embedded = false;
};

enum class SubstitutionKind { Embedded, Standard, Face, None };
enum class SubstitutionReason : std::uint8_t {
    Embedded = 0,
    StandardName = 1,
    StandardHint = 2,
    SameFamily = 3,
    ScriptFace = 4,
    NoScriptFace = 5,
    DescriptorFlags = 6,
};

struct FontSubstitution {
    SubstitutionKind kind = SubstitutionKind::None;
    std::uint8_t standard_index = 0;
    const FontFace* face = nullptr;
    SubstitutionReason reason = SubstitutionReason::Embedded;
};

FontSubstitution substitute_for_font(const FontSummary& font);

}  // namespace fonts

#pragma once
// Which faces the interface text is drawn with, in which order: the program's own
// faces (Inter in three weights, JetBrains Mono) first, then the catalogue faces
// for Chinese and Japanese, Arabic, Telugu, Hebrew and Thai, then system faces
// found through fontconfig by a test character. No toolkit needed: the atlas
// building in fonts_atlas.h turns a FontSet into the toolkit's fonts.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/face.h"

namespace ui_imgui::look {

using FontBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct FaceData {
    // The face's program, read the first time the atlas or the shaper uses the face.
    fonts::FontProgram program;
    int index = 0;               // face inside a collection
    bool light_hinting = false;  // the monospace face is drawn with lighter hinting
    // ISO 15924 codes of the scripts a catalogue face is there for; empty for faces
    // that serve any character (own, system and document faces).
    std::vector<std::string> scripts;
};

inline constexpr std::string_view kProportional = "proportional";
inline constexpr std::string_view kMonospace = "monospace";
inline constexpr std::string_view kMedium = "medium";
inline constexpr std::string_view kSemibold = "semibold";

struct FontSet {
    std::map<std::string, FaceData, std::less<>> faces;
    std::map<std::string, std::vector<std::string>, std::less<>> families;
};

// 1 for "zh-hans", 2 for "zh-hant", 0 otherwise.
int chinese_variant(std::string_view language_code);

// A catalogue face for the interface: its registered name ("family style"), its
// scripts and program.
struct CatalogueFace {
    std::string name;
    std::vector<std::string> scripts;
    fonts::FontProgram program;
};

// Where the faces come from; tests pass their own.
struct FontSources {
    // The four own faces: "Inter", "Inter-Medium", "Inter-SemiBold", "JetBrainsMono";
    // a missing one is left out.
    std::map<std::string, FontBytes, std::less<>> own;
    std::vector<CatalogueFace> catalogue;  // built-in catalogue first, then installed packs
    // System fallbacks, each absent when none was found.
    std::optional<FaceData> devanagari, telugu, general, chinese_simplified, chinese_traditional;
};

// The program's sources: own faces from the data folder's "ui-fonts", catalogue
// faces from the fonts library, system faces through fontconfig (each looked up
// once per process; ORVANE_SYSTEM_FONTS=0 turns them off).
const FontSources& interface_font_sources();

FontSet base_font_definitions(const FontSources& sources, bool prefer_simplified);
FontSet interface_font_definitions(const FontSources& sources, int variant);

// Which faces a set needs, without reading programs that are not needed: the
// faces serving any character, the catalogue faces of the language's own scripts
// (Japanese and Chinese, Arabic, Hebrew, Thai, Telugu, Devanagari), and the
// catalogue faces that hold a character the atlas was found lacking.

enum class FaceCoverage { No, Yes, Unknown };
// Whether a face can hold `c`, by the scripts it is there for: Unknown for faces
// serving any character, and for characters shared by many scripts (punctuation,
// symbols, digits, Latin, Greek, Cyrillic), which only its character map tells.
FaceCoverage face_may_hold(const FaceData& face, char32_t c);
// Whether the face's program maps `c` (reads the program).
bool face_holds(const FaceData& face, char32_t c);
// The names of the faces of `set` the atlas loads for `language_code` when it
// lacked the characters `lacking`. A shared character takes the first face in
// each family's order that holds it, as the atlas's merging does.
std::set<std::string> faces_in_use(const FontSet& set, std::string_view language_code,
                                   const std::set<char32_t>& lacking);

// A system face covering `test_char` (fontconfig's best match among installed fonts
// that hold it), at most `size_limit` bytes; none when nothing qualifies.
std::optional<FaceData> find_system_face(char32_t test_char, std::string_view lang,
                                         std::uint64_t size_limit);
struct SystemFaceQuery {
    char32_t test_char;
    std::string_view lang;
    std::uint64_t size_limit;
};
// Several look-ups with one loading of the font configuration.
std::vector<std::optional<FaceData>> find_system_faces(const std::vector<SystemFaceQuery>& queries);
// Picks the first face index 0..15 of a font file whose character map holds
// `test_char` (the program itself is read on first use); none when the file is
// missing, not regular, empty, too large or unsuitable.
std::optional<FaceData> load_system_font_face(const std::string& path, char32_t test_char,
                                              std::uint64_t size_limit);

// A font of the page being edited in place, for showing the edit in the page's fonts.
struct EditableDocumentFont {
    std::string key;     // how the page's text runs name it
    std::string family;  // its family name
    FontBytes bytes;
};
inline constexpr std::string_view kDocumentFacePrefix = "pdf-source-";
// Registers each document font as the face and family "pdf-source-<i>" (earlier
// document faces removed first); a family lists its own face, the faces of the other
// fonts of the same family, then the proportional list. Returns key -> face name.
// With no fonts the set is left exactly as it was and the map is empty.
std::map<std::string, std::string> add_document_fonts(
    FontSet& set, const std::vector<EditableDocumentFont>& fonts);

inline constexpr std::uint64_t kSystemFaceLimit = 32ull << 20;
inline constexpr std::uint64_t kSystemCjkFaceLimit = 96ull << 20;

}  // namespace ui_imgui::look

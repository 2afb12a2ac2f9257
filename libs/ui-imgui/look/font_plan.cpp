#include "ui-imgui/look/font_plan.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include FT_FREETYPE_H
#include <unicode/uscript.h>

#include "fonts/face.h"
#include "logging/log.h"

namespace ui_imgui::look {

namespace {

constexpr std::string_view kLogTarget = "orvane_desktop_ui::system_fonts";

FontBytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (bytes.empty()) return nullptr;
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

void append(std::vector<std::string>& list, const std::string& name, bool unique) {
    if (unique && std::find(list.begin(), list.end(), name) != list.end()) return;
    list.push_back(name);
}

bool supports_any(const CatalogueFace& face, std::initializer_list<std::string_view> scripts) {
    for (const auto& s : face.scripts)
        for (auto want : scripts)
            if (s == want) return true;
    return false;
}

}  // namespace

int chinese_variant(std::string_view code) {
    if (code == "zh-hans") return 1;
    if (code == "zh-hant") return 2;
    return 0;
}

FontSet base_font_definitions(const FontSources& sources, bool prefer_simplified) {
    FontSet set;
    auto& prop = set.families[std::string(kProportional)];
    auto& mono = set.families[std::string(kMonospace)];
    for (std::string_view name : {"Inter", "Inter-Medium", "Inter-SemiBold", "JetBrainsMono"}) {
        auto it = sources.own.find(name);
        if (it == sources.own.end() || !it->second) continue;
        set.faces[std::string(name)] = FaceData{it->second, 0, name == "JetBrainsMono"};
    }
    if (set.faces.count("Inter")) prop.insert(prop.begin(), "Inter");
    if (set.faces.count("JetBrainsMono")) mono.insert(mono.begin(), "JetBrainsMono");

    auto add = [&](const CatalogueFace& face, bool unique) {
        if (!face.program) return;
        set.faces.try_emplace(face.name, FaceData{face.program, 0, false, face.scripts});
        append(prop, face.name, unique);
        append(mono, face.name, unique);
    };
    // Chinese and Japanese, the preferred Han shapes first.
    std::vector<const CatalogueFace*> cjk;
    auto take = [&](std::initializer_list<std::string_view> scripts) {
        for (const auto& f : sources.catalogue)
            if (supports_any(f, scripts) && std::find(cjk.begin(), cjk.end(), &f) == cjk.end())
                cjk.push_back(&f);
    };
    if (prefer_simplified) take({"Hans"});
    take({"Jpan"});
    take({"Hans", "Hant"});
    for (const auto* f : cjk) add(*f, false);
    for (std::string_view script : {"Arab", "Telu", "Hebr", "Thai"})
        for (const auto& f : sources.catalogue)
            if (supports_any(f, {script})) add(f, true);

    const std::vector<std::string> copy = prop;
    auto weight = [&](std::string_view family, const char* own) {
        std::vector<std::string> list;
        if (set.faces.count(own)) list.emplace_back(own);
        list.insert(list.end(), copy.begin(), copy.end());
        set.families[std::string(family)] = std::move(list);
    };
    weight(kMedium, "Inter-Medium");
    weight(kSemibold, "Inter-SemiBold");
    return set;
}

FontSet interface_font_definitions(const FontSources& sources, int variant) {
    FontSet set = base_font_definitions(sources, variant == 1);
    struct Fallback {
        const char* name;
        const std::optional<FaceData>* face;
        const char* script;  // the script it was found for
    };
    for (const auto& [name, face, script] :
         {Fallback{"system-devanagari-fallback", &sources.devanagari, "Deva"},
          Fallback{"system-telugu-fallback", &sources.telugu, "Telu"}}) {
        if (!*face) continue;
        FaceData data = **face;
        data.scripts = {script};
        set.faces[name] = std::move(data);
        for (auto& [family, list] : set.families) list.emplace_back(name);
    }
    bool has_simplified = false;
    for (const auto& f : sources.catalogue)
        has_simplified = has_simplified || supports_any(f, {"Hans"});
    if (has_simplified) variant = 0;
    const auto& chosen = variant == 1   ? sources.chinese_simplified
                         : variant == 2 ? sources.chinese_traditional
                                        : sources.general;
    if (!chosen) return set;
    // The Chinese faces come with the Chinese languages; the general one serves any
    // character.
    FaceData fallback = *chosen;
    if (variant != 0) fallback.scripts = {variant == 1 ? "Hans" : "Hant"};
    set.faces["system-fallback"] = std::move(fallback);
    for (auto& [family, list] : set.families) {
        if (variant == 0) {
            list.emplace_back("system-fallback");
            continue;
        }
        auto japanese = std::find_if(list.begin(), list.end(), [&](const std::string& n) {
            return std::any_of(
                sources.catalogue.begin(), sources.catalogue.end(),
                [&](const CatalogueFace& f) { return f.name == n && supports_any(f, {"Jpan"}); });
        });
        list.insert(japanese, "system-fallback");
    }
    return set;
}

std::map<std::string, std::string> add_document_fonts(
    FontSet& set, const std::vector<EditableDocumentFont>& fonts) {
    std::map<std::string, std::string> map;
    if (fonts.empty()) return map;
    auto is_doc = [](const std::string& name) { return name.rfind(kDocumentFacePrefix, 0) == 0; };
    std::erase_if(set.faces, [&](const auto& entry) { return is_doc(entry.first); });
    std::erase_if(set.families, [&](const auto& entry) { return is_doc(entry.first); });
    for (size_t i = 0; i < fonts.size(); ++i) {
        const std::string name = std::string(kDocumentFacePrefix) + std::to_string(i);
        set.faces[name] = FaceData{fonts[i].bytes, 0, false};
        map[fonts[i].key] = name;
    }
    const auto prop_it = set.families.find(kProportional);
    const std::vector<std::string> prop =
        prop_it == set.families.end() ? std::vector<std::string>{} : prop_it->second;
    for (const auto& font : fonts) {
        const auto own = map.find(font.key);
        if (own == map.end()) continue;
        std::vector<std::string> list{own->second};
        const std::string family = fonts::normalize_family_name(font.family);
        for (const auto& other : fonts) {
            if (other.key == font.key || fonts::normalize_family_name(other.family) != family)
                continue;
            if (auto it = map.find(other.key); it != map.end()) list.push_back(it->second);
        }
        list.insert(list.end(), prop.begin(), prop.end());
        set.families[own->second] = std::move(list);
    }
    return map;
}

namespace {

// Scripts many faces hold besides their own: only a character map tells.
bool shared_script(std::string_view code) {
    return code == "Zyyy" || code == "Zinh" || code == "Zzzz" || code == "Latn" || code == "Grek" ||
           code == "Cyrl";
}

// The character scripts a face tagged `tag` is there for.
bool tag_covers(std::string_view tag, std::string_view script) {
    if (tag == "Jpan") return script == "Hani" || script == "Hira" || script == "Kana";
    if (tag == "Hans" || tag == "Hant") return script == "Hani" || script == "Bopo";
    if (tag == "Kore") return script == "Hang" || script == "Hani";
    return tag == script;
}

// The specific scripts of a character (its script extensions, shared ones left out).
std::vector<std::string_view> specific_scripts(char32_t c) {
    UScriptCode codes[16];
    UErrorCode error = U_ZERO_ERROR;
    const int n = uscript_getScriptExtensions(static_cast<UChar32>(c), codes, 16, &error);
    std::vector<std::string_view> out;
    for (int i = 0; U_SUCCESS(error) && i < n; ++i) {
        const char* name = uscript_getShortName(codes[i]);
        if (name && !shared_script(name)) out.emplace_back(name);
    }
    return out;
}

// Tags of the catalogue faces a language is written with beyond the own faces.
std::vector<std::string_view> language_tags(std::string_view code) {
    if (code == "ja" || code.rfind("zh", 0) == 0) return {"Jpan", "Hans", "Hant"};
    if (code == "ko") return {"Kore"};
    if (code == "ar" || code == "fa" || code == "ur") return {"Arab"};
    if (code == "he") return {"Hebr"};
    if (code == "th") return {"Thai"};
    if (code == "te") return {"Telu"};
    if (code == "hi" || code == "mr") return {"Deva"};
    return {};
}

}  // namespace

FaceCoverage face_may_hold(const FaceData& face, char32_t c) {
    if (face.scripts.empty()) return FaceCoverage::Unknown;
    const auto scripts = specific_scripts(c);
    if (scripts.empty()) return FaceCoverage::Unknown;
    for (auto script : scripts)
        for (const auto& tag : face.scripts)
            if (tag_covers(tag, script)) return FaceCoverage::Yes;
    return FaceCoverage::No;
}

bool face_holds(const FaceData& face, char32_t c) {
    const auto bytes = face.program.bytes();
    if (!bytes || bytes->empty()) return false;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return false;
    bool held = false;
    FT_Face ft = nullptr;
    if (FT_New_Memory_Face(lib, bytes->data(), static_cast<FT_Long>(bytes->size()), face.index,
                           &ft) == 0) {
        held = ft->charmap && FT_Get_Char_Index(ft, static_cast<FT_ULong>(c)) != 0;
        FT_Done_Face(ft);
    }
    FT_Done_FreeType(lib);
    return held;
}

std::set<std::string> faces_in_use(const FontSet& set, std::string_view language_code,
                                   const std::set<char32_t>& lacking) {
    std::set<std::string> used;
    const auto tags = language_tags(language_code);
    for (const auto& [name, face] : set.faces) {
        const bool language_face =
            std::any_of(face.scripts.begin(), face.scripts.end(), [&](const std::string& s) {
                return std::find(tags.begin(), tags.end(), s) != tags.end();
            });
        if (face.scripts.empty() || language_face) used.insert(name);
    }
    for (char32_t c : lacking) {
        if (!specific_scripts(c).empty()) {
            for (const auto& [name, face] : set.faces)
                if (face_may_hold(face, c) == FaceCoverage::Yes) used.insert(name);
            continue;
        }
        // A shared character: the first face of each family's order holding it.
        for (const auto& [family, list] : set.families) {
            for (const auto& name : list) {
                const auto face = set.faces.find(name);
                if (face == set.faces.end()) continue;
                if (face_may_hold(face->second, c) == FaceCoverage::No) continue;
                if (face_holds(face->second, c)) {
                    used.insert(name);
                    break;
                }
            }
        }
    }
    return used;
}

std::optional<FaceData> load_system_font_face(const std::string& path, char32_t test_char,
                                              std::uint64_t size_limit) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > size_limit) return std::nullopt;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return std::nullopt;
    // FreeType reads only the tables it needs here; the program itself is read
    // when the face is first used.
    std::optional<FaceData> found;
    for (int index = 0; index < 16 && !found; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(lib, path.c_str(), index, &face) != 0) continue;
        if (face->charmap && FT_Get_Char_Index(face, test_char) != 0) {
            logging::info(kLogTarget, "interface font fallback: {} (face {})", path, index);
            found = FaceData{fonts::FontProgram::from_file(path, size_limit), index, false, {}};
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return found;
}

namespace {

std::optional<FaceData> find_with(FcConfig* config, const SystemFaceQuery& q) {
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, q.test_char);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    if (!q.lang.empty())
        FcPatternAddString(pattern, FC_LANG,
                           reinterpret_cast<const FcChar8*>(std::string(q.lang).c_str()));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcCharSet* coverage = nullptr;
    FcFontSet* fonts = FcFontSort(config, pattern, FcTrue, &coverage, &result);
    if (coverage) FcCharSetDestroy(coverage);
    std::optional<FaceData> found;
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
        FcCharSet* have = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &have) != FcResultMatch ||
            !FcCharSetHasChar(have, q.test_char) ||
            FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        found =
            load_system_font_face(reinterpret_cast<const char*>(file), q.test_char, q.size_limit);
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

std::vector<std::optional<FaceData>> find_system_faces(
    const std::vector<SystemFaceQuery>& queries) {
    std::vector<std::optional<FaceData>> out(queries.size());
    // A configuration of our own, released afterwards: the library's default one is
    // process-wide and never freed.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return out;
    for (size_t i = 0; i < queries.size(); ++i) out[i] = find_with(config, queries[i]);
    FcConfigDestroy(config);
    return out;
}

std::optional<FaceData> find_system_face(char32_t test_char, std::string_view lang,
                                         std::uint64_t size_limit) {
    return find_system_faces({{test_char, lang, size_limit}}).front();
}

const FontSources& interface_font_sources() {
    static const FontSources sources = [] {
        FontSources s;
        const auto dir = fonts::data_directory() / "ui-fonts";
        s.own["Inter"] = read_file(dir / "Inter_400Regular.ttf");
        s.own["Inter-Medium"] = read_file(dir / "Inter_500Medium.ttf");
        s.own["Inter-SemiBold"] = read_file(dir / "Inter_600SemiBold.ttf");
        s.own["JetBrainsMono"] = read_file(dir / "JetBrainsMono-Regular.ttf");
        auto take = [&](const std::vector<fonts::FontFace>& list) {
            for (const auto& f : list)
                s.catalogue.push_back({f.family + " " + f.style, f.scripts, f.data});
        };
        take(fonts::builtin_faces());
        take(fonts::installed_faces());
        const char* off = std::getenv("ORVANE_SYSTEM_FONTS");
        if (off && std::string_view(off) == "0") return s;
        auto found = find_system_faces({{0x0915, "hi", kSystemFaceLimit},
                                        {0x0C15, "te", kSystemFaceLimit},
                                        {0x0627, "ar", kSystemFaceLimit},
                                        {0x6B22, "zh-cn", kSystemCjkFaceLimit},
                                        {0x8AAA, "zh-tw", kSystemCjkFaceLimit}});
        s.devanagari = std::move(found[0]);
        s.telugu = std::move(found[1]);
        s.general = std::move(found[2]);
        s.chinese_simplified = std::move(found[3]);
        s.chinese_traditional = std::move(found[4]);
        return s;
    }();
    return sources;
}

}  // namespace ui_imgui::look

#include "fonts/fallback_faces.h"

#include <hb.h>

#include <algorithm>
#include <array>
#include <tuple>

#include "fonts/appearance_faces.h"
#include "fonts/standard_text.h"
#include "fonts/text_util.h"

namespace fonts {

namespace {

FaceList faces_with(std::string_view tag) {
    FaceList out;
    for (const FontFace& f : builtin_faces()) {
        if (f.has_script(tag)) out.push_back(&f);
    }
    for (const FontFace& f : installed_faces()) {
        if (f.has_script(tag)) out.push_back(&f);
    }
    return out;
}

const FontFace* first_of(const FaceList& list) {
    return list.empty() ? nullptr : list.front();
}

bool same_face(const FontFace* a, const FontFace* b) {
    if (!a || !b) return false;
    return a == b || (a->data && a->data == b->data);
}

bool is_directional_control(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

FaceList sorted_cjk(std::span<const FontFace> faces, std::string_view preferred) {
    FaceList list;
    for (const FontFace& f : faces) {
        if (f.has_script("Hans") || f.has_script("Jpan")) list.push_back(&f);
    }
    std::stable_sort(list.begin(), list.end(), [preferred](const FontFace* a, const FontFace* b) {
        auto key = [preferred](const FontFace* f) {
            return std::make_tuple(!f->has_script(preferred), f->family != "BIZ UDPGothic");
        };
        return key(a) < key(b);
    });
    return list;
}

}  // namespace

std::string script_of_char(char32_t ch) {
    hb_buffer_t* buffer = hb_buffer_create();
    const auto cp = static_cast<std::uint32_t>(ch);
    hb_buffer_add_utf32(buffer, &cp, 1, 0, 1);
    hb_buffer_guess_segment_properties(buffer);
    const hb_script_t script = hb_buffer_get_script(buffer);
    hb_buffer_destroy(buffer);
    if (script == HB_SCRIPT_INVALID || script == HB_SCRIPT_UNKNOWN) return "Zzzz";
    const hb_tag_t tag = hb_script_to_iso15924_tag(script);
    std::string out(4, ' ');
    hb_tag_to_string(tag, out.data());
    return out;
}

std::optional<std::size_t> choose_fallback_face(char32_t ch, std::string_view script,
                                                std::string_view family, bool prefer_japanese) {
    const std::string key = normalize_family_name(family);
    auto contains = [&key](std::string_view part) { return key.find(part) != std::string::npos; };
    const std::string_view hint = contains("cour") || contains("mono")     ? "Liberation Mono"
                                  : contains("times") || contains("serif") ? "Liberation Serif"
                                                                           : "Liberation Sans";
    std::string effective(script);
    if (effective == "Hani") {
        effective = prefer_japanese ? "Jpan" : "Hans";
    } else if (effective == "Hira" || effective == "Kana") {
        effective = "Jpan";
    } else if (!decode_utf8(effective)) {
        effective = "Latn";
    }

    const FontFace* preferred = nullptr;
    bool has_preference = false;
    if (effective == "Arab") {
        preferred = first_of(arabic_face()), has_preference = true;
    } else if (effective == "Hebr") {
        preferred = hebrew_face_styled(builtin_faces(), false);
        if (!preferred) preferred = hebrew_face_styled(installed_faces(), false);
        has_preference = true;
    } else if (effective == "Thai") {
        preferred = first_of(thai_face()), has_preference = true;
    } else if (effective == "Jpan") {
        preferred = preferred_japanese_face(), has_preference = true;
    }

    const auto& faces = appearance_faces();
    std::optional<std::size_t> best;
    std::pair<bool, bool> best_rank{true, true};
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const AppearanceFace& face = faces[i];
        if (!face_supports_char(effective, ch, face)) continue;
        bool not_preferred = false;
        if (effective == "Latn") {
            not_preferred = face.family() != hint;
        } else if (has_preference) {
            not_preferred = !same_face(face.source, preferred);
        }
        const std::pair<bool, bool> rank{not_preferred, face.style() != "Regular"};
        if (!best || rank < best_rank) best = i, best_rank = rank;
    }
    return best;
}

bool needs_embedded_font(std::string_view text) {
    if (text.empty() || text.size() > kMaxAppearanceRowBytes) return false;
    const auto chars = utf8_chars(text);
    bool japanese = false;
    for (char32_t c : chars) {
        const std::string s = script_of_char(c);
        if (s == "Kana" || s == "Hira") {
            japanese = true;
            break;
        }
    }
    for (char32_t c : chars) {
        if (c == U'\t' || c == U'\n' || c == U'\r' || is_directional_control(c)) continue;
        if (winansi_code(c)) continue;
        if (choose_fallback_face(c, script_of_char(c), "Helvetica", japanese) ||
            choose_fallback_face(c, "Latn", "Helvetica", japanese)) {
            return true;
        }
    }
    return false;
}

FaceList arabic_face() {
    return faces_with("Arab");
}
FaceList hebrew_face() {
    return faces_with("Hebr");
}
FaceList thai_face() {
    return faces_with("Thai");
}
FaceList telugu_face() {
    return faces_with("Telu");
}
FaceList han_simplified_face() {
    return faces_with("Hans");
}

const FontFace* hebrew_face_styled(std::span<const FontFace> faces, bool bold) {
    const std::string_view wanted = bold ? "Bold" : "Regular";
    for (const FontFace& f : faces) {
        if (f.has_script("Hebr") && f.style == wanted) return &f;
    }
    for (const FontFace& f : faces) {
        if (f.has_script("Hebr") && f.style == "Regular") return &f;
    }
    for (const FontFace& f : faces) {
        if (f.has_script("Hebr")) return &f;
    }
    return nullptr;
}

FaceList cjk_faces(bool prefer_simplified_chinese) {
    const std::string_view preferred = prefer_simplified_chinese ? "Hans" : "Jpan";
    FaceList out = sorted_cjk(builtin_faces(), preferred);
    const FaceList packs = sorted_cjk(installed_faces(), preferred);
    out.insert(out.end(), packs.begin(), packs.end());
    return out;
}

FaceList japanese_faces(std::span<const FontFace> faces, bool serif, bool bold) {
    return japanese_faces_for_style(faces, serif, bold);
}

const FontFace* preferred_japanese_face() {
    return first_japanese_face();
}

const FontFace* script_fallback_face(bool thai) {
    return first_of(thai ? thai_face() : arabic_face());
}

}  // namespace fonts

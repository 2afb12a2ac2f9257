#include "render/japanese_fallback.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "fonts/face.h"

namespace kv::render {
namespace {

// Weights from this one up count as bold.
constexpr std::uint32_t kBoldWeight = 600;

std::string ascii_lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool contains(const std::string& haystack, const char* needle) {
    return haystack.find(needle) != std::string::npos;
}

std::optional<std::size_t> find_face(const JapaneseFaceList& list, const char* family,
                                     const char* style) {
    for (std::size_t i = 0; i < list.faces.size(); ++i) {
        if (list.faces[i].family == family && list.faces[i].style == style) return i;
    }
    return std::nullopt;
}

// A font over `size` bytes that stay alive for the life of the process.
fz_font* font_from_program(fz_context* ctx, const char* name, const unsigned char* data,
                           size_t size) {
    fz_font* font = nullptr;
    fz_buffer* buffer = nullptr;
    fz_var(buffer);
    fz_var(font);
    fz_try(ctx) {
        buffer = fz_new_buffer_from_shared_data(ctx, data, size);
        font = fz_new_font_from_buffer(ctx, name, buffer, 0, 0);
    }
    fz_always(ctx) {
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        font = nullptr;
    }
    return font;
}

// MuPDF's hook for fonts of the CJK collections. Runs inside MuPDF frames:
// nothing may throw out of it.
fz_font* load_cjk_font(fz_context* ctx, const char* name, int ordering, int serif) {
    if (ordering != FZ_ADOBE_JAPAN) return nullptr;
    std::optional<std::size_t> chosen;
    std::shared_ptr<const std::vector<std::uint8_t>> program;
    try {
        FontRequest request;
        request.kind = FontRequestKind::Fallback;
        request.collection = CharacterCollection::Japanese;
        if (name) request.name = name;
        request.serif = serif != 0;
        // The hook carries no weight: a bold face announces itself in its name.
        request.bold = name && contains(ascii_lower(name), "bold");
        const JapaneseFaceList list = catalogue_japanese_faces();
        chosen = japanese_font_fallback(request, list);
        if (chosen) program = list.faces[*chosen].program.bytes();
    } catch (...) {
        return nullptr;
    }
    if (!program || program->empty()) return nullptr;
    // MuPDF keeps the buffer as long as the font; the bytes live in a
    // process-wide holder so they outlast every font made from them.
    static std::mutex keep_mutex;
    static std::vector<std::shared_ptr<const std::vector<std::uint8_t>>>* kept =
        new std::vector<std::shared_ptr<const std::vector<std::uint8_t>>>();
    try {
        std::lock_guard lock(keep_mutex);
        if (std::find(kept->begin(), kept->end(), program) == kept->end()) kept->push_back(program);
    } catch (...) {
        return nullptr;
    }
    return font_from_program(ctx, name, program->data(), program->size());
}

}  // namespace

std::optional<std::size_t> japanese_font_fallback(const FontRequest& request,
                                                  const JapaneseFaceList& list) {
    if (request.kind == FontRequestKind::Standard ||
        request.collection != CharacterCollection::Japanese) {
        return std::nullopt;
    }
    const bool bold = request.weight >= kBoldWeight || request.bold;
    const std::string name = ascii_lower(request.name.value_or(""));
    bool mincho = false;
    if (contains(name, "min")) {
        mincho = true;
    } else if (contains(name, "goth") || contains(name, "kakugo") || contains(name, "kozgo") ||
               contains(name, "kaku") || contains(name, "maru")) {
        mincho = false;
    } else {
        mincho = request.serif;
    }
    if (mincho) {
        if (auto face = find_face(list, "BIZ UDMincho", "Regular")) return face;
        if (list.first_japanese && *list.first_japanese < list.faces.size())
            return list.first_japanese;
        return std::nullopt;
    }
    if (auto face = find_face(list, "BIZ UDPGothic", bold ? "Bold" : "Regular")) return face;
    if (!list.faces.empty()) return 0;
    return std::nullopt;
}

JapaneseFaceList catalogue_japanese_faces() {
    JapaneseFaceList list;
    const fonts::FaceList faces = fonts::japanese_faces();
    const fonts::FontFace* first = fonts::first_japanese_face();
    for (const fonts::FontFace* face : faces) {
        if (face == first) list.first_japanese = list.faces.size();
        list.faces.push_back(JapaneseFace{face->family, face->style, face->data});
    }
    return list;
}

void install_font_hooks(fz_context* ctx) {
    fz_install_load_system_font_funcs(ctx, nullptr, load_cjk_font, nullptr);
}

}  // namespace kv::render

#include "ui-imgui/look/fonts_atlas.h"

#include <unicode/utf8.h>

#include <cmath>

#include "desktop-ui/locale.h"
#include "ui-imgui/look/look_context.h"

namespace ui_imgui::look {

namespace {

bool in_base_ranges(UChar32 c) {
    static const std::vector<ImWchar> ranges = base_glyph_ranges();
    for (size_t i = 0; i + 1 < ranges.size(); i += 2)
        if (c >= ranges[i] && c <= ranges[i + 1]) return true;
    return false;
}

}  // namespace

std::vector<ImWchar> base_glyph_ranges() {
    return {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x052F, 0x0590, 0x05FF, 0x0600, 0x06FF,
            0x0750, 0x077F, 0x0900, 0x097F, 0x0C00, 0x0C7F, 0x0E00, 0x0E7F, 0x2000, 0x206F,
            0x20A0, 0x20CF, 0x2190, 0x21FF, 0x2200, 0x22FF, 0x2300, 0x23FF, 0x25A0, 0x25FF,
            0x2700, 0x27BF, 0xFB50, 0xFDFF, 0xFE70, 0xFEFF, 0};
}

InterfaceFonts::~InterfaceFonts() {
    if (texture_owner_ && texture_) texture_owner_->destroy(texture_);
}

void InterfaceFonts::update(std::string_view language_code, float zoom) {
    const int variant = chinese_variant(language_code);
    const bool cjk_language = language_code == "ja" || variant != 0;
    // The language decides which catalogue faces are loaded.
    if (!installed_ || variant != variant_ || zoom != zoom_ || language_code != language_)
        dirty_ = true;
    const bool language_changed = language_code != language_;
    language_ = std::string(language_code);
    if (installed_ && variant != variant_) document_.clear();
    // Chinese and Japanese need their common Han characters whatever the variant.
    if (cjk_language && extra_.empty()) {
        const ImWchar* han = ImGui::GetIO().Fonts->GetGlyphRangesChineseSimplifiedCommon();
        for (const ImWchar* r = han; r[0]; r += 2)
            for (unsigned c = r[0]; c <= r[1]; ++c) extra_.insert(static_cast<ImWchar>(c));
        dirty_ = true;
    }
    // Every character the language's catalogue can show is in the atlas from the
    // start: texts the toolkit draws directly never pass through note_text.
    if (language_changed) {
        if (const auto* locale = desktop_ui::locale_by_code(language_code)) {
            const std::string_view text = locale->catalogue_text();
            const auto* s = reinterpret_cast<const uint8_t*>(text.data());
            const auto n = static_cast<int32_t>(text.size());
            for (int32_t i = 0; i < n;) {
                UChar32 c = 0;
                U8_NEXT(s, i, n, c);
                if (c < 0x20 || c > 0xFFFF || in_base_ranges(c)) continue;
                if (extra_.insert(static_cast<ImWchar>(c)).second) dirty_ = true;
            }
        }
    }
    variant_ = variant;
    zoom_ = zoom > 0 && std::isfinite(zoom) ? zoom : 1.0f;
}

void InterfaceFonts::note_text(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto n = static_cast<int32_t>(text.size());
    ImFont* font = family(kProportional);
    for (int32_t i = 0; i < n;) {
        UChar32 c = 0;
        U8_NEXT(s, i, n, c);
        if (c < 0x20 || c > 0xFFFF) continue;  // the atlas holds 16-bit characters only
        const auto wc = static_cast<ImWchar>(c);
        if (font && font->FindGlyphNoFallback(wc)) continue;
        if (extra_.insert(wc).second) {
            noted_.insert(static_cast<char32_t>(wc));
            dirty_ = true;
        }
    }
}

bool InterfaceFonts::rebuild(ImFontAtlas& atlas, TextureFactory* textures) {
    set_ = interface_font_definitions(*sources_, variant_);
    look::add_document_fonts(set_, document_);
    atlas.Clear();
    fonts_.clear();
    ranges_ = base_glyph_ranges();
    ranges_.pop_back();
    for (ImWchar c : extra_) {
        ranges_.push_back(c);
        ranges_.push_back(c);
    }
    ranges_.push_back(0);
    base_size_ = std::round(13.0f * zoom_);
    // Only the faces the language and the lacking characters need are read.
    // (The language's own characters come with the language's faces.)
    const auto in_use = faces_in_use(set_, language_, noted_);
    for (const auto& [family, list] : set_.families) {
        ImFont* font = nullptr;
        for (const auto& name : list) {
            auto face = set_.faces.find(name);
            if (face == set_.faces.end() || !in_use.count(name)) continue;
            const auto bytes = face->second.program.bytes();
            if (!bytes || bytes->empty()) continue;
            ImFontConfig config;
            config.FontDataOwnedByAtlas = false;  // the bytes stay with the font set
            config.FontNo = face->second.index;
            config.MergeMode = font != nullptr;
            config.OversampleH = 2;
            config.OversampleV = 1;
            config.PixelSnapH = face->second.light_hinting;
            snprintf(config.Name, sizeof config.Name, "%s", name.c_str());
            auto* data = const_cast<std::uint8_t*>(bytes->data());
            ImFont* added = atlas.AddFontFromMemoryTTF(data, static_cast<int>(bytes->size()),
                                                       base_size_, &config, ranges_.data());
            if (!font) font = added;
        }
        if (font) fonts_.emplace_back(family, font);
    }
    if (fonts_.empty()) atlas.AddFontDefault();
    if (!atlas.Build()) return false;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    if (texture_owner_ && texture_) texture_owner_->destroy(texture_);
    texture_ = 0;
    texture_owner_ = textures;
    if (textures) {
        texture_ = textures->create_rgba(w, h, pixels);
        atlas.SetTexID(reinterpret_cast<ImTextureID>(texture_));
    }
    if (ImGui::GetCurrentContext() && ImGui::GetIO().Fonts == &atlas)
        ImGui::GetIO().FontDefault = family(kProportional);
    installed_ = true;
    dirty_ = false;
    return !fonts_.empty();
}

std::map<std::string, std::string> InterfaceFonts::add_document_fonts(
    std::vector<EditableDocumentFont> fonts) {
    FontSet probe = set_;
    auto map = look::add_document_fonts(probe, fonts);
    if (!map.empty()) {
        document_ = std::move(fonts);
        dirty_ = true;
    }
    return map;
}

ImFont* InterfaceFonts::family(std::string_view name) const {
    for (const auto& [n, font] : fonts_)
        if (n == name) return font;
    return nullptr;
}

ImFont* family_font(std::string_view family) {
    if (auto* fonts = look_context().fonts)
        if (ImFont* f = fonts->family(family)) return f;
    return ImGui::GetFont();
}

}  // namespace ui_imgui::look

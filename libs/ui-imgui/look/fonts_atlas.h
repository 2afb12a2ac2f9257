#pragma once
// The toolkit's font atlas built from the interface font set. One toolkit font per
// family (proportional, monospace, medium, semibold), each the family's faces merged
// in list order so every character comes from the first face that has it. Catalogue
// faces are read and merged only when the language is written with their scripts or
// drawn text needed characters they hold (see faces_in_use). The atlas
// is rebuilt between frames when the Chinese variant of the language or the zoom
// changes, or when drawn text needed characters the atlas lacks (the toolkit has
// 16-bit characters: only the Basic Multilingual Plane is drawn from the atlas).

#include <imgui.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui-imgui/look/font_plan.h"
#include "ui-imgui/look/texture_factory.h"

namespace ui_imgui::look {

// Characters every atlas holds: Latin, Greek, Cyrillic, Hebrew, Arabic, Devanagari,
// Telugu, Thai, punctuation, arrows and symbols the interface uses.
std::vector<ImWchar> base_glyph_ranges();

class InterfaceFonts {
  public:
    explicit InterfaceFonts(const FontSources& sources) : sources_(&sources) {}
    // Gives the atlas texture back (the toolkit must not render with it afterwards).
    ~InterfaceFonts();
    InterfaceFonts(const InterfaceFonts&) = delete;
    InterfaceFonts& operator=(const InterfaceFonts&) = delete;

    // Asks for a rebuild when the variant or zoom differ from the installed ones.
    void update(std::string_view language_code, float zoom);
    // Notes characters of a drawn text the atlas lacks; the next rebuild adds them.
    void note_text(std::string_view text);
    bool needs_rebuild() const { return dirty_; }
    // Between frames: rebuilds the atlas and its texture (through the factory, when
    // given; the old texture is destroyed). Returns false when no face could be used.
    bool rebuild(ImFontAtlas& atlas, TextureFactory* textures);

    // Adds the fonts of a page edited in place (kept until the language's Chinese
    // variant changes); returns key -> family name, empty when there are none.
    std::map<std::string, std::string> add_document_fonts(std::vector<EditableDocumentFont> fonts);

    ImFont* family(std::string_view name) const;
    float base_size() const { return base_size_; }
    const FontSet& font_set() const { return set_; }
    int variant() const { return variant_; }
    bool installed() const { return installed_; }

  private:
    const FontSources* sources_;
    FontSet set_;
    std::string language_;
    int variant_ = 0;
    float zoom_ = 1;
    float base_size_ = 13;
    bool installed_ = false;
    bool dirty_ = true;
    std::set<ImWchar> extra_;
    std::set<char32_t> noted_;  // the characters drawn text was found lacking
    std::vector<EditableDocumentFont> document_;
    std::vector<ImWchar> ranges_;
    std::vector<std::pair<std::string, ImFont*>> fonts_;
    TextureId texture_ = 0;
    TextureFactory* texture_owner_ = nullptr;
};

// The family's font of the current context's installed fonts, else the default font.
ImFont* family_font(std::string_view family);

}  // namespace ui_imgui::look

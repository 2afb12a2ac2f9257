#include "organize/viewer_preferences.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "organize/object_ids.h"
#include "organize/pages.h"
#include "organize/xmp_packet.h"

namespace kv::organize {
namespace {

constexpr std::array<std::pair<NavigationPanel, std::string_view>, 4> kModes{{
    {NavigationPanel::Bookmarks, "UseOutlines"},
    {NavigationPanel::Pages, "UseThumbs"},
    {NavigationPanel::Attachments, "UseAttachments"},
    {NavigationPanel::Layers, "UseOC"},
}};

constexpr std::array<std::pair<OpeningLayout, std::string_view>, 6> kLayouts{{
    {OpeningLayout::Single, "SinglePage"},
    {OpeningLayout::Continuous, "OneColumn"},
    {OpeningLayout::TwoUp, "TwoPageLeft"},
    {OpeningLayout::TwoUpContinuous, "TwoColumnLeft"},
    {OpeningLayout::TwoUpCover, "TwoPageRight"},
    {OpeningLayout::TwoUpContinuousCover, "TwoColumnRight"},
}};

constexpr std::array<std::pair<std::string_view, bool InitialViewSettings::*>, 6> kFlags{{
    {"FitWindow", &InitialViewSettings::fit_window},
    {"CenterWindow", &InitialViewSettings::center_window},
    {"DisplayDocTitle", &InitialViewSettings::display_title},
    {"HideMenubar", &InitialViewSettings::hide_menubar},
    {"HideToolbar", &InitialViewSettings::hide_toolbar},
    {"HideWindowUI", &InitialViewSettings::hide_window_ui},
}};

std::optional<std::string> resolved_name(const cos::Document& document, const cos::Dictionary& dict,
                                         std::string_view key) {
    const cos::Object* value = dict.get(key);
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    const auto name = resolved->as_name();
    if (!name) return std::nullopt;
    return std::string(*name);
}

// The explicit destination of an open action, when it has one.
std::optional<cos::Array> open_destination(const cos::Document& document,
                                           const cos::Dictionary& catalog) {
    const cos::Object* open = catalog.get("OpenAction");
    if (open == nullptr) return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*open);
    if (const cos::Array* items = resolved->as_array()) return *items;
    if (const cos::Dictionary* dict = resolved->as_dictionary()) {
        if (dict->get("S") == nullptr || !dict->get("S")->is_name("GoTo")) return std::nullopt;
        const cos::Object* d = dict->get("D");
        if (d == nullptr) return std::nullopt;
        const cos::SharedObject dest = document.resolve(*d);
        if (const cos::Array* items = dest->as_array()) return *items;
    }
    return std::nullopt;
}

std::pair<std::uint64_t, OpeningMagnification> read_destination(const cos::Document& document,
                                                                const cos::Array& dest) {
    std::uint64_t page = 0;
    OpeningMagnification magnification;
    if (!dest.empty()) {
        if (const auto ref = dest[0].as_reference()) {
            auto pages = collect_pages(document);
            if (pages) {
                for (std::size_t i = 0; i < pages->size(); ++i) {
                    if ((*pages)[i].id == *ref) {
                        page = i;
                        break;
                    }
                }
            }
        } else if (const auto n = dest[0].as_integer()) {
            page = *n >= 1 ? static_cast<std::uint64_t>(*n) : 0;
        }
    }
    const auto mode = dest.size() >= 2 ? dest[1].as_name() : std::nullopt;
    using Kind = OpeningMagnification::Kind;
    if (mode == "Fit") {
        magnification.kind = Kind::FitPage;
    } else if (mode == "FitH") {
        magnification.kind = Kind::FitWidth;
    } else if (mode == "FitV") {
        magnification.kind = Kind::FitHeight;
    } else if (mode == "FitB" || mode == "FitBH" || mode == "FitBV") {
        magnification.kind = Kind::FitVisible;
    } else if (mode == "XYZ" && dest.size() >= 5) {
        const auto zoom = dest[4].as_number();
        if (zoom && std::isfinite(*zoom) && *zoom > 0) {
            if (std::abs(*zoom - 1) < 0.000001) {
                magnification.kind = Kind::Actual;
            } else {
                magnification.kind = Kind::Percentage;
                magnification.percentage = *zoom * 100;
            }
        }
    }
    return {page, magnification};
}

std::optional<cos::Object> build_destination(std::uint64_t page_index, cos::ObjectId page,
                                             const OpeningMagnification& magnification) {
    using Kind = OpeningMagnification::Kind;
    const cos::Object ref = cos::Object::reference(page);
    const cos::Object null;
    switch (magnification.kind) {
        case Kind::Default:
            if (page_index == 0) return std::nullopt;
            return cos::Object::array({ref, cos::Object::name("XYZ"), null, null, null});
        case Kind::Actual:
            return cos::Object::array(
                {ref, cos::Object::name("XYZ"), null, null, cos::Object::real(1.0)});
        case Kind::FitPage:
            return cos::Object::array({ref, cos::Object::name("Fit")});
        case Kind::FitWidth:
            return cos::Object::array({ref, cos::Object::name("FitH"), null});
        case Kind::FitHeight:
            return cos::Object::array({ref, cos::Object::name("FitV"), null});
        case Kind::FitVisible:
            return cos::Object::array({ref, cos::Object::name("FitB")});
        case Kind::Percentage: {
            const double zoom = std::min(kMaxOpeningZoom,
                                         std::max(kMinOpeningZoom, magnification.percentage / 100));
            return cos::Object::array(
                {ref, cos::Object::name("XYZ"), null, null, cos::Object::real(zoom)});
        }
    }
    return std::nullopt;
}

}  // namespace

tl::expected<std::pair<cos::ObjectId, cos::Dictionary>, OrganizeError> read_catalog(
    const cos::Document& document) {
    const auto root = document.trailer().get_reference("Root");
    if (!root) return tl::unexpected(OrganizeError::no_page_tree());
    const cos::SharedObject catalog = document.get_object(root->number);
    const cos::Dictionary* dict = catalog->dict_of();
    if (dict == nullptr) return tl::unexpected(OrganizeError::no_page_tree());
    return std::make_pair(*root, *dict);
}

InitialViewSettings read_viewer_preferences(const cos::Document& document) {
    InitialViewSettings settings;
    const auto catalog = read_catalog(document);
    if (!catalog) return settings;
    const cos::Dictionary& dict = catalog->second;
    if (const auto mode = resolved_name(document, dict, "PageMode")) {
        if (*mode == "FullScreen") settings.full_screen = true;
        for (const auto& [panel, name] : kModes)
            if (name == *mode) settings.navigation = panel;
    }
    if (const auto layout = resolved_name(document, dict, "PageLayout")) {
        for (const auto& [value, name] : kLayouts)
            if (name == *layout) settings.layout = value;
    }
    if (const cos::Object* lang = dict.get("Lang")) {
        const cos::SharedObject value = document.resolve(*lang);
        if (const cos::PdfString* s = value->as_string()) {
            std::string text = cos::decode_text_string(*s);
            if (!text.empty()) settings.language = std::move(text);
        }
    }
    if (const cos::Object* prefs = dict.get("ViewerPreferences")) {
        const cos::SharedObject value = document.resolve(*prefs);
        if (const cos::Dictionary* p = value->dict_of()) {
            for (const auto& [key, field] : kFlags) {
                const cos::Object* flag = p->get(key);
                settings.*field = flag && flag->as_bool() == true;
            }
            if (const cos::Object* direction = p->get("Direction")) {
                if (document.resolve(*direction)->is_name("R2L")) settings.binding = Binding::Right;
            }
        }
    }
    if (const auto dest = open_destination(document, dict)) {
        auto [page, magnification] = read_destination(document, *dest);
        settings.page = page;
        settings.magnification = magnification;
    }
    return settings;
}

tl::expected<void, OrganizeError> set_viewer_preferences(cos::Document& document,
                                                         const InitialViewSettings& settings) {
    auto catalog = read_catalog(document);
    if (!catalog) return tl::unexpected(catalog.error());
    auto pages = collect_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    if (settings.page >= pages->size())
        return tl::unexpected(OrganizeError::page_does_not_exist(settings.page));
    const cos::ObjectId page = (*pages)[settings.page].id;
    const cos::Dictionary& old = catalog->second;

    cos::Dictionary prefs;
    if (const cos::Object* value = old.get("ViewerPreferences")) {
        const cos::SharedObject resolved = document.resolve(*value);
        if (const cos::Dictionary* d = resolved->dict_of()) prefs = *d;
    }
    for (const auto& [key, field] : kFlags) {
        if (settings.*field) {
            prefs.set(key, cos::Object::boolean(true));
        } else {
            prefs.remove(key);
        }
    }
    if (settings.binding == Binding::Right) {
        prefs.set("Direction", cos::Object::name("R2L"));
    } else {
        prefs.remove("Direction");
    }

    // The open action changes only when what it shows changes.
    bool rewrite_open = true;
    bool replaceable = true;
    if (const cos::Object* open = old.get("OpenAction")) {
        const cos::SharedObject resolved = document.resolve(*open);
        const cos::Dictionary* action = resolved->dict_of();
        replaceable = resolved->is_array() ||
                      (action && action->get("S") && action->get("S")->is_name("GoTo"));
        std::uint64_t current_page = 0;
        OpeningMagnification current;
        if (const auto dest = open_destination(document, old))
            std::tie(current_page, current) = read_destination(document, *dest);
        rewrite_open = current_page != settings.page || !(current == settings.magnification);
    }
    const auto destination = build_destination(settings.page, page, settings.magnification);

    cos::Object stored = *document.get_object(catalog->first.number);
    cos::Dictionary* dict = dict_of_mut(stored);
    if (dict == nullptr) return tl::unexpected(OrganizeError::not_dictionary(catalog->first));
    if (settings.full_screen) {
        dict->set("PageMode", cos::Object::name("FullScreen"));
    } else if (settings.navigation == NavigationPanel::Page) {
        dict->remove("PageMode");
    } else {
        for (const auto& [panel, name] : kModes)
            if (panel == settings.navigation) dict->set("PageMode", cos::Object::name(name));
    }
    if (settings.layout == OpeningLayout::Default) {
        dict->remove("PageLayout");
    } else {
        for (const auto& [layout, name] : kLayouts)
            if (layout == settings.layout) dict->set("PageLayout", cos::Object::name(name));
    }
    if (prefs.empty()) {
        dict->remove("ViewerPreferences");
    } else {
        dict->set("ViewerPreferences", cos::Object::dictionary(std::move(prefs)));
    }
    const std::string language = settings.language ? trim_white_space(*settings.language) : "";
    if (language.empty()) {
        dict->remove("Lang");
    } else {
        dict->set("Lang", cos::Object::string(cos::encode_text_string(language)));
    }
    if (rewrite_open) {
        if (destination) {
            dict->set("OpenAction", *destination);
        } else if (replaceable) {
            dict->remove("OpenAction");
        }
    }
    document.set_object(catalog->first.number, catalog->first.generation, std::move(stored));
    return {};
}

bool display_doc_title(const cos::Document& document) {
    const auto catalog = read_catalog(document);
    if (!catalog) return false;
    const cos::Object* prefs = catalog->second.get("ViewerPreferences");
    if (prefs == nullptr) return false;
    const cos::SharedObject resolved = document.resolve(*prefs);
    const cos::Dictionary* dict = resolved->dict_of();
    const cos::Object* flag = dict ? dict->get("DisplayDocTitle") : nullptr;
    return flag && document.resolve(*flag)->as_bool() == true;
}

}  // namespace kv::organize

#include "engine/stamp_artwork.h"

#include <algorithm>
#include <cstring>

#include "create/image_file.h"
#include "engine/crash_guard.h"
#include "engine/jpeg_upright.h"
#include "organize/page_xobject.h"

namespace kv::engine {

bool looks_like_pdf(std::span<const std::uint8_t> bytes) {
    if (bytes.size() <= 4) return false;
    const std::size_t last = std::min(bytes.size() - 5, kLastPdfMarkerOffset);
    for (std::size_t at = 0; at <= last; ++at) {
        if (std::memcmp(bytes.data() + at, "%PDF-", 5) == 0) return true;
    }
    return false;
}

tl::expected<EmbeddedPicture, EngineError> embed_image_bytes(cos::Document& document,
                                                             std::string_view display_name,
                                                             std::span<const std::uint8_t> bytes) {
    auto placed = create::image_xobject_from_file(document, display_name, bytes);
    if (!placed)
        return tl::unexpected(
            EngineError::wrapped(EngineError::Kind::ImageImport, placed.error().message()));
    return EmbeddedPicture{placed->id, placed->width, placed->height};
}

tl::expected<EmbeddedPicture, EngineError> embed_picture(cos::Document& document,
                                                         std::string_view display_name,
                                                         std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        if (auto upright = upright_jpeg(bytes))
            return embed_image_bytes(document, display_name, *upright);
    }
    return embed_image_bytes(document, display_name, bytes);
}

tl::expected<Artwork, EngineError> make_stamp_artwork(cos::Document& document,
                                                      const ArtworkSource& source) {
    static const std::vector<std::uint8_t> kNothing;
    const std::vector<std::uint8_t>& bytes = source.bytes ? *source.bytes : kNothing;
    if (looks_like_pdf(bytes)) {
        auto loaded = run_guarded(
            [&] { return cos::Document::load(source.bytes, std::nullopt, kArtworkDecodeLimit); });
        if (!loaded)
            return tl::unexpected(
                EngineError::could_not_use(source.display_name + ": " + loaded.error()));
        auto& artwork_document = *loaded;
        if (!artwork_document)
            return tl::unexpected(EngineError::could_not_use(source.display_name + ": " +
                                                             artwork_document.error().message()));
        auto form = organize::page_to_form_xobject(document, *artwork_document, source.page);
        if (!form)
            return tl::unexpected(
                EngineError::wrapped(EngineError::Kind::Organize, form.error().message()));
        return Artwork{form->id, form->width, form->height, false};
    }
    auto picture = embed_picture(document, source.display_name, bytes);
    if (!picture) return tl::unexpected(picture.error());
    return Artwork{picture->id, picture->width, picture->height, true};
}

}  // namespace kv::engine

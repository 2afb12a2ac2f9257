#include "engine/display_bytes.h"

#include "annot/display_appearances.h"
#include "engine/crash_guard.h"
#include "engine/session_time.h"

namespace kv::engine {

SharedBytes display_bytes(OpenDocument& document, const SharedBytes& bytes) {
    if (!document.document) return bytes;
    if (!document.appearance_cache)
        document.appearance_cache = std::make_shared<annot::AppearanceCache>();
    const cos::Document& source = *document.document;
    annot::AppearanceCache& cache = *document.appearance_cache;
    auto copied =
        run_guarded([&] { return annot::document_with_generated_appearances(source, cache); });
    if (!copied || !*copied) return bytes;
    const cos::Document& copy = **copied;
    auto saved = run_guarded([&] { return copy.save(session_save_options(std::nullopt)); });
    if (!saved || !*saved) return bytes;
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(**saved));
}

}  // namespace kv::engine

#include "render/mupdf_context.h"

#include "render/japanese_fallback.h"

namespace kv::render::mupdf {
namespace {

// The resource cache (fonts, images, decoded streams) of one thread's
// context. Every drawing thread has its own, so this is per thread: large
// enough to keep a long document's fonts and repeated images decoded, small
// enough that a full pool stays within a desktop's memory.
constexpr size_t kStoreBytes = 128u << 20;

}  // namespace

fz_context* new_thread_context() {
    // No lock table: the context is never shared between threads.
    fz_context* ctx = fz_new_context(nullptr, nullptr, kStoreBytes);
    if (!ctx) return nullptr;
    fz_try(ctx) {
        fz_register_document_handlers(ctx);
        install_font_hooks(ctx);
    }
    fz_catch(ctx) {
        fz_drop_context(ctx);
        return nullptr;
    }
    // Warnings are collected per job by the drawer's own callback.
    fz_set_warning_callback(ctx, nullptr, nullptr);
    fz_set_error_callback(ctx, nullptr, nullptr);
    return ctx;
}

}  // namespace kv::render::mupdf

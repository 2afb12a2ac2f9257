#include "render/mupdf_context.h"

#include <mutex>

#include "render/japanese_fallback.h"

namespace kv::render::mupdf {
namespace {

// The resource cache MuPDF shares between every clone (fonts, images).
constexpr size_t kStoreBytes = 256u << 20;

std::mutex g_locks[FZ_LOCK_MAX];

void lock(void*, int index) { g_locks[index].lock(); }
void unlock(void*, int index) { g_locks[index].unlock(); }

fz_context* make_base() {
  static fz_locks_context locks{nullptr, lock, unlock};
  fz_context* ctx = fz_new_context(nullptr, &locks, kStoreBytes);
  if (!ctx) return nullptr;
  fz_try(ctx) {
    fz_register_document_handlers(ctx);
    install_font_hooks(ctx);
  }
  fz_catch(ctx) {
    fz_drop_context(ctx);
    return nullptr;
  }
  // Warnings are collected per job by each clone's own callback.
  fz_set_warning_callback(ctx, nullptr, nullptr);
  fz_set_error_callback(ctx, nullptr, nullptr);
  return ctx;
}

}  // namespace

fz_context* base_context() {
  static fz_context* const ctx = make_base();
  return ctx;
}

fz_context* clone_context() {
  fz_context* base = base_context();
  if (!base) return nullptr;
  return fz_clone_context(base);
}

}  // namespace kv::render::mupdf

#pragma once
// MuPDF contexts for drawing threads. Each thread gets a context of its own,
// independent of every other: its own glyph cache, resource store and
// FreeType instance, so drawing threads never wait on each other's locks.

extern "C" {
#include <mupdf/fitz.h>
}

namespace kv::render::mupdf {

// A new independent context with the document handlers and the
// non-embedded-font hooks installed, or null when MuPDF cannot make one. The
// caller drops it with fz_drop_context, on the thread that uses it.
fz_context* new_thread_context();

}  // namespace kv::render::mupdf

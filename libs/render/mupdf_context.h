#pragma once
// MuPDF contexts: one base context for the process, with a lock table and the
// non-embedded-font hooks installed, and one clone per drawing thread.

extern "C" {
#include <mupdf/fitz.h>
}

namespace kv::render::mupdf {

// The base context. Made on first use and kept for the life of the process,
// so clones held by abandoned threads never outlive it.
fz_context* base_context();

// A clone of the base context for the calling thread, or null when MuPDF
// cannot make one.
fz_context* clone_context();

}  // namespace kv::render::mupdf

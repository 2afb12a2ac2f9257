#pragma once
// The page, bookmark and document-property edits of the executor, carried
// out by the page organisation library.

#include <tl/expected.hpp>

#include "cos/document.h"
#include "engine/document_edit.h"
#include "engine/edit_context.h"
#include "engine/engine_error.h"

namespace kv::engine {

tl::expected<void, EngineError> organize_rotate_pages(cos::Document& document,
                                                      const DocumentEdit& edit);
tl::expected<void, EngineError> organize_delete_pages(cos::Document& document,
                                                      const DocumentEdit& edit);
tl::expected<void, EngineError> organize_move_pages(cos::Document& document,
                                                    const DocumentEdit& edit);
tl::expected<void, EngineError> organize_insert_blank_page(cos::Document& document,
                                                           const DocumentEdit& edit);
tl::expected<void, EngineError> organize_duplicate_pages(cos::Document& document,
                                                         const DocumentEdit& edit);
tl::expected<void, EngineError> organize_replace_pages(cos::Document& document,
                                                       const DocumentEdit& edit);
// Reports the form fields the import renamed in the context.
tl::expected<void, EngineError> organize_insert_pages_from(cos::Document& document,
                                                           const DocumentEdit& edit,
                                                           EditContext& context);
tl::expected<void, EngineError> organize_set_page_boxes(cos::Document& document,
                                                        const DocumentEdit& edit);
tl::expected<void, EngineError> organize_number_pages(cos::Document& document,
                                                      const DocumentEdit& edit);
tl::expected<void, EngineError> organize_set_initial_view(cos::Document& document,
                                                          const DocumentEdit& edit);
// AddBookmark, RenameBookmark, DeleteBookmark, MoveBookmark and
// SetBookmarkDestination.
tl::expected<void, EngineError> organize_edit_bookmark(cos::Document& document,
                                                       const DocumentEdit& edit);
tl::expected<void, EngineError> organize_set_document_info(cos::Document& document,
                                                           const DocumentEdit& edit);

}  // namespace kv::engine

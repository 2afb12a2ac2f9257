#pragma once
// The label of an undoable operation, kept untranslated with the one value
// that fills its placeholder so the interface can translate it later.

#include <optional>
#include <string>

#include "engine/document_edit.h"

namespace kv::engine {

struct OperationLabel {
    // The English label with its placeholder filled in.
    std::string text;
    // The placeholder's value; absent for labels without one.
    std::optional<std::string> value;
    // The fixed English text, with its placeholder, that translations are
    // looked up by.
    std::string template_text;

    bool operator==(const OperationLabel&) const = default;
};

OperationLabel operation_undo_label(const DocumentEdit& edit);
// Fills the first "{...}" of `template_text` (English or translated) with
// the label's value.
std::string fill_label_placeholder(const OperationLabel& label, const std::string& template_text);
// The label of a new comment of the given kind.
std::string comment_add_label(const CommentKind& kind);

}  // namespace kv::engine

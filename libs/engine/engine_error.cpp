#include "engine/engine_error.h"

namespace kv::engine {

std::string EngineError::message() const {
    switch (kind_) {
        case Kind::NoSuchDocument:
            return "no such document";
        case Kind::NotEditable:
            return "this document can't be edited: " + text_;
        case Kind::PermissionDenied:
            return "the document's security settings don't allow " + text_ +
                   "; open it with the owner password to make this change";
        case Kind::WrongPassword:
            return "the password is incorrect";
        case Kind::WriteFailed:
            return "the edited document could not be written: " + text_;
        case Kind::ReopenFailed:
            return "the edited document could not be reopened: " + text_;
        case Kind::CouldNotUse:
            return "couldn't use " + text_;
        case Kind::NothingToUndo:
            return "nothing to undo";
        case Kind::NothingToRedo:
            return "nothing to redo";
        case Kind::Cancelled:
            return "cancelled";
        case Kind::SignedRewrite:
            return text_ +
                   " isn't possible in a signed document: it would rewrite the file and invalidate "
                   "the signatures";
        case Kind::SignedSave:
            return "this document is signed: rewriting it would invalidate its signatures (save it "
                   "incrementally instead)";
        case Kind::Organize:
        case Kind::Outline:
        case Kind::Annot:
        case Kind::Measure:
        case Kind::Security:
        case Kind::Forms:
        case Kind::Redact:
        case Kind::PageRange:
        case Kind::Tagging:
        case Kind::FormData:
        case Kind::Edit:
        case Kind::ImageImport:
        case Kind::Signing:
        case Kind::Internal:
        case Kind::Message:
            return text_;
    }
    return text_;
}

void format_engine_error(const EngineError& error, std::string& sink) {
    sink += error.message();
}

}  // namespace kv::engine

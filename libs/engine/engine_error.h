#pragma once
// The one error of the document session and the engine services. Every case
// owns its text; message() gives the exact display text.

#include <string>

namespace kv::engine {

class EngineError {
  public:
    enum class Kind {
        NoSuchDocument,
        NotEditable,
        PermissionDenied,
        Organize,
        Outline,
        Annot,
        Measure,
        Security,
        WrongPassword,
        Forms,
        Redact,
        PageRange,
        Tagging,
        FormData,
        Edit,
        ImageImport,
        WriteFailed,
        ReopenFailed,
        CouldNotUse,
        NothingToUndo,
        NothingToRedo,
        Signing,
        Internal,
        Cancelled,
        SignedRewrite,
        SignedSave,
        Message,
    };

    static EngineError no_such_document() { return EngineError(Kind::NoSuchDocument); }
    static EngineError not_editable(std::string reason) {
        return EngineError(Kind::NotEditable, std::move(reason));
    }
    static EngineError permission_denied(std::string action) {
        return EngineError(Kind::PermissionDenied, std::move(action));
    }
    static EngineError wrong_password() { return EngineError(Kind::WrongPassword); }
    static EngineError nothing_to_undo() { return EngineError(Kind::NothingToUndo); }
    static EngineError nothing_to_redo() { return EngineError(Kind::NothingToRedo); }
    static EngineError cancelled() { return EngineError(Kind::Cancelled); }
    static EngineError signed_save() { return EngineError(Kind::SignedSave); }
    static EngineError signed_rewrite(std::string label) {
        return EngineError(Kind::SignedRewrite, std::move(label));
    }
    static EngineError write_failed(std::string text) {
        return EngineError(Kind::WriteFailed, std::move(text));
    }
    static EngineError reopen_failed(std::string text) {
        return EngineError(Kind::ReopenFailed, std::move(text));
    }
    static EngineError could_not_use(std::string text) {
        return EngineError(Kind::CouldNotUse, std::move(text));
    }
    static EngineError message(std::string text) {
        return EngineError(Kind::Message, std::move(text));
    }
    static EngineError internal(std::string text) {
        return EngineError(Kind::Internal, std::move(text));
    }
    // The cases that carry a feature layer's error show that error's own text.
    static EngineError wrapped(Kind kind, std::string text) {
        return EngineError(kind, std::move(text));
    }

    Kind kind() const { return kind_; }
    // The carried text (reason, action, label or wrapped error text).
    const std::string& text() const { return text_; }
    std::string message() const;

    bool operator==(const EngineError&) const = default;

  private:
    explicit EngineError(Kind kind, std::string text = {}) : kind_(kind), text_(std::move(text)) {}
    Kind kind_;
    std::string text_;
};

// Appends the display text, with no prefix, full stop or line break.
void format_engine_error(const EngineError& error, std::string& sink);

}  // namespace kv::engine

#pragma once

// The one error of the comment and link operations. Its message reaches the user
// unchanged, so the wording is part of the interface.

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>

#include "cos/error.h"

namespace kv::annot {

class AnnotError {
  public:
    enum class Kind {
        NoPageTree,
        PageNotFound,
        CommentNotFound,
        Invalid,
        CannotRestyle,
        UndrawableText,
        Cos,
    };

    static AnnotError no_page_tree() { return AnnotError(Kind::NoPageTree); }
    // page_index is zero-based; the message shows it counted from one.
    static AnnotError page_not_found(std::uint64_t page_index);
    // Both indexes zero-based and shown as stored.
    static AnnotError comment_not_found(std::uint64_t page_index, std::uint64_t comment_index);
    static AnnotError invalid(std::string message);
    // subtype: the comment's /Subtype name as stored.
    static AnnotError cannot_restyle(std::string subtype);
    static AnnotError undrawable_text(std::string message);
    static AnnotError cos(cos::CosError error);

    Kind kind() const { return kind_; }
    std::uint64_t page_index() const { return page_index_; }
    std::uint64_t comment_index() const { return comment_index_; }
    // Invalid and UndrawableText: the message; CannotRestyle: the subtype; else empty.
    const std::string& text() const { return text_; }
    // The wrapped object-layer error (Cos only).
    const cos::CosError* cos_error() const { return std::get_if<cos::CosError>(&cos_); }

    std::string message() const;

    friend bool operator==(const AnnotError&, const AnnotError&) = default;

  private:
    explicit AnnotError(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::uint64_t page_index_ = 0;
    std::uint64_t comment_index_ = 0;
    std::string text_;
    std::variant<std::monostate, cos::CosError> cos_;
};

// Writes the message into a text sink; the sink's own state reports its failure.
std::ostream& format_annot_error(std::ostream& out, const AnnotError& error);
inline std::ostream& operator<<(std::ostream& out, const AnnotError& error) {
    return format_annot_error(out, error);
}

}  // namespace kv::annot

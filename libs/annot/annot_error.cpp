#include "annot/annot_error.h"

#include <fmt/format.h>

#include <limits>

namespace kv::annot {

AnnotError AnnotError::page_not_found(std::uint64_t page_index) {
    AnnotError e(Kind::PageNotFound);
    e.page_index_ = page_index;
    return e;
}

AnnotError AnnotError::comment_not_found(std::uint64_t page_index, std::uint64_t comment_index) {
    AnnotError e(Kind::CommentNotFound);
    e.page_index_ = page_index;
    e.comment_index_ = comment_index;
    return e;
}

AnnotError AnnotError::invalid(std::string message) {
    AnnotError e(Kind::Invalid);
    e.text_ = std::move(message);
    return e;
}

AnnotError AnnotError::cannot_restyle(std::string subtype) {
    AnnotError e(Kind::CannotRestyle);
    e.text_ = std::move(subtype);
    return e;
}

AnnotError AnnotError::undrawable_text(std::string message) {
    AnnotError e(Kind::UndrawableText);
    e.text_ = std::move(message);
    return e;
}

AnnotError AnnotError::cos(cos::CosError error) {
    AnnotError e(Kind::Cos);
    e.cos_ = std::move(error);
    return e;
}

std::string AnnotError::message() const {
    switch (kind_) {
        case Kind::NoPageTree:
            return "the document has no page tree";
        case Kind::PageNotFound: {
            // The largest index stays itself rather than wrapping to 0.
            const std::uint64_t shown = page_index_ == std::numeric_limits<std::uint64_t>::max()
                                            ? page_index_
                                            : page_index_ + 1;
            return fmt::format("page {} does not exist", shown);
        }
        case Kind::CommentNotFound:
            return fmt::format("there is no comment {} on page {}", comment_index_, page_index_);
        case Kind::Invalid:
        case Kind::UndrawableText:
            return text_;
        case Kind::CannotRestyle:
            return text_ +
                   " comments can't be restyled yet (their appearance can't be regenerated)";
        case Kind::Cos:
            if (const auto* error = cos_error()) return error->message();
            return {};
    }
    return {};
}

std::ostream& format_annot_error(std::ostream& out, const AnnotError& error) {
    return out << error.message();
}

}  // namespace kv::annot

#include "organize/errors.h"

#include <fmt/format.h>

#include <limits>

namespace kv::organize {

std::string OrganizeError::message() const {
    switch (kind_) {
        case Kind::Cos:
            return cos_.message();
        case Kind::NoPageTree:
            return "the document has no page tree";
        case Kind::PageDoesNotExist: {
            // The largest index has no successor: it is shown as it is.
            const std::uint64_t shown =
                index_ == std::numeric_limits<std::uint64_t>::max() ? index_ : index_ + 1;
            return fmt::format("page {} does not exist", shown);
        }
        case Kind::MustKeepOnePage:
            return "a document must keep at least one page";
        case Kind::InvalidInput:
        case Kind::OperationFailed:
            return text_;
    }
    return text_;
}

std::string format_organize_error(const OrganizeError& error) {
    return error.message();
}

std::string OutlineError::message() const {
    switch (kind_) {
        case Kind::NotFound:
            return fmt::format("there is no bookmark at [{}]", fmt::join(path_, ", "));
        case Kind::MoveIntoItself:
            return "a bookmark cannot be moved inside itself";
        case Kind::EmptyTitle:
            return "the title must not be empty";
        case Kind::NoHeadings:
            return "this document has no tagged headings to make bookmarks from";
        case Kind::Organize:
        case Kind::Cos:
            return organize_.message();
    }
    return organize_.message();
}

std::string format_outline_error(const OutlineError& error) {
    return error.message();
}

}  // namespace kv::organize

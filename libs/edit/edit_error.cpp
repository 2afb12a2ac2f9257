#include "edit/edit_error.h"

#include <fmt/format.h>

#include <limits>

namespace kv::edit {

EditError EditError::cos(cos::CosError error) {
    EditError e(Kind::Cos);
    e.cos_ = std::move(error);
    return e;
}

EditError EditError::page_missing(std::uint64_t index) {
    EditError e(Kind::PageMissing);
    e.page_index_ = index;
    return e;
}

EditError EditError::message(std::string text) {
    EditError e(Kind::Message);
    e.text_ = std::move(text);
    return e;
}

std::string EditError::message() const {
    switch (kind_) {
        case Kind::Cos:
            return cos_ ? cos_->message() : std::string();
        case Kind::PageMissing: {
            const std::uint64_t shown = page_index_ == std::numeric_limits<std::uint64_t>::max()
                                            ? page_index_
                                            : page_index_ + 1;
            return fmt::format("page {} does not exist", shown);
        }
        case Kind::Message:
            break;
    }
    return text_;
}

}  // namespace kv::edit

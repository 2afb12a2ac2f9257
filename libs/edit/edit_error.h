#pragma once
// The error of the page-editing code: an object-layer error shown with its own
// text, a page that does not exist, or a short lower-case message.

#include <cstdint>
#include <optional>
#include <string>

#include "cos/error.h"

namespace kv::edit {

class EditError {
  public:
    enum class Kind { Cos, PageMissing, Message };

    static EditError cos(cos::CosError error);
    // `index` counts from 0; the text shows it counted from 1.
    static EditError page_missing(std::uint64_t index);
    static EditError message(std::string text);

    Kind kind() const { return kind_; }
    // PageMissing: the zero-based index.
    std::uint64_t page_index() const { return page_index_; }
    // Cos: the object-layer error.
    const std::optional<cos::CosError>& cos_error() const { return cos_; }
    std::string message() const;

    friend bool operator==(const EditError&, const EditError&) = default;

  private:
    explicit EditError(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::uint64_t page_index_ = 0;
    std::optional<cos::CosError> cos_;
    std::string text_;
};

}  // namespace kv::edit

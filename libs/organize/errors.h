#pragma once
// The errors of page organisation, page import and the outline editor. Every
// case shows a lower-case English phrase without a final full stop; the
// engine wraps these and shows the same text.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cos/error.h"

namespace kv::organize {

class OrganizeError {
  public:
    enum class Kind {
        Cos,
        NoPageTree,
        PageDoesNotExist,
        MustKeepOnePage,
        // Refused input (for instance a page box without area).
        InvalidInput,
        // A finished message from a step that failed.
        OperationFailed,
    };

    OrganizeError(cos::CosError error) : kind_(Kind::Cos), cos_(std::move(error)) {}

    static OrganizeError no_page_tree() { return OrganizeError(Kind::NoPageTree); }
    static OrganizeError page_does_not_exist(std::uint64_t index) {
        OrganizeError e(Kind::PageDoesNotExist);
        e.index_ = index;
        return e;
    }
    static OrganizeError must_keep_one_page() { return OrganizeError(Kind::MustKeepOnePage); }
    static OrganizeError invalid_input(std::string text) {
        OrganizeError e(Kind::InvalidInput);
        e.text_ = std::move(text);
        return e;
    }
    static OrganizeError operation_failed(std::string text) {
        OrganizeError e(Kind::OperationFailed);
        e.text_ = std::move(text);
        return e;
    }
    static OrganizeError not_dictionary(cos::ObjectId id) {
        return OrganizeError(cos::CosError::not_dictionary(id));
    }

    Kind kind() const { return kind_; }
    // PageDoesNotExist: the zero-based index; 0 otherwise.
    std::uint64_t page_index() const { return index_; }
    // Cos: the object layer's error; a default one otherwise.
    const cos::CosError& cos_error() const { return cos_; }
    // InvalidInput, OperationFailed: the carried text.
    const std::string& text() const { return text_; }

    std::string message() const;

    friend bool operator==(const OrganizeError&, const OrganizeError&) = default;

  private:
    explicit OrganizeError(Kind kind) : kind_(kind), cos_(cos::CosError::not_pdf()) {}

    Kind kind_;
    cos::CosError cos_;
    std::uint64_t index_ = 0;
    std::string text_;
};

std::string format_organize_error(const OrganizeError& error);

// The child indexes from the outline root down to one bookmark.
using BookmarkPath = std::vector<std::uint64_t>;

class OutlineError {
  public:
    enum class Kind { NotFound, MoveIntoItself, EmptyTitle, NoHeadings, Organize, Cos };

    OutlineError(OrganizeError error) : kind_(Kind::Organize), organize_(std::move(error)) {}
    OutlineError(cos::CosError error) : kind_(Kind::Cos), organize_(std::move(error)) {}

    static OutlineError not_found(BookmarkPath path) {
        OutlineError e(Kind::NotFound);
        e.path_ = std::move(path);
        return e;
    }
    static OutlineError move_into_itself() { return OutlineError(Kind::MoveIntoItself); }
    static OutlineError empty_title() { return OutlineError(Kind::EmptyTitle); }
    static OutlineError no_headings() { return OutlineError(Kind::NoHeadings); }

    Kind kind() const { return kind_; }
    const BookmarkPath& path() const { return path_; }
    // Organize: the wrapped error; Cos: an OrganizeError of kind Cos holding it.
    const OrganizeError& organize_error() const { return organize_; }

    std::string message() const;

    friend bool operator==(const OutlineError&, const OutlineError&) = default;

  private:
    explicit OutlineError(Kind kind) : kind_(kind), organize_(OrganizeError::no_page_tree()) {}

    Kind kind_;
    OrganizeError organize_;
    BookmarkPath path_;
};

std::string format_outline_error(const OutlineError& error);

}  // namespace kv::organize

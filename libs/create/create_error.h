#pragma once
// The error of every operation that creates documents or image objects from input files.

#include <string>
#include <variant>

namespace kv::create {

class CreateError {
  public:
    // One input file failed: shown "{name}: {message}".
    struct File {
        std::string name;
        std::string message;
        bool operator==(const File&) const = default;
    };
    // A failure not tied to one file: shown as the text alone.
    struct Message {
        std::string text;
        bool operator==(const Message&) const = default;
    };

    static CreateError file(std::string name, std::string message) {
        return CreateError(File{std::move(name), std::move(message)});
    }
    static CreateError plain(std::string text) { return CreateError(Message{std::move(text)}); }

    const File* as_file() const { return std::get_if<File>(&value_); }
    std::string message() const;

    bool operator==(const CreateError&) const = default;

  private:
    explicit CreateError(std::variant<File, Message> value) : value_(std::move(value)) {}
    std::variant<File, Message> value_;
};

}  // namespace kv::create

#pragma once
// Why a file could not be opened for reading its pages.

#include <fmt/format.h>

#include <string>
#include <variant>

namespace kv::render {

struct OpenError {
    // The file is not a PDF that the interpreter can read.
    struct NotReadable {
        std::string detail;
    };
    // Encrypted, and no password was given.
    struct PasswordRequired {};
    // Encrypted, and the given password does not open it.
    struct PasswordIncorrect {};
    // A text shown as it is.
    struct Message {
        std::string text;
    };

    std::variant<NotReadable, PasswordRequired, PasswordIncorrect, Message> value;

    static OpenError not_readable(std::string detail) { return {NotReadable{std::move(detail)}}; }
    static OpenError password_required() { return {PasswordRequired{}}; }
    static OpenError password_incorrect() { return {PasswordIncorrect{}}; }
    static OpenError message(std::string text) { return {Message{std::move(text)}}; }

    // The display text.
    std::string message() const;
};

// Appends the display text of `error` to `out`.
void format_open_error(const OpenError& error, fmt::memory_buffer& out);

}  // namespace kv::render

#include "render/open_error.h"

#include <iterator>

namespace kv::render {

void format_open_error(const OpenError& error, fmt::memory_buffer& out) {
    auto sink = std::back_inserter(out);
    if (const auto* e = std::get_if<OpenError::NotReadable>(&error.value)) {
        fmt::format_to(sink, "the file is not a readable PDF: {}", e->detail);
    } else if (std::holds_alternative<OpenError::PasswordRequired>(error.value)) {
        fmt::format_to(sink, "the document is protected by a password");
    } else if (std::holds_alternative<OpenError::PasswordIncorrect>(error.value)) {
        fmt::format_to(sink, "the password is incorrect");
    } else if (const auto* m = std::get_if<OpenError::Message>(&error.value)) {
        out.append(m->text.data(), m->text.data() + m->text.size());
    }
}

std::string OpenError::message() const {
    fmt::memory_buffer out;
    format_open_error(*this, out);
    return fmt::to_string(out);
}

}  // namespace kv::render

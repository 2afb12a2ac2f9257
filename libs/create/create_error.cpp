#include "create/create_error.h"

namespace kv::create {

std::string CreateError::message() const {
    if (const File* f = std::get_if<File>(&value_)) return f->name + ": " + f->message;
    return std::get<Message>(value_).text;
}

}  // namespace kv::create

#include <fmt/format.h>

#include "filters/filters.h"

namespace kv::filters {

std::string FilterError::message() const {
    if (const auto* c = corrupt())
        return fmt::format("{}: corrupt data: {}", c->filter, c->message);
    if (const auto* l = limit_exceeded()) {
        return fmt::format("decoded output exceeds the limit of {} bytes", l->limit);
    }
    return fmt::format("unsupported filter: {}", unsupported()->name);
}

}  // namespace kv::filters

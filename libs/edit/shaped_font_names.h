#pragma once
// Which of the system's shaped-text fonts ("OVAr...") a content stream uses,
// found by a plain token scan of its decoded bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "cos/document.h"

namespace kv::edit {

// The names (without the slash) of every token that starts with "/OVAr", in
// order and repeated as often as they occur. Never fails: an object that is
// not a stream, or cannot be decoded, gives an empty list.
std::vector<std::string> arabic_font_names_in_stream(const cos::Document& document,
                                                     std::uint32_t object_number);

}  // namespace kv::edit

// Feeds arbitrary bytes to the guarded structure inspection: whatever the
// file, it must answer a structure or an open error, within its bounds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "inspect/inspect_attachments.h"
#include "inspect/inspect_guarded.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
  auto result = kv::render::inspect_document_guarded(bytes, std::nullopt);
  if (result && !result->attachments.empty()) {
    (void)kv::render::read_attachment(bytes, std::nullopt, result->attachments.front().source);
  }
  return 0;
}

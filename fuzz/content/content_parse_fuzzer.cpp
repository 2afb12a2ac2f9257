// Content-stream parsing on arbitrary bytes: it must never crash, hang or
// fail, and what it parsed must write out and parse back to as many
// operations with nothing skipped.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "content/content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  const content::Content parsed = content::parse_content(std::span(data, size));
  const cos::Bytes written = content::write_operations(parsed.operations);
  const content::Content again = content::parse_content(written);
  if (again.operations.size() != parsed.operations.size() || again.skipped != 0) std::abort();
  return 0;
}

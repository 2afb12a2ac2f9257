// Content-stream parsing on arbitrary bytes: it must never crash, hang or
// fail, and what it parsed must write out as content that parses back to as
// many operations with nothing skipped. The one exception is an operator
// named R: after two integers it reads back as a reference, so such inputs
// are only parsed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "content/content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kv;
    const content::Content parsed = content::parse_content(std::span(data, size));
    const bool has_r =
        std::any_of(parsed.operations.begin(), parsed.operations.end(),
                    [](const content::Operation& op) { return op.operator_name == "R"; });
    if (has_r) return 0;
    const cos::Bytes written = content::write_operations(parsed.operations);
    const content::Content again = content::parse_content(written);
    if (again.operations.size() != parsed.operations.size() || again.skipped != 0) std::abort();
    return 0;
}

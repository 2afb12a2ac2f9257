// Catalogue texts: every line either parses or yields one error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "desktop-ui/catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint64_t forms = 1 + data[0] % 6;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    (void)desktop_ui::parse_catalog(text, forms);
    return 0;
}

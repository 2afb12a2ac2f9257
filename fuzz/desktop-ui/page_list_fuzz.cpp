// Page lists typed by a user or sent over the control channel.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "desktop-ui/page_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto pages = desktop_ui::parse_page_list(text, 5000);
    if (pages) {
        // Formatting and parsing again gives the same pages.
        const std::set<uint32_t> set(pages->begin(), pages->end());
        const auto again = desktop_ui::parse_page_list(desktop_ui::format_page_list(set), 5000);
        if (!again || *again != *pages) __builtin_trap();
    }
    return 0;
}

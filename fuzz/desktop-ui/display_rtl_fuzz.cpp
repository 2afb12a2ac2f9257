// Display order of arbitrary bytes: the three entry points never fail.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "desktop-ui/bidi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)desktop_ui::display_rtl(text);
    (void)desktop_ui::display_rtl_paragraphs(text);
    (void)desktop_ui::reorder_if_rtl(text);
    (void)desktop_ui::word_ranges(text, 0, text.size());
    return 0;
}

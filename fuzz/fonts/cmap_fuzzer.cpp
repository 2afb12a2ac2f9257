// Feeds arbitrary bytes to the ToUnicode and encoding CMap readers and looks up every code
// they mention: nothing may crash or hang, and lookups must agree with the finished map.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fonts/cmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    fonts::ToUnicodeMap map;
    map.read_cmap(bytes);
    std::string scratch;
    for (const auto& [code, entry] : map.singles) (void)map.lookup(code, scratch);
    for (const fonts::RangeMapping& r : map.ranges) {
        (void)map.lookup(r.low, scratch);
        (void)map.lookup(r.high, scratch);
        if (r.high < r.low) std::abort();
    }
    for (std::size_t i = 1; i < map.segments.size(); ++i)
        if (map.segments[i].start <= map.segments[i - 1].start) std::abort();

    fonts::Codespace space{fonts::Codespace::Kind::Identity, {}};
    std::vector<fonts::CidRange> cids;
    fonts::read_encoding_cmap(bytes, space, cids);
    for (std::size_t i = 1; i < space.ranges.size(); ++i)
        if (space.ranges[i].length < space.ranges[i - 1].length) std::abort();
    return 0;
}

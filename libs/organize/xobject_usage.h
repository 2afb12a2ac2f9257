#pragma once
// Which names of each XObject dictionary the content of a set of pages
// actually invokes, so that extraction can drop the others. Conservative: a
// dictionary that something unscanned might use is kept whole, and past the
// work budget the scan stops and nothing may be dropped. Page content, the
// forms it draws, tiling patterns, soft-mask groups and annotation
// appearances are all scanned, since they can share one XObject dictionary.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cos/document.h"
#include "organize/object_ids.h"

namespace kv::organize {

inline constexpr std::uint64_t kXObjectScanBudget = 10'000;
// Forms (and patterns, soft masks) nested this deep keep their dictionary
// whole. Each form is scanned once per resources it is drawn with.
inline constexpr std::size_t kMaxXObjectScanDepth = 9;
inline constexpr std::size_t kMaxScannedFonts = 10'000;

// Where an XObject (or resources) dictionary lies: level 0, the object `id`
// itself; level 1, the direct /XObject of object `id`; level 2, the direct
// /XObject of the direct /Resources of object `id`.
struct XObjectDictKey {
    std::uint32_t level = 0;
    cos::ObjectId id;
    friend bool operator==(const XObjectDictKey&, const XObjectDictKey&) = default;
};

struct XObjectDictKeyHash {
    std::size_t operator()(const XObjectDictKey& key) const noexcept {
        return ObjectIdHash{}(key.id) * 31 + key.level;
    }
};

struct XObjectDictPairHash {
    std::size_t operator()(const std::pair<XObjectDictKey, XObjectDictKey>& pair) const noexcept {
        return XObjectDictKeyHash{}(pair.first) * 131 + XObjectDictKeyHash{}(pair.second);
    }
};

struct XObjectUsage {
    const cos::Document* document = nullptr;
    std::unordered_map<XObjectDictKey, std::unordered_set<std::string>, XObjectDictKeyHash> used;
    std::unordered_set<XObjectDictKey, XObjectDictKeyHash> keep_all;
    ObjectIdSet followed;
    ObjectIdSet seen_type3_fonts;
    // (content stream, resources) pairs already scanned: scanning one again
    // records the same names, so each is scanned once.
    std::unordered_set<std::pair<XObjectDictKey, XObjectDictKey>, XObjectDictPairHash> scanned;
    std::uint64_t budget = kXObjectScanBudget;
    bool stopped = false;
};

void scan_content_xobjects(XObjectUsage& usage, std::span<const std::uint8_t> content,
                           const cos::Dictionary& resources, XObjectDictKey key, std::size_t depth);
void scan_type3_fonts(XObjectUsage& usage, const cos::Dictionary& resources, XObjectDictKey key);
void keep_all_xobjects(XObjectUsage& usage, const cos::Dictionary& resources, XObjectDictKey key);
std::optional<std::pair<cos::Dictionary, XObjectDictKey>> find_xobject_dictionary(
    const cos::Document& document, const cos::Dictionary& resources, XObjectDictKey key);
void mark_reachable(XObjectUsage& usage, const cos::Object& value);

// Scans one page: its joined content with its resources, and the appearance
// streams of its annotations.
void scan_page_xobjects(XObjectUsage& usage, cos::ObjectId page);

// Drops the names nobody invokes from every scanned XObject dictionary not
// kept whole, storing the holders back. Does nothing once the scan stopped.
void prune_unused_xobjects(XObjectUsage& usage, cos::Document& document);

}  // namespace kv::organize

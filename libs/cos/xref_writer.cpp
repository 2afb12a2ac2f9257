#include "cos/xref_writer.h"

#include <fmt/format.h>

#include <bit>
#include <string_view>

#include "cos/writer.h"

namespace kv::cos {

namespace {

constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;
constexpr std::uint64_t kGoldenRatio = 0x9e3779b97f4a7c15ULL;
// Sampling keeps identifier cost flat on huge files: about 4096 spread bytes
// plus the tail, where an incremental update differs from its base.
constexpr std::size_t kIdSampleCount = 4096;
constexpr std::size_t kIdTailBytes = 64;

void append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

void append_entry_line(Bytes& out, const XrefTableEntry& entry) {
    fmt::format_to(std::back_inserter(out), "{:010} {:05} {} \n", entry.offset, entry.generation,
                   entry.in_use ? 'n' : 'f');
}

}  // namespace

void write_xref_table(const std::map<std::uint32_t, XrefTableEntry>& entries, XrefFreeHead head,
                      Bytes& out) {
    append(out, "xref\n");
    std::vector<std::pair<std::uint32_t, XrefTableEntry>> rows;
    rows.reserve(entries.size() + 1);
    if (head == XrefFreeHead::Include) rows.push_back({0, XrefTableEntry{0, 65535, false}});
    for (const auto& [number, entry] : entries) {
        // A caller-given object 0 would duplicate the free head.
        if (head == XrefFreeHead::Include && number == 0) continue;
        rows.emplace_back(number, entry);
    }
    if (rows.empty()) {
        append(out, "0 0\n");
        return;
    }
    std::size_t i = 0;
    while (i < rows.size()) {
        std::size_t j = i + 1;
        while (j < rows.size() &&
               static_cast<std::uint64_t>(rows[j - 1].first) + 1 == rows[j].first)
            ++j;
        fmt::format_to(std::back_inserter(out), "{} {}\n", rows[i].first, j - i);
        for (std::size_t k = i; k < j; ++k) append_entry_line(out, rows[k].second);
        i = j;
    }
}

void write_startxref(std::uint64_t offset, Bytes& out) {
    fmt::format_to(std::back_inserter(out), "\nstartxref\n{}\n%%EOF\n", offset);
}

std::array<std::uint8_t, 16> file_id_bytes(std::uint64_t seed,
                                           std::span<const std::uint8_t> bytes) {
    std::uint64_t h = seed ^ kFnvOffsetBasis;
    auto step = [&h](std::uint8_t b) { h = (h ^ b) * kFnvPrime; };
    const std::size_t n = bytes.size();
    const std::size_t stride = std::max<std::size_t>(n / kIdSampleCount, 1);
    for (std::size_t pos = 0; pos < n; pos += stride) step(bytes[pos]);
    const std::size_t tail = std::min(n, kIdTailBytes);
    for (std::size_t k = 0; k < tail; ++k) step(bytes[n - 1 - k]);

    const std::uint64_t second = std::rotl(kGoldenRatio * h, 29);
    std::array<std::uint8_t, 16> id{};
    for (int k = 0; k < 8; ++k) {
        id[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(h >> (56 - 8 * k));
        id[static_cast<std::size_t>(8 + k)] = static_cast<std::uint8_t>(second >> (56 - 8 * k));
    }
    return id;
}

void ensure_file_id(Dictionary& trailer, std::uint64_t seed, std::span<const std::uint8_t> bytes) {
    if (const Object* id = trailer.get("ID");
        id != nullptr && id->is_array() && id->as_array()->size() == 2) {
        return;
    }
    const auto raw = file_id_bytes(seed, bytes);
    const PdfString id_string(Bytes(raw.begin(), raw.end()), true);
    trailer.set("ID", Object::array({Object::string(id_string), Object::string(id_string)}));
}

namespace {

struct XrefRow {
    std::uint8_t type;
    std::uint64_t field2;
    std::uint64_t field3;
};

XrefRow row_of(const XrefEntry& entry) {
    if (const auto* f = entry.in_file()) return {1, f->offset, f->generation};
    if (const auto* c = entry.compressed()) return {2, c->stream, c->index};
    return {0, 0, entry.generation()};
}

// Smallest byte count that holds the value; 0 needs one byte.
int byte_width(std::uint64_t value) {
    int width = 1;
    while (width < 8 && (value >> (8 * width)) != 0) ++width;
    return width;
}

void put_big_endian(std::uint64_t value, int width, Bytes& row) {
    for (int k = width - 1; k >= 0; --k) row.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

}  // namespace

void write_xref_stream(std::uint64_t base_offset, Dictionary& trailer,
                       std::map<std::uint32_t, XrefEntry> entries, std::uint32_t stream_number,
                       Bytes& out) {
    const std::uint64_t stream_offset = base_offset + out.size();
    entries.insert_or_assign(stream_number, XrefEntry::in_file(stream_offset, 0));
    if (!trailer.contains_key("Prev") && !entries.contains(0))
        entries.insert_or_assign(0, XrefEntry::free(65535));

    std::vector<XrefRow> rows;
    rows.reserve(entries.size());
    int w2 = 1;
    int w3 = 1;
    for (const auto& [number, entry] : entries) {
        rows.push_back(row_of(entry));
        w2 = std::max(w2, byte_width(rows.back().field2));
        w3 = std::max(w3, byte_width(rows.back().field3));
    }
    const std::size_t row_width = 1 + static_cast<std::size_t>(w2 + w3);

    Array index;
    for (auto it = entries.begin(); it != entries.end();) {
        const std::uint32_t first = it->first;
        std::uint64_t count = 0;
        std::uint64_t expected = first;
        while (it != entries.end() && it->first == expected) {
            ++count;
            ++expected;
            ++it;
        }
        index.push_back(Object::integer(first));
        index.push_back(Object::integer(static_cast<std::int64_t>(count)));
    }

    // PNG Up predictor: each row is tagged 2 and holds its difference to the row above.
    Bytes data;
    data.reserve(rows.size() * (row_width + 1));
    Bytes previous(row_width, 0);
    Bytes current;
    current.reserve(row_width);
    for (const XrefRow& row : rows) {
        current.clear();
        current.push_back(row.type);
        put_big_endian(row.field2, w2, current);
        put_big_endian(row.field3, w3, current);
        data.push_back(2);
        for (std::size_t k = 0; k < row_width; ++k) {
            data.push_back(static_cast<std::uint8_t>(current[k] - previous[k]));
        }
        std::swap(previous, current);
    }

    Dictionary dict = trailer;
    dict.set("Type", Object::name("XRef"));
    dict.set("Size", Object::integer(static_cast<std::int64_t>(stream_number) + 1));
    dict.set("W", Object::array({Object::integer(1), Object::integer(w2), Object::integer(w3)}));
    dict.set("Index", Object::array(std::move(index)));
    Stream stream = Stream::new_flate(std::move(dict), data);
    Dictionary parms;
    parms.set("Predictor", Object::integer(12));
    parms.set("Columns", Object::integer(static_cast<std::int64_t>(row_width)));
    stream.dict.set("DecodeParms", Object::dictionary(std::move(parms)));

    write_indirect_object(stream_number, 0, Object::stream(std::move(stream)), out);
    fmt::format_to(std::back_inserter(out), "startxref\n{}\n%%EOF\n", stream_offset);
    trailer.set("Size", Object::integer(static_cast<std::int64_t>(stream_number) + 1));
}

}  // namespace kv::cos

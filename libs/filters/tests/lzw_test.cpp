#include <gtest/gtest.h>

#include <array>
#include <map>
#include <utility>

#include "filters/filters.h"
#include "filters/step.h"
#include "test_bytes.h"

namespace kv::filters {
namespace {

using test::Bytes;

struct Code {
    unsigned value;
    unsigned width;
};

// Packs codes most significant bit first, padding the last byte with zeros.
Bytes pack(std::span<const Code> codes) {
    Bytes out;
    std::uint32_t buffer = 0;
    unsigned bits = 0;
    for (const auto& c : codes) {
        buffer = (buffer << c.width) | c.value;
        bits += c.width;
        while (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(buffer >> bits));
        }
    }
    if (bits > 0) out.push_back(static_cast<std::uint8_t>(buffer << (8 - bits)));
    return out;
}

Bytes pack(std::initializer_list<Code> codes) {
    return pack(std::span(codes.begin(), codes.size()));
}

unsigned width_for(unsigned code) {
    return code < 512 ? 9 : code < 1024 ? 10 : code < 2048 ? 11 : 12;
}

struct EncodeOptions {
    EarlyChange early = EarlyChange::On;
    bool clear_when_full = true;
    bool end_code = true;
};

// A plain LZW encoder for round trips over long data, where the width
// changes and a full table matter.
Bytes lzw_encode(const Bytes& in, EncodeOptions options) {
    const unsigned early = options.early == EarlyChange::On ? 1 : 0;
    std::vector<Code> codes;
    std::map<std::pair<unsigned, std::uint8_t>, unsigned> dict;
    unsigned enc_next = 258;
    unsigned dec_next = 258;  // the decoder's table size lags one code behind
    bool first = true;
    unsigned width = 9;
    auto emit = [&](unsigned code) {
        codes.push_back({code, width});
        if (code == 256) {
            dec_next = 258;
            first = true;
            width = 9;
            return;
        }
        if (!first && dec_next < 4096) ++dec_next;
        first = false;
        width = width_for(dec_next + early);
    };
    emit(256);
    bool have_w = false;
    unsigned w = 0;
    for (std::uint8_t c : in) {
        if (!have_w) {
            w = c;
            have_w = true;
            continue;
        }
        auto it = dict.find({w, c});
        if (it != dict.end()) {
            w = it->second;
            continue;
        }
        emit(w);
        if (enc_next < 4096) dict[{w, c}] = enc_next++;
        if (enc_next == 4096 && options.clear_when_full) {
            emit(256);
            dict.clear();
            enc_next = 258;
        }
        w = c;
    }
    if (have_w) emit(w);
    if (options.end_code) emit(257);
    return pack(codes);
}

StepResult lzw(const Bytes& data, EarlyChange early = EarlyChange::On,
               std::size_t limit = kNoLimit) {
    return decode_lzw(data, limit, early);
}

TEST(Lzw, KnownEncoding) {
    const Bytes encoded = {0x80, 0x0B, 0x60, 0x50, 0x22, 0x0C, 0x0C, 0x85, 0x01};
    EXPECT_EQ(test::text(lzw(encoded).value()), "-----A---B");
    // Output of exactly the limit is allowed; one byte less is not.
    EXPECT_EQ(lzw(encoded, EarlyChange::On, 10).value().size(), 10u);
    auto over = lzw(encoded, EarlyChange::On, 9);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().kind, StepFailure::Kind::LimitExceeded);
    EXPECT_TRUE(over.error().partial.empty());
}

TEST(Lzw, CodeSequences) {
    struct Case {
        const char* name;
        Bytes input;
        std::string expected;
    };
    const Case kCases[] = {
        {"code about to be defined", pack({{65, 9}, {258, 9}}), "AAA"},
        {"no end code, trailing bits ignored", pack({{65, 9}, {66, 9}, {258, 9}}), "ABAB"},
        {"data after end code ignored", pack({{65, 9}, {257, 9}, {66, 9}}), "A"},
        {"clear resets the table", pack({{65, 9}, {66, 9}, {256, 9}, {67, 9}, {258, 9}}), "ABCCC"},
        {"empty", {}, ""},
    };
    for (const auto& c : kCases) {
        auto out = lzw(c.input);
        ASSERT_TRUE(out) << c.name << ": " << out.error().message;
        EXPECT_EQ(test::text(*out), c.expected) << c.name;
    }
}

TEST(Lzw, CorruptCodesKeepEarlierOutput) {
    struct Case {
        Bytes input;
        const char* message;
        std::string partial;
    };
    const Case kCases[] = {
        {pack({{300, 9}}), "code 300 before any table entry", ""},
        {pack({{65, 9}, {256, 9}, {258, 9}}), "code 258 before any table entry", "A"},
        {pack({{65, 9}, {66, 9}, {300, 9}}), "code 300 not in table (next 259)", "AB"},
    };
    for (const auto& c : kCases) {
        auto out = lzw(c.input);
        ASSERT_FALSE(out) << c.message;
        EXPECT_EQ(out.error().message, c.message);
        EXPECT_EQ(test::text(out.error().partial), c.partial) << c.message;
    }
}

TEST(Lzw, EarlyChangeMovesTheWidthSwitchByOneCode) {
    // After "A" and 253 codes of "B" the next free code is 511: early change
    // reads the next code with 10 bits, no early change still with 9.
    std::vector<Code> on = {{65, 9}};
    for (int i = 0; i < 253; ++i) on.push_back({66, 9});
    std::vector<Code> off = on;
    on.push_back({67, 10});
    on.push_back({257, 10});
    off.push_back({67, 9});
    off.push_back({257, 10});
    const std::string expected = "A" + std::string(253, 'B') + "C";

    EXPECT_EQ(test::text(lzw(pack(on), EarlyChange::On).value()), expected);
    EXPECT_EQ(test::text(lzw(pack(off), EarlyChange::Off).value()), expected);
    auto crossed = lzw(pack(on), EarlyChange::Off);
    EXPECT_TRUE(!crossed || test::text(*crossed) != expected);
}

TEST(Lzw, RoundTripsLongData) {
    // Repetitive text grows long table strings; noise fills the table fast.
    Bytes text;
    for (int i = 0; i < 4000; ++i) {
        const std::string line = "line " + std::to_string(i % 97) + " of the content stream\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    const Bytes noise = test::noise(60000);
    for (const Bytes* data : std::array<const Bytes*, 2>{&text, &noise}) {
        for (EarlyChange early : {EarlyChange::On, EarlyChange::Off}) {
            for (bool clear : {true, false}) {
                const Bytes encoded = lzw_encode(*data, {early, clear, true});
                auto out = lzw(encoded, early);
                ASSERT_TRUE(out) << out.error().message;
                EXPECT_EQ(*out, *data)
                    << "early " << (early == EarlyChange::On) << " clear " << clear;
            }
        }
    }
}

TEST(Lzw, ChainReadsEarlyChangeFromSpec) {
    const Bytes data = test::noise(3000);
    FilterSpec spec{FilterKind::LZW};
    spec.early_change = 0;
    const Bytes encoded = lzw_encode(data, {EarlyChange::Off, true, false});
    EXPECT_EQ(decode(std::span(&spec, 1), encoded, kNoLimit, DecodeMode::Strict).value(), data);
    spec.early_change = 7;  // any non-zero value means early change
    EXPECT_NE(decode(std::span(&spec, 1), encoded, kNoLimit, DecodeMode::Tolerant).value(), data);
}

}  // namespace
}  // namespace kv::filters

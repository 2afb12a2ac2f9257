// Parsing speed over the kind of objects a large object stream holds: page, font and
// annotation dictionaries, number arrays and strings, generated here so the benchmark needs
// no files.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <string>

#include "cos/object.h"
#include "cos/parser.h"

namespace {

using namespace kv;

// A typical object-stream body: kCount objects written back to back.
constexpr int kCount = 10000;

std::string object_text(int i) {
    switch (i % 4) {
        case 0:
            return fmt::format(
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents {} 0 R "
                "/Resources << /Font << /F1 5 0 R /F2 6 0 R >> /ProcSet [/PDF /Text] >> "
                "/Annots [{} 0 R {} 0 R] /Rotate 0 >>",
                i + 1, i + 2, i + 3);
        case 1:
            return fmt::format(
                "<< /Type /Annot /Subtype /Link /Rect [{}.5 100.25 300 -12.75] /Border [0 0 0] "
                "/A << /S /URI /URI (https://example.com/page\\(\\){}) >> /F 4 >>",
                i, i);
        case 2:
            return fmt::format(
                "[{} 0 R 1 0 R 2 0 R 3 0 R 500 600 700 800 -1.5 .25 true false null "
                "<48656C6C6F20576F726C64> /Name#20With#20Spaces]",
                i);
        default:
            return fmt::format(
                "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Liberation#20Sans /FirstChar "
                "32 "
                "/LastChar 126 /Widths [278 278 355 556 556 889 667 191 333 333 389 584 278 333 "
                "278 278] "
                "/FontDescriptor {} 0 R /Encoding /WinAnsiEncoding >>",
                i);
    }
}

const std::string& object_stream_body() {
    static const std::string body = [] {
        std::string s;
        for (int i = 0; i < kCount; ++i) s += object_text(i) + "\n";
        return s;
    }();
    return body;
}

const std::shared_ptr<const cos::Bytes>& indirect_file() {
    static const auto file = [] {
        std::string s = "%PDF-1.7\n";
        for (int i = 0; i < kCount; ++i) {
            s += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, object_text(i));
            if (i % 16 == 0)
                s += fmt::format(
                    "{} 0 obj\n<< /Length 16 >>\nstream\n0123456789abcdef\nendstream\nendobj\n",
                    i + kCount + 1);
        }
        return std::make_shared<const cos::Bytes>(s.begin(), s.end());
    }();
    return file;
}

void BM_ParseObjectStreamBody(benchmark::State& state) {
    const std::string& body = object_stream_body();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()),
                                              body.size());
    for (auto _ : state) {
        cos::Lexer lx(bytes);
        int parsed = 0;
        while (true) {
            lx.skip_whitespace();
            if (lx.at_end()) break;
            auto obj = cos::parse_object(lx, 0);
            if (!obj) state.SkipWithError("parse failed");
            benchmark::DoNotOptimize(obj);
            ++parsed;
        }
        if (parsed != kCount) state.SkipWithError("wrong object count");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(body.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kCount);
}
BENCHMARK(BM_ParseObjectStreamBody)->Unit(benchmark::kMillisecond);

void BM_ParseIndirectObjects(benchmark::State& state) {
    const auto& file = indirect_file();
    for (auto _ : state) {
        std::uint64_t pos = 9;
        int parsed = 0;
        while (true) {
            auto obj = cos::parse_indirect_object(file, pos, cos::no_length);
            if (!obj) break;
            ++parsed;
            // Continue after the following endobj.
            const auto* begin = file->data() + pos;
            const std::string_view rest(reinterpret_cast<const char*>(begin), file->size() - pos);
            const auto end = rest.find("endobj");
            if (end == std::string_view::npos) break;
            pos += end + 6;
            benchmark::DoNotOptimize(obj);
        }
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(file->size()));
}
BENCHMARK(BM_ParseIndirectObjects)->Unit(benchmark::kMillisecond);

}  // namespace

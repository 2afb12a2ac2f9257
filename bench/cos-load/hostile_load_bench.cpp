// Small crafted files that once made loading cost far more than their size:
// each should load (and list its pages) in well under a second, as qpdf and
// mutool do. The files are built in memory at start-up.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <string>

#include "cos/document.h"
#include "cos/page_tree.h"
#include "filters/filters.h"

namespace {

using namespace kv;

using SharedText = std::shared_ptr<const cos::Bytes>;

SharedText shared(const std::string& text) {
    return std::make_shared<const cos::Bytes>(text.begin(), text.end());
}

std::string flate(const std::string& raw) {
    const cos::Bytes packed = filters::encode_flate(cos::Bytes(raw.begin(), raw.end()));
    return std::string(packed.begin(), packed.end());
}

const std::string kObjects =
    "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
    "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
    "3 0 obj << /Type /Page /MediaBox [0 0 200 200] >> endobj\n";

// One cross-reference stream of 8,388,607 zero rows (about 24 KB).
SharedText zero_rows() {
    std::string text = kObjects;
    const std::size_t at = text.size();
    const std::string rows = flate(std::string(3 * 8'388'607, '\0'));
    text += fmt::format(
        "4 0 obj << /Type /XRef /Size 8388607 /W [1 1 1] /Root 1 0 R /Filter /FlateDecode "
        "/Length {} >> stream\n",
        rows.size());
    text += rows + fmt::format("\nendstream endobj\nstartxref\n{}\n%%EOF\n", at);
    return shared(text);
}

// 300 table sections whose /XRefStm all name one stream of a million rows.
SharedText shared_hybrid_stream() {
    std::string text = kObjects;
    const std::size_t offsets[] = {9, text.find("2 0 obj"), text.find("3 0 obj")};
    const std::string rows = flate(std::string(3 * 1'000'000, '\0'));
    const std::size_t stream_at = text.size();
    text += fmt::format(
        "4 0 obj << /Type /XRef /Size 1000000 /W [1 1 1] /Filter /FlateDecode /Length {} >> "
        "stream\n",
        rows.size());
    text += rows + "\nendstream endobj\n";
    std::size_t prev = 0;
    for (int section = 0; section < 300; ++section) {
        const std::size_t at = text.size();
        text += "xref\n0 4\n0000000000 65535 f \n";
        for (std::size_t offset : offsets) text += fmt::format("{:010} 00000 n \n", offset);
        text += fmt::format("trailer << /Size 5 /Root 1 0 R /XRefStm {}", stream_at);
        if (section > 0) text += fmt::format(" /Prev {}", prev);
        text += " >>\n";
        prev = at;
    }
    return shared(text + fmt::format("startxref\n{}\n%%EOF\n", prev));
}

// A repair over 60,000 unterminated strings after "trailer" keywords.
SharedText trailers() {
    std::string text = kObjects;
    for (int i = 0; i < 60'000; ++i) text += "trailer (\n";
    return shared(text + "trailer << /Root 1 0 R >>\n");
}

// A repair over 60,000 objects that are unterminated strings.
SharedText string_objects() {
    std::string text = "%PDF-1.7\n";
    for (int i = 0; i < 60'000; ++i) text += fmt::format("{} 0 obj (\n", 100 + i);
    return shared(text + kObjects.substr(9));
}

// 800 pages alternating between a 64 MiB object stream and a small one.
SharedText alternating_object_streams() {
    static constexpr int kPerStream = 400;
    const auto stream = [](int number, int first_page, std::size_t padding) {
        std::string header;
        std::string body;
        for (int i = 0; i < kPerStream; ++i) {
            header += fmt::format("{} {} ", first_page + 2 * i, body.size());
            body += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>\n";
        }
        const std::string packed = flate(header + body + std::string(padding, ' '));
        return fmt::format(
                   "{} 0 obj << /Type /ObjStm /N {} /First {} /Filter /FlateDecode /Length {} >> "
                   "stream\n",
                   number, kPerStream, header.size(), packed.size()) +
               packed + "\nendstream endobj\n";
    };
    std::string kids;
    for (int i = 0; i < 2 * kPerStream; ++i) kids += fmt::format("{} 0 R ", 100 + i);
    std::string text = "%PDF-1.7\n";
    const std::size_t catalog = text.size();
    text += "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    const std::size_t pages = text.size();
    text += fmt::format("2 0 obj << /Type /Pages /Kids [{}] /Count {} >> endobj\n", kids,
                        2 * kPerStream);
    const std::size_t big = text.size();
    text += stream(10, 100, 64u << 20);
    const std::size_t small = text.size();
    text += stream(11, 101, 0);
    // A cross-reference stream: type, 4-byte offset or stream, 2-byte index.
    const int size = 100 + 2 * kPerStream + 1;
    std::string rows;
    const auto row = [&](int type, std::uint32_t field2, std::uint16_t field3) {
        rows += static_cast<char>(type);
        for (int shift = 24; shift >= 0; shift -= 8) rows += static_cast<char>(field2 >> shift);
        rows += static_cast<char>(field3 >> 8);
        rows += static_cast<char>(field3);
    };
    const std::size_t xref_at = text.size();
    for (int n = 0; n < size; ++n) {
        if (n == 1)
            row(1, static_cast<std::uint32_t>(catalog), 0);
        else if (n == 2)
            row(1, static_cast<std::uint32_t>(pages), 0);
        else if (n == 10)
            row(1, static_cast<std::uint32_t>(big), 0);
        else if (n == 11)
            row(1, static_cast<std::uint32_t>(small), 0);
        else if (n == size - 1)
            row(1, static_cast<std::uint32_t>(xref_at), 0);
        else if (n >= 100)
            row(2, n % 2 == 0 ? 10 : 11, static_cast<std::uint16_t>((n - 100) / 2));
        else
            row(0, 0, 0);
    }
    const std::string packed = flate(rows);
    text += fmt::format(
        "{} 0 obj << /Type /XRef /Size {} /W [1 4 2] /Root 1 0 R /Filter /FlateDecode /Length {} "
        ">> stream\n",
        size - 1, size, packed.size());
    text += packed + fmt::format("\nendstream endobj\nstartxref\n{}\n%%EOF\n", xref_at);
    return shared(text);
}

void load_and_walk(benchmark::State& state, const SharedText& bytes) {
    for (auto _ : state) {
        auto doc = cos::Document::load(bytes, std::nullopt, cos::kMaxDecodeLimit);
        if (!doc) {
            state.SkipWithError("the file did not load");
            return;
        }
        benchmark::DoNotOptimize(cos::walk_page_tree(*doc).size());
    }
}

void ZeroRowCrossReferenceStream(benchmark::State& state) {
    static const SharedText bytes = zero_rows();
    load_and_walk(state, bytes);
}
void SharedHybridStream(benchmark::State& state) {
    static const SharedText bytes = shared_hybrid_stream();
    load_and_walk(state, bytes);
}
void RepairOverUnterminatedTrailers(benchmark::State& state) {
    static const SharedText bytes = trailers();
    load_and_walk(state, bytes);
}
void RepairOverUnterminatedObjects(benchmark::State& state) {
    static const SharedText bytes = string_objects();
    load_and_walk(state, bytes);
}
void AlternatingObjectStreams(benchmark::State& state) {
    static const SharedText bytes = alternating_object_streams();
    load_and_walk(state, bytes);
}

BENCHMARK(ZeroRowCrossReferenceStream)->Unit(benchmark::kMillisecond);
BENCHMARK(SharedHybridStream)->Unit(benchmark::kMillisecond);
BENCHMARK(RepairOverUnterminatedTrailers)->Unit(benchmark::kMillisecond);
BENCHMARK(RepairOverUnterminatedObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(AlternatingObjectStreams)->Unit(benchmark::kMillisecond);

}  // namespace

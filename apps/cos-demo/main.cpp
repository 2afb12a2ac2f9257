// cos-demo IN.pdf [OUT.pdf]
//
// Loads a PDF file (repairing it when it is damaged), lists its warnings and each object
// with its number, generation, kind and /Type, then the count; with OUT, writes the
// document back as a full rewrite.

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "cos/document.h"
#include "cos/object.h"
#include "cos/parser.h"
#include "cos/save_options.h"

namespace {

using kv::cos::Bytes;

// Largest file the demo reads whole into memory.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{4} << 30;

// A name as PDF syntax would show it, with bytes outside printable ASCII escaped.
std::string show_name(std::string_view name) {
    std::string out = "/";
    for (unsigned char c : name) {
        if (c > 0x20 && c < 0x7F && c != '#' && !kv::cos::is_delimiter(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out += fmt::format("#{:02X}", c);
        }
    }
    return out;
}

std::optional<std::shared_ptr<const Bytes>> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::uintmax_t>(in.tellg());
    if (size > kMaxFileSize) return std::nullopt;
    in.seekg(0, std::ios::beg);
    Bytes data(static_cast<std::size_t>(size));
    if (size > 0 &&
        !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
        return std::nullopt;
    }
    return std::make_shared<const Bytes>(std::move(data));
}

// Writes `bytes` to `path` through a temporary sibling, so a failed write never leaves
// a half-written file where the output should be.
bool write_atomically(const std::string& path, const Bytes& bytes) {
    const std::string temp = path + ".tmp-cos-demo";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: cos-demo IN.pdf [OUT.pdf]\n");
        return 2;
    }
    auto file = read_file(argv[1]);
    if (!file) {
        std::fprintf(stderr, "cos-demo: cannot read %s\n", argv[1]);
        return 1;
    }

    auto document = kv::cos::Document::load(*file, std::nullopt, kv::cos::kMaxDecodeLimit);
    if (!document) {
        std::fprintf(stderr, "cos-demo: %s: %s\n", argv[1], document.error().message().c_str());
        return 1;
    }
    std::printf("PDF %s, %zu bytes\n", document->version().c_str(), (*file)->size());
    for (const auto& warning : document->warnings()) std::printf("warning: %s\n", warning.c_str());

    std::size_t count = 0;
    for (const std::uint32_t number : document->object_numbers()) {
        const auto object = document->get_object(number);
        if (!object || object->is_null()) continue;
        ++count;
        std::string line = fmt::format("{} {} {}", number, document->generation_of(number),
                                       kv::cos::kind_name(object->kind()));
        if (const auto* dict = object->dict_of()) {
            if (auto type = dict->get_name("Type")) {
                line += ' ';
                line += show_name(*type);
            }
        }
        std::puts(line.c_str());
    }
    std::printf("%zu objects\n", count);

    if (argc == 3) {
        auto rewritten = document->write_full(kv::cos::SaveOptions{});
        if (!rewritten) {
            std::fprintf(stderr, "cos-demo: cannot rewrite %s: %s\n", argv[1],
                         rewritten.error().message().c_str());
            return 1;
        }
        if (!write_atomically(argv[2], *rewritten)) {
            std::fprintf(stderr, "cos-demo: cannot write %s\n", argv[2]);
            return 1;
        }
        std::printf("rewrote the document into %s (%zu bytes)\n", argv[2], rewritten->size());
    }
    return 0;
}

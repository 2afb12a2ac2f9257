// cos-demo IN.pdf [OUT.pdf]
//
// Scans a PDF file for indirect objects with the object parser and lists each one with its
// number, generation, kind and /Type, then the count. Objects are found by their headers
// anywhere in the file, so damaged cross-reference tables do not matter here.

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "cos/object.h"
#include "cos/parser.h"

namespace {

using kv::cos::Bytes;

// Largest file the demo reads whole into memory.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{4} << 30;

bool is_digit(std::uint8_t b) { return b >= '0' && b <= '9'; }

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

// Start of the "N G" header in front of the "obj" keyword at `kw`, if there is one.
std::optional<std::size_t> header_start(const Bytes& data, std::size_t kw) {
  std::size_t i = kw;
  auto skip_space = [&] {
    const std::size_t before = i;
    while (i > 0 && kv::cos::is_whitespace(data[i - 1])) --i;
    return i < before;
  };
  auto skip_digits = [&] {
    const std::size_t before = i;
    while (i > 0 && is_digit(data[i - 1])) --i;
    return i < before;
  };
  if (!skip_space() || !skip_digits() || !skip_space() || !skip_digits()) return std::nullopt;
  if (i > 0 && kv::cos::is_regular(data[i - 1])) return std::nullopt;
  return i;
}

std::optional<std::shared_ptr<const Bytes>> read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const auto size = static_cast<std::uintmax_t>(in.tellg());
  if (size > kMaxFileSize) return std::nullopt;
  in.seekg(0, std::ios::beg);
  Bytes data(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
    return std::nullopt;
  }
  return std::make_shared<const Bytes>(std::move(data));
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
  const Bytes& data = **file;

  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos + 3 <= data.size()) {
    const auto hit = std::search(data.begin() + static_cast<std::ptrdiff_t>(pos), data.end(), "obj", "obj" + 3);
    if (hit == data.end()) break;
    const auto kw = static_cast<std::size_t>(hit - data.begin());
    pos = kw + 3;
    if (pos < data.size() && kv::cos::is_regular(data[pos])) continue;
    auto start = header_start(data, kw);
    if (!start) continue;
    auto obj = kv::cos::parse_indirect_object(*file, *start, kv::cos::no_length);
    if (!obj) continue;
    ++count;
    std::string line = fmt::format("{} {} {}", obj->number, obj->generation, kv::cos::kind_name(obj->object.kind()));
    if (const auto* dict = obj->object.dict_of()) {
      if (auto type = dict->get_name("Type")) line += " " + show_name(*type);
    }
    std::puts(line.c_str());
    // Stream bodies are not searched for headers: binary data can look like anything.
    if (const auto* stream = obj->object.as_stream()) pos = std::max<std::size_t>(pos, stream->bytes.end);
  }
  std::printf("%zu indirect objects\n", count);

  if (argc == 3) {
    std::printf("writing %s is not available yet; nothing was written\n", argv[2]);
  }
  return 0;
}

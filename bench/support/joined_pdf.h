#pragma once

// The large input the throughput benchmarks measure: public test-suite PDFs joined
// into one file by qpdf, made once per run (or kept from an earlier run).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::bench {

// A path or other word for a shell command line, in single quotes.
inline std::string shell_quote(std::string_view text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct JoinedPdf {
    std::string_view file_name;  // in the temporary folder
    std::size_t max_files = 0;
    bool largest_first = false;   // the largest files, else the first by path
    bool reuse_existing = false;  // keep a file an earlier run left behind
};

// Joins the test-suite PDFs as `spec` says; empty when there are none or qpdf wrote nothing.
inline std::filesystem::path join_testdata_pdfs(const JoinedPdf& spec) {
    namespace fs = std::filesystem;
    const fs::path out = fs::temp_directory_path() / spec.file_name;
    if (spec.reuse_existing && fs::exists(out)) return out;
    std::vector<std::pair<std::uintmax_t, fs::path>> files;
    const fs::path root(KV_TESTDATA_DIR);
    if (fs::exists(root)) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.path().extension() == ".pdf") {
                files.emplace_back(spec.largest_first ? entry.file_size() : 0, entry.path());
            }
        }
    }
    if (spec.largest_first) {
        std::sort(files.rbegin(), files.rend());
    } else {
        std::sort(files.begin(), files.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    if (files.size() > spec.max_files) files.resize(spec.max_files);
    if (files.empty()) return {};
    // The file list goes through an argument file: thousands of paths do not fit a command line.
    fs::path args = out;
    args.replace_extension(".args");
    {
        std::ofstream a(args);
        a << "--empty\n--warning-exit-0\n--pages\n";
        for (const auto& [size, file] : files) a << file.string() << "\n";
        a << "--\n" << out.string() << "\n";
    }
    std::error_code ignored;
    fs::remove(out, ignored);
    const std::string command = "qpdf @" + shell_quote(args.string()) + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0 && !fs::exists(out)) return {};
    return out;
}

// The whole file; empty when it cannot be read.
inline std::shared_ptr<const std::vector<std::uint8_t>> read_whole_file(
    const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
}

}  // namespace kv::bench

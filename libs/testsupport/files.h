#pragma once

// Files and folders for tests: a clean folder of the test's own and whole-file reads.
// Header-only, so that test suites of libraries below the object layer can use it too.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kv::testsupport {

// An empty folder under the temporary folder, named `name` and the process id (tests of one
// suite run as separate processes, possibly at once).
inline std::filesystem::path fresh_temp_dir(const std::string& name) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The whole file as text; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The whole file as shared bytes, the form documents are opened from; empty when it cannot be read.
inline std::shared_ptr<const std::vector<std::uint8_t>> read_file_bytes(
    const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
}

}  // namespace kv::testsupport

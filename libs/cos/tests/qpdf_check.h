#pragma once
// Runs `qpdf --check` over bytes we wrote. Test-only helper.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cos/object.h"
#include "testsupport/commands.h"

namespace kv::qpdf_tool {

inline bool have_qpdf() {
    return std::system("qpdf --version >/dev/null 2>&1") == 0;
}

inline std::filesystem::path write_temp_pdf(const cos::Bytes& bytes, const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kv_writer_tests_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The command's output followed by a line "[exit N]".
inline std::string run_command(const std::string& command) {
    const testsupport::CommandResult result = testsupport::run_command(command);
    return result.output + "\n[exit " + std::to_string(result.exit_status) + "]";
}

// qpdf's report; it ends with "[exit 0]" when the file is accepted without warnings.
inline std::string qpdf_check(const cos::Bytes& bytes, const std::string& password = "") {
    const auto path = write_temp_pdf(bytes, "check.pdf");
    std::string command = "qpdf --check ";
    if (!password.empty()) command += "--password=" + password + " ";
    return run_command(command + "'" + path.string() + "' 2>&1");
}

inline bool qpdf_accepts(const std::string& report) {
    return report.size() >= 8 && report.compare(report.size() - 8, 8, "[exit 0]") == 0;
}

}  // namespace kv::qpdf_tool

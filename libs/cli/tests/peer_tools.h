#pragma once
// What the Debian PDF tools see in a file the program wrote.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "program_runner.h"

namespace cli::test {

// Standard output of a shell command; empty when it could not start.
inline std::string capture(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// qpdf --check passes without warnings.
inline bool qpdf_clean(const std::string& path) {
    return std::system(("qpdf --check " + shell_quote(path) + " >/dev/null 2>&1").c_str()) == 0;
}

inline int page_count(const std::string& path) {
    const std::string out = capture("qpdf --show-npages " + shell_quote(path));
    return out.empty() ? -1 : std::stoi(out);
}

// The text of every page, white space trimmed, in page order.
inline std::vector<std::string> page_texts(const std::string& path) {
    std::vector<std::string> texts;
    const int n = page_count(path);
    for (int page = 1; page <= n; ++page) {
        std::string text = capture("pdftotext -f " + std::to_string(page) + " -l " +
                                   std::to_string(page) + " " + shell_quote(path) + " -");
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        std::size_t start = 0;
        while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
            ++start;
        texts.push_back(text.substr(start));
    }
    return texts;
}

// The rotation pdfinfo reports for each page.
inline std::vector<int> page_rotations(const std::string& path) {
    std::vector<int> rotations;
    const int n = page_count(path);
    const std::string out =
        capture("pdfinfo -f 1 -l " + std::to_string(n) + " " + shell_quote(path));
    std::size_t pos = 0;
    while ((pos = out.find(" rot:", pos)) != std::string::npos) {
        pos += 5;
        rotations.push_back(std::stoi(out.substr(pos)));
    }
    return rotations;
}

// Runs the program as an unprivileged user when the tests run as root, so
// that folder permissions apply to it.
inline ProgramRun run_program_unprivileged(const std::vector<std::string>& args) {
    if (::geteuid() != 0) return run_program(args);
    std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                    KV_MIRVEL_CLI};
    all.insert(all.end(), args.begin(), args.end());
    return run_program_as("/usr/bin/setpriv", all);
}

}  // namespace cli::test

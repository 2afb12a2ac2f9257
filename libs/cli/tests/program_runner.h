#pragma once
// Runs the built program with arguments and collects what it printed.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/pdf_builder.h"

extern char** environ;
namespace cli::test {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string shell_quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out.push_back(c);
        }
    }
    return out + "'";
}

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A scratch folder per test, removed afterwards.
class Scratch {
  public:
    Scratch() {
        char pattern[] = "/tmp/kv-cli-XXXXXX";
        dir_ = ::mkdtemp(pattern);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

inline ProgramRun run_program_as(const std::string& program, const std::vector<std::string>& args) {
    static int counter = 0;
    const std::string base =
        "/tmp/kv-cli-run-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    std::string command = shell_quote(program);
    for (const auto& a : args) command += " " + shell_quote(a);
    command += " >" + base + ".out 2>" + base + ".err </dev/null";
    const int raw = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read_text(base + ".out");
    run.err = read_text(base + ".err");
    std::filesystem::remove(base + ".out");
    std::filesystem::remove(base + ".err");
    return run;
}

inline ProgramRun run_program(const std::vector<std::string>& args) {
    return run_program_as(KV_MIRVEL_CLI, args);
}

// A document whose pages show the given texts in Helvetica.
inline std::string text_pdf(const std::vector<std::string>& page_texts) {
    std::string layout = "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n";
    std::string kids;
    const std::size_t n = page_texts.size();
    for (std::size_t i = 0; i < n; ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
    layout +=
        "2 0 obj << /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >> endobj\n";
    layout += "3 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n";
    for (std::size_t i = 0; i < n; ++i) {
        const auto page = 4 + 2 * i;
        layout += std::to_string(page) +
                  " 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font "
                  "<< /F1 3 0 R >> >> /Contents " +
                  std::to_string(page + 1) + " 0 R >> endobj\n";
        layout += std::to_string(page + 1) +
                  " 0 obj << /Length {{length}} >> stream\nBT /F1 24 Tf 72 700 Td (" +
                  page_texts[i] + ") Tj ET\nendstream endobj\n";
    }
    layout += "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}";
    return kv::testsupport::build_pdf(layout).text;
}

// Runs a Debian tool for a fixture; false when it is missing or failed.
inline bool run_tool(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace cli::test

#include <fcntl.h>
#include <spawn.h>

namespace cli::test {

// Runs the program with a standard output whose reader is already gone;
// gives the exit status and what went to standard error.
inline ProgramRun run_with_closed_stdout(const std::vector<std::string>& args) {
    ProgramRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    ::close(fds[0]);
    const std::string err_path = "/tmp/kv-cli-closed-" + std::to_string(::getpid()) + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all = {KV_MIRVEL_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (auto& a : all) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) return run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = read_text(err_path);
    std::filesystem::remove(err_path);
    return run;
}

}  // namespace cli::test

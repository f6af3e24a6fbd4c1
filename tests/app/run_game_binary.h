#pragma once
// Runs the real game binary with arguments, the way a user or CI would, and keeps what it printed.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace hv::test {

struct RunResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error: the log, and a sanitizer's report in a sanitizer build
};

// A sanitizer's report in the child's log; the child's exit code alone may look like an expected one.
inline bool HasSanitizerReport(const std::string& log) {
    return log.find("ERROR: AddressSanitizer") != std::string::npos ||
           log.find("ERROR: LeakSanitizer") != std::string::npos ||
           log.find("runtime error:") != std::string::npos;
}

// The last `lines` lines of a log.
inline std::string LogTail(const std::string& log, int lines) {
    std::size_t from = log.size();
    if (from > 0 && log[from - 1] == '\n') --from;  // the final line break ends the last line
    for (int n = 0; n < lines; ++n) {
        if (from == 0) return log;
        const std::size_t nl = log.rfind('\n', from - 1);
        if (nl == std::string::npos) return log;
        from = nl;
    }
    return log.substr(from + 1);
}

inline RunResult RunGame(const std::string& args) {
    RunResult result;
    const TempDir scratch("run");
    const std::filesystem::path errPath = scratch / "stderr.log";
    const std::string command = std::string(HAULVANE_BINARY) + " " + args + " 2>" + errPath.string();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe != nullptr) {
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) result.out += buffer.data();
        const int status = pclose(pipe);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    {
        std::ifstream err(errPath, std::ios::binary);
        std::ostringstream text;
        text << err.rdbuf();
        result.err = text.str();
    }
    // Shown with the test's output, so a failing run says why instead of only "exit code 1".
    if (HasSanitizerReport(result.err))
        ADD_FAILURE() << "haulvane " << args << " reported a fault:\n" << result.err;
    else if (result.exitCode != 0)
        std::fprintf(stderr, "--- haulvane %s exited with %d; the end of its log:\n%s\n", args.c_str(),
                     result.exitCode, LogTail(result.err, 60).c_str());
    return result;
}

}  // namespace hv::test

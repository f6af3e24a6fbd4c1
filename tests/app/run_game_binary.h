#pragma once
// Runs the real game binary with arguments, the way a user or CI would, and keeps what it printed.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace hv::test {

struct RunResult {
    int exitCode = -1;
    std::string out;  // standard output; the log on standard error is dropped
};

inline RunResult RunGame(const std::string& args) {
    const std::string command = std::string(HAULVANE_BINARY) + " " + args + " 2>/dev/null";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) result.out += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace hv::test

#include "engine/platform/desktop_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace hv {
namespace {

// Starts the opener with the address as one argument (no shell sees it) and reaps it on a thread of its
// own, so neither a slow browser start nor a missing handler can hold the frame.
bool SpawnOpener(const std::vector<std::string>& command, const std::string& url) {
    if (command.empty() || command.front().empty()) return false;
    std::vector<std::string> arguments = command;
    arguments.push_back(url);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, arguments.front().c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

// '&', '=', '?' and '#' stay: store and web queries need them, and no shell reads the address. These
// would mean something to a shell or a terminal if the address ever reached one, and no link of ours
// has them.
bool IsRefusedCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) return true;  // spaces, control characters, anything not plain ASCII
    constexpr std::string_view kRefused = "\"'`\\$;|<>(){}^";
    return kRefused.find(c) != std::string_view::npos;
}

}  // namespace

bool DesktopUrlOpener::IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    constexpr std::array<std::string_view, 4> kSchemes = {"https://", "market://", "amzn://",
                                                          "samsungapps://"};
    std::string_view rest;
    for (const std::string_view scheme : kSchemes)
        if (url.starts_with(scheme)) rest = url.substr(scheme.size());
    if (rest.empty() || rest.front() == '/') return false;  // no scheme we open, or no host or page
    for (const char c : url)
        if (IsRefusedCharacter(c)) return false;
    return true;
}

bool DesktopUrlOpener::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        // An over-long address is not written out whole: it may be most of a message.
        const std::string_view shown = url.substr(0, 120);
        log::Warn(
            "Not opening \"{}{}\": only https and store addresses without spaces, quotes or shell "
            "characters, at most {} characters, are opened",
            shown, shown.size() < url.size() ? "..." : "", kMaxUrlLength);
        return false;
    }
    if (!launchAllowed_) {
        log::Info("Would open {} (no browser is started in this run)", url);
        return false;
    }
    log::Info("Opening {}", url);
    const std::string address(url);
    const bool started = Launch ? Launch(address) : SpawnOpener(command_, address);
    if (!started)
        log::Warn("Could not start the opener \"{}\" for {}", command_.empty() ? "" : command_.front(), url);
    return started;
}

}  // namespace hv

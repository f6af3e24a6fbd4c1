#include "engine/platform/desktop_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace hv {
namespace {

// Starts xdg-open and reaps it on a thread of its own, so neither a slow browser start nor a missing
// handler can hold the frame.
bool SpawnXdgOpen(const std::string& url) {
    pid_t pid = 0;
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

bool DesktopUrlOpener::IsOpenableUrl(std::string_view url) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    const bool store =
        url.starts_with("market://") || url.starts_with("amzn://") || url.starts_with("samsungapps://");
    if (!web && !store) return false;
    for (const char c : url)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == '`') return false;
    return true;
}

bool DesktopUrlOpener::OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        log::Warn("Not opening \"{}\": not a web or store address", url);
        return false;
    }
    if (!launchAllowed_) {
        log::Info("Would open {} (no browser is started in this run)", url);
        return false;
    }
    log::Info("Opening {}", url);
    const std::string address(url);
    const bool started = Launch ? Launch(address) : SpawnXdgOpen(address);
    if (!started) log::Warn("Could not start xdg-open for {}", url);
    return started;
}

}  // namespace hv

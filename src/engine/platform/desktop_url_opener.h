#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/url_opener.h"

namespace hv {

// The desktop's opener: logs every address and, only when allowed, starts the opener command with the
// address as its last argument, without a shell and without waiting for it. The command is `xdg-open`
// unless the device settings name another (a test names a recording stub); launching is allowed from a
// real window, or in any run whose settings name the command on purpose.
class DesktopUrlOpener : public UrlOpener {
public:
    // Longer addresses are refused: no store or web page the game opens needs more, and a huge one is
    // more likely a crafted message than a link.
    static constexpr std::size_t kMaxUrlLength = 2048;

    explicit DesktopUrlOpener(bool launchAllowed, std::vector<std::string> command = {"xdg-open"})
        : launchAllowed_(launchAllowed), command_(std::move(command)) {}

    bool OpenUrl(std::string_view url) override;
    bool IsAllowedUrl(std::string_view url) const override { return IsOpenableUrl(url); }

    // Only https addresses with a host and the stores' deep links (market://, amzn://, samsungapps://)
    // made of printable ASCII with no quote, space, backslash or shell metacharacter are handed on.
    static bool IsOpenableUrl(std::string_view url);
    // Replaces the launch (tests); gets the address and says whether it started.
    std::function<bool(const std::string&)> Launch;

    const std::vector<std::string>& Command() const { return command_; }

private:
    bool launchAllowed_;
    std::vector<std::string> command_;
};

}  // namespace hv

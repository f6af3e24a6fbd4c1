#pragma once

#include <functional>
#include <string>

#include "engine/platform/url_opener.h"

namespace hv {

// The desktop's opener: logs every address and, only when allowed (a real window, not a headless or
// offscreen run, not CI), starts `xdg-open` without waiting for it.
class DesktopUrlOpener : public UrlOpener {
public:
    explicit DesktopUrlOpener(bool launchAllowed) : launchAllowed_(launchAllowed) {}

    bool OpenUrl(std::string_view url) override;

    // Only http(s) addresses and store deep links without spaces or quotes are handed on.
    static bool IsOpenableUrl(std::string_view url);
    // Replaces the launch (tests); gets the address and says whether it started.
    std::function<bool(const std::string&)> Launch;

private:
    bool launchAllowed_;
};

}  // namespace hv

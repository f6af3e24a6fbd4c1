#pragma once

#include <string_view>

#include "engine/core/static_instance.h"

namespace hv {

// Opens a web or store address with the system's handler.
class UrlOpener : public StaticInstance<UrlOpener> {
public:
    virtual ~UrlOpener() = default;
    // Hands the address to the system and returns at once; false when nothing was opened (refused or
    // not allowed here), so the caller can say where to find the page instead.
    virtual bool OpenUrl(std::string_view url) = 0;
    // Whether the address is one this opener would hand on at all (its allow-list), so a caller can
    // refuse a link before acting on it (the push message that quits the game to open one).
    virtual bool IsAllowedUrl(std::string_view /*url*/) const { return true; }
};

}  // namespace hv

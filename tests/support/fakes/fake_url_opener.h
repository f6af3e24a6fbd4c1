#pragma once
// The platform's URL opener: the addresses the game asked to open, and whether a browser "started".

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/url_opener.h"

namespace hv::test {

class FakeUrlOpener : public UrlOpener {
public:
    bool OpenUrl(std::string_view url) override {
        opened.emplace_back(url);
        return works;
    }

    std::vector<std::string> opened;
    bool works = true;  // false: as in a headless run, no browser starts
};

}  // namespace hv::test

#pragma once

#include <string>
#include <string_view>

namespace hv::debug_console {

// The secret way in: each release of the primary pointer adds a digit by the quarter of the screen it
// was released in (x between a half and three quarters of the width, y measured from the bottom between
// a half and three quarters of the height), and the newest 16 digits opening the console.
class TapCode {
public:
    static constexpr std::string_view kUnlockSequence = "4411331144113311";

    // Returns true when this release completes the sequence (the digits typed are then forgotten).
    bool Release(float x, float yFromBottom, float width, float height);
    const std::string& typed() const { return typed_; }
    void Reset() { typed_.clear(); }

private:
    std::string typed_;
};

}  // namespace hv::debug_console

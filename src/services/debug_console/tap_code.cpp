/*
 * Turns each release into one of four digits and compares the newest ones with the unlock
 * sequence, so a wrong tap is pushed out by later ones.
 */
#include "services/debug_console/tap_code.h"

namespace hv::debug_console {

bool TapCode::Release(float x, float yFromBottom, float width, float height) {
    const bool a = x > width * 0.5f && x < width * 0.75f;
    const bool b = yFromBottom > height * 0.5f && yFromBottom < height * 0.75f;
    typed_ += a ? (b ? '3' : '1') : (b ? '4' : '2');
    while (typed_.size() > kUnlockSequence.size()) typed_.erase(typed_.begin());
    if (typed_ != kUnlockSequence) return false;
    typed_.clear();
    return true;
}

}  // namespace hv::debug_console

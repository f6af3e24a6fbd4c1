/*
 * Hands out a different index per call, even across threads.
 */
#include "engine/render/enabled_registry.h"

#include <atomic>

namespace hv {

std::size_t NextEnabledKind() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace hv

#pragma once
// The loaders log every problem they find; at fuzzing speed that is only noise.

#include "engine/core/log.h"

namespace hv::fuzz {

inline void QuietLog() {
    static const bool once = [] {
        log::Init(spdlog::level::off);
        return true;
    }();
    (void)once;
}

}  // namespace hv::fuzz

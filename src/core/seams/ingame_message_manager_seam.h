/*
 * Abstract call that shows a notice. Text and icon are views, so an implementer that keeps them
 * past the call must copy them.
 */
#pragma once

#include <string_view>

#include "engine/core/static_instance.h"

namespace hv::core {

// Centred in-game notices.
class IngameMessageManagerSeam : public WorldInstance<IngameMessageManagerSeam> {
public:
    virtual ~IngameMessageManagerSeam() = default;
    virtual void ShowIngameMessage(std::string_view text, float visibleSeconds, float fadeSeconds,
                                   bool forced, std::string_view icon) = 0;
};

}  // namespace hv::core

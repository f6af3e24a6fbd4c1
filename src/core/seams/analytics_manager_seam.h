/*
 * Abstract logging of three-part events. The arguments are views, so an implementer that queues
 * them must copy the text.
 */
#pragma once

#include <string_view>

#include "engine/core/static_instance.h"

namespace hv::core {

class AnalyticsManagerSeam : public WorldInstance<AnalyticsManagerSeam> {
public:
    virtual ~AnalyticsManagerSeam() = default;
    virtual void LogEvent(std::string_view category, std::string_view label, std::string_view value) = 0;
};

}  // namespace hv::core

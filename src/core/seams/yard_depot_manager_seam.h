/*
 * Abstract yard reset in an interface of its own, without arguments or result.
 */
#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

class YardDepotManagerSeam : public WorldInstance<YardDepotManagerSeam> {
public:
    virtual ~YardDepotManagerSeam() = default;
    virtual void ResetYard() = 0;
};

}  // namespace hv::core

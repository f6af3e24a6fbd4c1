/*
 * Both calls return nothing, so a caller cannot learn the resulting cash or fuel from them.
 */
#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

// Cash and fuel.
class CurrencyManagerSeam : public WorldInstance<CurrencyManagerSeam> {
public:
    virtual ~CurrencyManagerSeam() = default;
    virtual void AddCurrency(int amount) = 0;
    virtual void SetMinFuel() = 0;
};

}  // namespace hv::core

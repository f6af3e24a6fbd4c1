#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

// The cash balance as the unlock button reads and spends it.
class CurrencyManagerScreensSeam : public WorldInstance<CurrencyManagerScreensSeam> {
public:
    virtual ~CurrencyManagerScreensSeam() = default;
    virtual int Currency() const = 0;
    virtual void RemoveCurrency(int amount) = 0;
};

}  // namespace hv::core

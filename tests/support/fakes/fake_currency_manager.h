#pragma once
// Cash and fuel: the cash the game added ("add 500") and the fuel top-ups ("min fuel").

#include <string>

#include "core/seams/currency_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeCurrencyManager : public core::CurrencyManagerSeam, public CallLog {
public:
    using CallLog::CallLog;

    void AddCurrency(int amount) override {
        added += amount;
        Note("add " + std::to_string(amount));
    }
    void SetMinFuel() override { Note("min fuel"); }

    int added = 0;  // the sum of every amount added
};

}  // namespace hv::test

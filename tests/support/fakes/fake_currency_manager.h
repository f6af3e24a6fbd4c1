#pragma once
// Cash and fuel: the cash the game added ("add 500") or spent ("pay 5000") and the fuel top-ups
// ("min fuel"); the balance the unlock button reads is set by the test.

#include <string>

#include "core/seams/currency_manager_screens_seam.h"
#include "core/seams/currency_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeCurrencyManager : public core::CurrencyManagerSeam,
                            public core::CurrencyManagerScreensSeam,
                            public CallLog {
public:
    using CallLog::CallLog;

    void AddCurrency(int amount) override {
        added += amount;
        Note("add " + std::to_string(amount));
    }
    void SetMinFuel() override { Note("min fuel"); }
    int Currency() const override { return balance; }
    void RemoveCurrency(int amount) override { Note("pay " + std::to_string(amount)); }

    int added = 0;  // the sum of every amount added
    int balance = 0;
};

}  // namespace hv::test

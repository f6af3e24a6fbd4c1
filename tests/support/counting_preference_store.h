#pragma once

#include <string>

#include "engine/prefs/memory_preference_store.h"

namespace hv::test {

// The in-memory store, counting flushes so tests can tell which writes were flushed.
class CountingPreferenceStore : public MemoryPreferenceStore {
public:
    bool Save() override {
        ++saves;
        return true;
    }
    std::string SaveProblem() const override { return saveProblem; }
    int saves = 0;
    std::string saveProblem;  // what a store that cannot write would report
};

}  // namespace hv::test

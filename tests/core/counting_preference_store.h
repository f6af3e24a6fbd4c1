#pragma once

#include "engine/prefs/memory_preference_store.h"

namespace hv::test {

// The in-memory store, counting flushes so tests can tell which writes were flushed.
class CountingPreferenceStore : public MemoryPreferenceStore {
public:
    bool Save() override {
        ++saves;
        return true;
    }
    int saves = 0;
};

}  // namespace hv::test

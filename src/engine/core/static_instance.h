#pragma once

#include <algorithm>
#include <cassert>
#include <type_traits>
#include <vector>

#include "engine/core/world_instance.h"

namespace hv {

// The process-wide instance a manager registers on creation. Most managers keep the first one
// registered and ignore later ones; the few that let the newest win call Replace().
// Tests swap an instance with ScopedInstance.
template <class T>
class StaticInstance {
public:
    static T* Instance() { return instance_; }
    static bool HasInstance() { return instance_ != nullptr; }

    // Returns true when `self` became the instance.
    static bool RegisterFirst(T* self) {
        if (instance_ != nullptr) return false;
        instance_ = self;
        return true;
    }
    static void Replace(T* self) { instance_ = self; }
    static void Unregister(const T* self) {
        if (instance_ == self) instance_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
};

// Puts a stand-in in place for the lifetime of the scope, then restores what was there. For a per-World
// type (WorldInstance) the stand-in goes into every live World and the process's table, so Worlds built
// while it is in place see it too.
template <class T>
class ScopedInstance {
public:
    explicit ScopedInstance(T* replacement) : replacement_(replacement) {
        if constexpr (kPerWorld) {
            for (InstanceTable* table : InstanceTable::Live()) {
                saved_.push_back({table, table->Get(WorldInstance<T>::Slot())});
                table->Set(WorldInstance<T>::Slot(), replacement);
            }
        } else {
            previous_ = StaticInstance<T>::Instance();
            StaticInstance<T>::Replace(replacement);
        }
    }
    ~ScopedInstance() {
        if constexpr (kPerWorld) {
            const std::vector<InstanceTable*>& live = InstanceTable::Live();
            for (const auto& [table, previous] : saved_) {
                const bool alive = std::find(live.begin(), live.end(), table) != live.end();
                // A manager that took over from the stand-in since keeps its place.
                if (alive && table->Get(WorldInstance<T>::Slot()) == replacement_)
                    table->Set(WorldInstance<T>::Slot(), previous);
            }
        } else {
            StaticInstance<T>::Replace(previous_);
        }
    }
    ScopedInstance(const ScopedInstance&) = delete;
    ScopedInstance& operator=(const ScopedInstance&) = delete;

private:
    static constexpr bool kPerWorld = std::is_base_of_v<WorldInstance<T>, T>;
    struct Saved {
        InstanceTable* table;
        void* previous;
    };
    T* replacement_;
    T* previous_ = nullptr;
    std::vector<Saved> saved_;
};

}  // namespace hv

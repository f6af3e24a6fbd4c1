#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"

namespace hv {

class World;

// "The one instance of type T" for each World: the game's managers live in the World that built them,
// so a second World (a test, a benchmark, the next scene) never sees the managers of another, and a
// manager at a freed address is never found by a later World.
//
// Lookups without a World in hand go to the current table: the World running a frame, else the newest
// live World. What a World's table lacks is looked up in the process's own table, which holds what was
// registered outside any World (stand-ins a test puts in place before it builds a World).
class InstanceTable {
public:
    void* Get(std::size_t slot) const { return slot < slots_.size() ? slots_[slot] : nullptr; }
    void Set(std::size_t slot, void* instance);

    // One slot per type, handed out on first use; the name is the type's, for error messages.
    static std::size_t NewSlot(const std::type_info& type);
    static std::string SlotName(std::size_t slot);

    static InstanceTable& Current() { return *current_; }
    static InstanceTable& Process();
    // The current table's entry, else the process's.
    static void* Find(std::size_t slot) {
        if (void* found = current_->Get(slot)) return found;
        return current_ == process_ ? nullptr : process_->Get(slot);
    }
    // Every live table: the process's first, then each World's, oldest first.
    static const std::vector<InstanceTable*>& Live();
    // Clears `instance` from every live table (it may have been copied into a World built after it).
    static void ForgetEverywhere(std::size_t slot, const void* instance);

    // Called by World: a fresh, empty table becomes current until it is popped.
    static std::unique_ptr<InstanceTable> Push();
    static void Pop(const InstanceTable& table);
    // Makes a table current for a scope (a World's frame) and restores the previous one after.
    class ScopedCurrent {
    public:
        // Writes only on a change: with one World (the game) the pointer other threads read never moves.
        explicit ScopedCurrent(InstanceTable& table) : previous_(current_) {
            if (current_ != &table) current_ = &table;
        }
        ~ScopedCurrent() {
            if (current_ != previous_) current_ = previous_;
        }
        ScopedCurrent(const ScopedCurrent&) = delete;
        ScopedCurrent& operator=(const ScopedCurrent&) = delete;

    private:
        InstanceTable* previous_;
    };

private:
    std::vector<void*> slots_;
    static InstanceTable* current_;
    static InstanceTable* process_;
};

// The table of the World a component lives in (defined with World).
InstanceTable& InstancesOf(const World& world);

// Base of a game manager or of an interface a manager implements: T::Instance() finds the one in the
// current World. RegisterFirst keeps the first one registered, Replace lets the newest win; a component
// registers in its own World's table. ScopedInstance<T> swaps in a stand-in, as for StaticInstance.
template <class T>
class WorldInstance {
public:
    static T* Instance() { return static_cast<T*>(InstanceTable::Find(Slot())); }
    static bool HasInstance() { return Instance() != nullptr; }

    // Returns true when `self` became the instance.
    static bool RegisterFirst(T* self) {
        InstanceTable& table = TableFor(self);
        // A stand-in put in place outside any World counts as the first one, as inside it.
        if (table.Get(Slot()) != nullptr || InstanceTable::Process().Get(Slot()) != nullptr) return false;
        table.Set(Slot(), self);
        return true;
    }
    static void Replace(T* self) { TableFor(self).Set(Slot(), self); }
    static void Unregister(const T* self) {
        if (self != nullptr) InstanceTable::ForgetEverywhere(Slot(), self);
    }

    static std::size_t Slot() {
        static const std::size_t slot = InstanceTable::NewSlot(typeid(T));
        return slot;
    }

private:
    static InstanceTable& TableFor(T* self) {
        if constexpr (std::is_base_of_v<Component, T>) {
            if (self != nullptr && self->hasOwner()) return InstancesOf(self->world());
        } else if constexpr (std::is_polymorphic_v<T>) {
            // An interface implemented by a component: the component's World.
            if (auto* component = dynamic_cast<Component*>(self);
                component != nullptr && component->hasOwner())
                return InstancesOf(component->world());
        }
        return InstanceTable::Current();
    }
};

}  // namespace hv

#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/core/world_instance.h"

namespace hv::core {

// A manager the scene cannot run without is not in it. Thrown at start-up, naming the manager, instead
// of the call being skipped quietly for the rest of the session.
class MissingManager : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's managers of one World. The scene assembly builds them into their World; a component asks
// for what it needs once, at Start:
//     game_ = &GameContext::Of(*this).Require<GameManager>("the pause button");
// Find is for managers the component can do without (a missing one is a normal case, say, no traffic).
// Each manager type (or interface a manager implements) derives from WorldInstance<T>; T::Instance() is
// the same lookup for the current World, kept for code that has no World in hand.
class GameContext {
public:
    explicit GameContext(const World& world) : table_(&InstancesOf(world)) {}
    static GameContext Of(const Component& component) { return GameContext(component.world()); }

    // The World's own manager, else a stand-in put in place outside any World (tests).
    template <class T>
    T* Find() const {
        const std::size_t slot = WorldInstance<T>::Slot();
        if (void* found = table_->Get(slot)) return static_cast<T*>(found);
        return static_cast<T*>(InstanceTable::Process().Get(slot));
    }
    template <class T>
    T& Require(std::string_view who) const {
        if (T* found = Find<T>()) return *found;
        throw MissingManager(std::string(who) + " needs the " +
                             InstanceTable::SlotName(WorldInstance<T>::Slot()) +
                             ", which is not in the scene");
    }

private:
    const InstanceTable* table_;
};

// The names of those of Ts the World lacks; the assembly checks the managers a game needs with it.
template <class... Ts>
std::vector<std::string> MissingManagers(const World& world) {
    const GameContext context(world);
    std::vector<std::string> missing;
    ((context.Find<Ts>() == nullptr ? missing.push_back(InstanceTable::SlotName(WorldInstance<Ts>::Slot()))
                                    : void()),
     ...);
    return missing;
}

// A manager's entries in its World, undone when released (OnDestroy) or when the manager is freed, so no
// manager writes its own register and unregister blocks. Hold one as a member:
//     registration_.KeepFirst<SoundManager, SoundManagerSeam>(this);   // in Awake
//     registration_.Release();                                          // in OnDestroy
class ManagerRegistration {
public:
    ManagerRegistration() = default;
    ~ManagerRegistration() { Release(); }
    ManagerRegistration(const ManagerRegistration&) = delete;
    ManagerRegistration& operator=(const ManagerRegistration&) = delete;

    // Becomes the instance of First unless one is registered already; only then also the instance of
    // each of Rest (the newest wins there). Returns whether it took First.
    template <class First, class... Rest, class Self>
    bool KeepFirst(Self* self) {
        if (!WorldInstance<First>::RegisterFirst(self)) return false;
        Remember<First>(self);
        (Take<Rest>(self), ...);
        return true;
    }
    // Becomes the instance of First unless one is registered already; only then also the instance of
    // each of Rest that has none yet (a stand-in put there earlier keeps its place).
    template <class First, class... Rest, class Self>
    bool KeepFirstEverywhere(Self* self) {
        if (!WorldInstance<First>::RegisterFirst(self)) return false;
        Remember<First>(self);
        FillEmpty<Rest...>(self);
        return true;
    }
    // Becomes the instance of each of Ts whatever was there (the newest manager wins).
    template <class... Ts, class Self>
    void Replace(Self* self) {
        (Take<Ts>(self), ...);
    }
    // Becomes the instance of each of Ts that has none yet, independently of the others.
    template <class... Ts, class Self>
    void FillEmpty(Self* self) {
        ((WorldInstance<Ts>::RegisterFirst(self) ? Remember<Ts>(self) : void()), ...);
    }
    bool registered() const { return !undo_.empty(); }
    void Release() {
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
        undo_.clear();
    }

private:
    template <class T, class Self>
    void Take(Self* self) {
        WorldInstance<T>::Replace(self);
        Remember<T>(self);
    }
    template <class T, class Self>
    void Remember(Self* self) {
        T* as = self;
        undo_.push_back([as] { WorldInstance<T>::Unregister(as); });
    }
    std::vector<std::function<void()>> undo_;
};

}  // namespace hv::core

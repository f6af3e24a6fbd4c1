#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/fixed_step.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace hv {

class EngineSystem;
class InstanceTable;
class StateHash;

// The scene and its frame loop. One frame, in order:
//   1. engine systems' BeginFrame (input devices, scripted input)
//   2. clocks advance: unscaled delta clamped, scaled by the time scale
//   3. Start for every component that has not started yet
//   4. physics steps for the accumulated scaled time: FixedUpdate on every component, then each system's
//      FixedStep (the physics backend steps and delivers contacts); at most a few steps per frame
//   5. Update on every component (the main-thread dispatcher drains its queue here)
//   6. routines whose wait is over, in the order they were started
//   7. LateUpdate on every component (cameras follow what moved)
//   8. systems' Render (world, then interface), then EndFrame
//   9. routines waiting for the end of the frame
//  10. objects and components marked for destruction are destroyed
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Marks for destruction at the end of the frame; children go with their parent.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Destroys everything at once (leaving a map, shutting down).
    void Clear();

    // The first object with that name that is active in the hierarchy.
    GameObject* Find(std::string_view name) const;
    GameObject* FindIncludingInactive(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    FrameTime& time() { return time_; }
    const FrameTime& time() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale < 0.0f ? 0.0f : scale; }
    void SetFixedDeltaTime(float step);
    FixedStepAccumulator& fixedStep() { return accumulator_; }
    RoutineScheduler& routines() { return routines_; }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    template <class T>
    T* FindSystem() const;

    // Runs one frame of realDelta seconds of wall-clock time.
    void Frame(double realDelta);
    // Off: systems that only make pictures skip their Render and EndFrame, for long headless runs that
    // want a picture now and then; the simulation is the same either way.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Objects, transforms, component states, systems and the clock, for reproducible headless runs.
    void HashState(StateHash& hash) const;

    std::size_t ComponentCount() const { return components_.size(); }

    // Called by GameObject.
    void RegisterComponent(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);

    // This World's managers (see WorldInstance); made current while the World is the newest or framing.
    InstanceTable& instances() const { return *instances_; }

    // This World's enabled components of one kind (see EnabledRegistry, which hands out the kinds).
    std::vector<Component*>& EnabledOfKind(std::size_t kind) const {
        if (kind >= enabled_.size()) enabled_.resize(kind + 1);
        return enabled_[kind];
    }

private:
    void RunPendingStarts();
    template <class Fn>
    void RunPhase(std::vector<Component*>& list, bool Component::*noHook, Fn&& fn);
    void DestroyMarked();
    static void FreeFinalised(std::vector<std::unique_ptr<Component>>& components);
    void DestroyNow(GameObject& object);
    void ForEachActive(const std::function<void(Component&)>& fn);

    // First member, so it outlives every component: managers unregister from it as they are freed.
    std::unique_ptr<InstanceTable> instances_;
    // Declared early for the same reason: renderers and lights leave their list as they are freed.
    mutable std::vector<std::vector<Component*>> enabled_;
    FrameTime time_;
    FixedStepAccumulator accumulator_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // every live component, in creation order
    // Components that have the hook, in creation order; the rest drop out after their first call.
    std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
    bool drawing_ = true;
    bool anyFinalised_ = false;  // something was destroyed this frame and must be swept
    std::vector<Component*> pendingStart_;
    std::vector<EngineSystem*> systems_;
    std::uint64_t nextComponentIndex_ = 1;
    // Lookups by type are cached until a component is added or swept; the interface asks every frame.
    template <class T>
    const std::vector<Component*>& ComponentsOfType() const;
    struct TypeCache {
        std::uint64_t version = ~0ull;
        std::vector<Component*> components;
    };
    mutable std::unordered_map<std::type_index, TypeCache> typeCache_;
    std::uint64_t componentsVersion_ = 0;
    bool destroyPending_ = false;
};

template <class T>
const std::vector<Component*>& World::ComponentsOfType() const {
    TypeCache& cache = typeCache_[std::type_index(typeid(T))];
    if (cache.version != componentsVersion_) {
        cache.components.clear();
        for (Component* c : components_)
            if (dynamic_cast<T*>(c) != nullptr) cache.components.push_back(c);
        cache.version = componentsVersion_;
    }
    return cache.components;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (Component* c : ComponentsOfType<T>()) {
        if (c->isDestroyed()) continue;
        if (!includeInactive && !c->isActiveAndEnabled()) continue;
        return dynamic_cast<T*>(c);  // cached as a match; the cast also serves cross-casts
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (Component* c : ComponentsOfType<T>()) {
        if (c->isDestroyed()) continue;
        if (!includeInactive && !c->isActiveAndEnabled()) continue;
        found.push_back(dynamic_cast<T*>(c));
    }
    return found;
}

template <class T>
T* World::FindSystem() const {
    for (EngineSystem* s : systems_)
        if (auto* typed = dynamic_cast<T*>(s)) return typed;
    return nullptr;
}

}  // namespace hv

/*
 * Owns the game objects and drives them through each frame: pending starts, fixed steps, updates,
 * late updates, drawing, then removal. Components are owned by their objects, while the World
 * keeps raw pointers to them in one full list, three per-phase lists and a start queue. Destroying
 * only marks things; DestroyMarked later runs the closing hooks, clears those raw pointers and
 * then frees the memory. Hooks can therefore create or destroy objects in the middle of a pass.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/engine_system.h"
#include "engine/core/state_hash.h"
#include "engine/core/world_instance.h"

namespace hv {

World::World() : instances_(InstanceTable::Push()), accumulator_(time_.fixedDeltaTime), routines_(time_) {}

World::~World() {
    {
        // Makes this World's instances current while the closing hooks run. The inner scope ends
        // before Pop, so the table is no longer current through this guard when it is removed.
        const InstanceTable::ScopedCurrent current(*instances_);
        Clear();
    }
    InstanceTable::Pop(*instances_);
}

InstanceTable& InstancesOf(const World& world) {
    return world.instances();
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    // Passing false keeps the fresh local pose, so the new object starts at its parent's origin
    // rather than the world's.
    if (parent != nullptr) object.transform().SetParent(parent, false);
    return object;
}

// Marks the object, its components and all its descendants; the memory stays valid until
// DestroyMarked. A second call returns at once.
void World::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    object.destroyed_ = true;
    for (auto& c : object.components_) {
        c->destroyed_ = true;
        routines_.StopOwner(c.get());  // nothing of a destroyed component runs again, not even this frame
    }
    for (Transform* child : object.transform().children()) Destroy(child->gameObject());
    destroyPending_ = true;
    anyFinalised_ = true;  // the object itself must be swept even when it has no components
}

// Unlike the object version this leaves anyFinalised_ alone, since DestroyMarked sets it on
// reaching the component.
void World::Destroy(Component& component) {
    component.destroyed_ = true;
    routines_.StopOwner(&component);
    destroyPending_ = true;
}

void World::Clear() {
    for (auto& object : objects_) Destroy(*object);
    DestroyMarked();
    pendingStart_.clear();
}

// Scans in creation order, so the oldest active object wins when names repeat.
GameObject* World::Find(std::string_view name) const {
    for (const auto& object : objects_)
        if (!object->destroyed_ && object->name() == name && object->activeInHierarchy()) return object.get();
    return nullptr;
}

GameObject* World::FindIncludingInactive(std::string_view name) const {
    for (const auto& object : objects_)
        if (!object->destroyed_ && object->name() == name) return object.get();
    return nullptr;
}

void World::SetFixedDeltaTime(float step) {
    if (step <= 0.0f) return;
    time_.fixedDeltaTime = step;
    accumulator_.SetStep(step);
}

void World::AddSystem(EngineSystem* system) {
    // A system is listed once however often it is added, and systems are called in the order they
    // were added.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

// A new component enters all three phase lists; RunPhase drops it from a list once its flag for
// that phase is set.
void World::RegisterComponent(Component& component) {
    component.creationIndex_ = nextComponentIndex_++;
    components_.push_back(&component);
    ++componentsVersion_;
    fixedUpdaters_.push_back(&component);
    updaters_.push_back(&component);
    lateUpdaters_.push_back(&component);
}

void World::ActivateComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        // Set before the call, so an activation triggered from inside Awake does not run Awake
        // twice.
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have switched the object or the component off again.
    if (c.destroyed_ || !c.enabled_ || !c.owner_->activeInHierarchy()) return;
    if (!c.enableCalled_) {
        c.enableCalled_ = true;
        c.OnEnable();
    }
    // Switching off and on before the first Start can queue a component twice; RunPendingStarts
    // skips the repeat through started_.
    if (!c.started_) pendingStart_.push_back(&c);
}

// OnDisable runs only to match an earlier OnEnable. awoken_ stays set, so a later activation goes
// straight to OnEnable.
void World::DeactivateComponent(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
    routines_.StopOwner(&c);
}

void World::RunPendingStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        // Start may activate more components, which would grow the queue during the loop. Swapping
        // it out keeps the iteration valid, and the outer loop picks up the newcomers in this same
        // call.
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            // A component that is inactive now simply leaves the queue; ActivateComponent queues
            // it again when it comes back.
            if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

template <class Fn>
void World::RunPhase(std::vector<Component*>& list, bool Component::*noHook, Fn&& fn) {
    // Components added during the pass wait for their Start next frame.
    const std::size_t count = list.size();
    bool anyEmpty = false;
    // Goes by index because a hook can add components and make the vector reallocate, which would
    // break iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->*noHook) {
            anyEmpty = true;
            continue;
        }
        if (c->started_ && c->isActiveAndEnabled()) {
            fn(*c);
            anyEmpty = anyEmpty || c->*noHook;
        }
    }
    // Erasing waits until the pass is over, so no index shifts and no component is skipped.
    if (anyEmpty) std::erase_if(list, [noHook](Component* c) { return c->*noHook; });
}

void World::Frame(double realDelta) {
    // Managers looked up during this World's frame are its own, whichever World was built last.
    const InstanceTable::ScopedCurrent current(*instances_);
    ++time_.frameCount;
    for (EngineSystem* s : systems_) s->BeginFrame(*this);

    float unscaled = static_cast<float>(realDelta);
    // Written as a negated test so that NaN becomes 0 along with negative values.
    if (!(unscaled > 0.0f)) unscaled = 0.0f;
    unscaled = std::min(unscaled, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = unscaled;
    time_.unscaledTime += unscaled;
    // Only the scaled clock follows timeScale: at 0.5, a frame of 0.02 seconds moves time by 0.01
    // and unscaledTime by 0.02.
    time_.deltaTime = unscaled * time_.timeScale;
    time_.time += time_.deltaTime;

    // Runs ahead of the phases, which skip components that have not started, so a newly started
    // one takes part in this frame.
    RunPendingStarts();

    const int steps = accumulator_.Advance(time_.deltaTime);
    const float frameDelta = time_.deltaTime;
    for (int i = 0; i < steps; ++i) {
        time_.inFixedStep = true;
        // During a fixed step deltaTime equals the fixed step, so hooks reading it get the right
        // length; the frame's own value is put back after each step. A frame may run no step or
        // several.
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        RunPhase(fixedUpdaters_, &Component::noFixedUpdate_, [](Component& c) { c.FixedUpdate(); });
        for (EngineSystem* s : systems_) s->FixedStep(*this, time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }

    RunPhase(updaters_, &Component::noUpdate_, [](Component& c) { c.Update(); });
    routines_.ResumeFrame();
    const double stepAlpha = accumulator_.Alpha();
    for (EngineSystem* s : systems_) s->BeforeLateUpdate(*this, stepAlpha);
    RunPhase(lateUpdaters_, &Component::noLateUpdate_, [](Component& c) { c.LateUpdate(); });

    const double alpha = accumulator_.Alpha();
    for (EngineSystem* s : systems_)
        if (drawing_ || !s->OnlyDraws()) s->Render(*this, alpha);
    for (EngineSystem* s : systems_)
        if (drawing_ || !s->OnlyDraws()) s->EndFrame(*this);

    routines_.ResumeEndOfFrame();
    // Comes last, so pointers to objects destroyed during the frame remain usable until this
    // point.
    DestroyMarked();
}

void World::ForEachActive(const std::function<void(Component&)>& fn) {
    // The count is fixed up front, so components added by the callback are not visited in this
    // pass.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->awoken_ && c->isActiveAndEnabled()) fn(*c);
    }
}

void World::SendApplicationFocus(bool hasFocus) {
    ForEachActive([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void World::SendApplicationPause(bool paused) {
    ForEachActive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationQuit() {
    ForEachActive([](Component& c) { c.OnApplicationQuit(); });
}

void World::DestroyMarked() {
    // OnDisable/OnDestroy may destroy further objects; keep going until nothing new was marked.
    while (destroyPending_) {
        destroyPending_ = false;
        // The size is read afresh each round, as a closing hook may add components to the list.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (!c->destroyed_ || c->finalised_) continue;
            // Set before the hooks run, so each component is closed down once even if the outer
            // loop comes round again.
            c->finalised_ = true;
            anyFinalised_ = true;
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            routines_.StopOwner(c);
            // A component that never had Awake gets no OnDestroy either.
            if (c->awoken_) c->OnDestroy();
        }
    }
    if (!anyFinalised_) return;  // the common frame: nothing was destroyed
    anyFinalised_ = false;
    auto finalised = [](Component* c) { return c->finalised_; };
    // The raw pointers must leave every list before the owning pointers below free the components.
    std::erase_if(pendingStart_, finalised);
    std::erase_if(components_, finalised);
    ++componentsVersion_;
    std::erase_if(fixedUpdaters_, finalised);
    std::erase_if(updaters_, finalised);
    std::erase_if(lateUpdaters_, finalised);
    for (auto& object : objects_) {
        if (object->destroyed_) {
            Transform* parent = object->transform().parent();
            // Only a surviving parent needs its child link removed; a destroyed parent is freed in
            // the same sweep.
            if (parent != nullptr && !parent->gameObject().destroyed_) {
                std::erase(parent->children_, &object->transform());
            }
        } else {
            FreeFinalised(object->components_);
        }
    }
    // Newest first, so an object goes before the ones it was built on, as its components do.
    std::vector<std::unique_ptr<GameObject>> doomed;
    for (auto& object : objects_)
        if (object->destroyed_) doomed.push_back(std::move(object));
    // Moving out left null entries. They go before any object is freed, so code run by a
    // destructor finds neither nulls nor dying objects in objects_.
    std::erase(objects_, nullptr);
    while (!doomed.empty()) doomed.pop_back();
}

void World::FreeFinalised(std::vector<std::unique_ptr<Component>>& components) {
    // Last added first; see ~GameObject.
    for (std::size_t i = components.size(); i-- > 0;)
        if (components[i]->finalised_) components[i].reset();
    std::erase(components, nullptr);
}

// Objects, components and systems are hashed in list order, so the same state built in a different
// order gives a different value. Anything marked as destroyed is left out even before it is freed.
void World::HashState(StateHash& hash) const {
    hash.Add(static_cast<std::uint64_t>(time_.frameCount));
    hash.Add(time_.time);
    hash.Add(time_.timeScale);
    for (const auto& object : objects_) {
        if (object->destroyed_) continue;
        hash.Add(std::string_view(object->name()));
        hash.Add(object->activeSelf());
        hash.Add(object->transform().localPosition());
        hash.Add(object->transform().localRotation());
        for (const auto& c : object->components_)
            if (!c->destroyed_) c->HashState(hash);
    }
    for (const EngineSystem* s : systems_) s->HashState(hash);
}

}  // namespace hv

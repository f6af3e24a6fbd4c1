#pragma once

#include <cstdint>

#include "engine/core/contact.h"
#include "engine/core/lifetime.h"
#include "engine/core/routine.h"

namespace hv {

class GameObject;
class Transform;
class World;
class StateHash;
struct FrameTime;

// A behaviour attached to a scene object. The frame loop calls the hooks below at fixed points
// (see docs/ARCHITECTURE.md for the order). Awake runs once when the object is first active, Start
// once before the component's first Update, OnEnable/OnDisable whenever it becomes (in)active.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    // False for a component made outside a scene object (a test's stand-in).
    bool hasOwner() const { return owner_ != nullptr; }
    Transform& transform() const;
    World& world() const;
    const FrameTime& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }
    // Expires when the component's memory is freed; ObjectRef holds it.
    std::weak_ptr<const char> WatchLifetime() const { return lifetime_.Watch(); }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions only note that the class has no such hook, so the frame loop stops calling it.
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, raised by the physics backend after a step. The base stay hooks note that the
    // class has none, so the backend stops making stay reports for it (a resting pile of bodies touches
    // every step).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) { noCollisionStay_ = true; }
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(const TriggerContact&) {}
    virtual void OnTriggerStay(const TriggerContact&) { noTriggerStay_ = true; }
    virtual void OnTriggerExit(const TriggerContact&) {}
    virtual void OnJointBreak(float /*breakForce*/) {}
    // False once the class turned out to have no such hook.
    bool listensToCollisionStay() const { return !noCollisionStay_; }
    bool listensToTriggerStay() const { return !noTriggerStay_; }

    // Application callbacks.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Adds this component's simulation state to the headless run's state hash.
    virtual void HashState(StateHash&) const {}

    // Routines run on this component and stop when it is destroyed or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    std::uint64_t creationIndex_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool finalised_ = false;  // OnDestroy ran; memory goes at the end of the frame
    bool noFixedUpdate_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool noCollisionStay_ = false;
    bool noTriggerStay_ = false;
    Lifetime lifetime_;
};

}  // namespace hv

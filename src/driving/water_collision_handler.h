#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace hv {
class RigidBody;
}

namespace hv::driving {

// Slows the truck hard on entering water and, if it stays in, floods the engine: after half a second
// the game declares the truck destroyed and respawns it.
class WaterCollisionHandler : public Component {
public:
    static constexpr float kEntrySpeedLimit = 5.0f;  // m/s
    static constexpr float kWaterDrag = 2.0f;
    static constexpr float kWaterAngularDrag = 1.5f;
    static constexpr float kHydroLockPerSecond = 2.0f;  // full lock after 0.5 s

    bool isTouchingWater = false;
    bool hasScriptTriggered = false;
    float engineHydroLockPercent = 0.0f;  // 0..1
    RigidBody* selfRigidbody = nullptr;

    // Raised on the splash of entering water (the sound table plays it when present).
    static inline Event<> onWaterSplash;

    void VehicleResetWaterState();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(const TriggerContact& contact) override;
    void OnTriggerExit(const TriggerContact& contact) override;
    void HashState(StateHash& hash) const override;
};

}  // namespace hv::driving

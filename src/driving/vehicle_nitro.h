#pragma once

#include <string>

#include "engine/core/component.h"

namespace hv {
class RigidBody;
}

namespace hv::driving {

// A keyboard boost: a kick forward per key press, or a steady push while the key is held.
class VehicleNitro : public Component {
public:
    enum class Mode { Acceleration = 0, Impulse = 1 };

    Mode mode = Mode::Acceleration;
    float value = 10.0f;        // m/s per press, or m/s² while held
    float maxVelocity = 50.0f;  // m/s; no boost at or above it
    std::string key = "key_n";
    RigidBody* m_rigidbody = nullptr;

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    bool BelowMaxVelocity() const;
};

}  // namespace hv::driving

/*
 * Keeps a vehicle's wheel settings, their last simulated states and its forward speed, and
 * registers the body with the physics world while enabled. Settings go out through ComputeCommands
 * as one command per wheel, and results come back through MirrorFromSimulation. Both rely on
 * SetWheels keeping settings and states at the same length.
 */
#include "engine/vehicle/wheeled_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/state_hash.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace hv {

void WheeledBody::SetWheels(std::vector<WheelSettings> wheels) {
    std::vector<WheelSettings> usable;
    for (auto& w : wheels) {
        // The negated comparisons also reject NaN; infinity needs the separate tests.
        if (!(w.radius > 0.0f) || !(w.suspensionRestLength > 0.0f) || !std::isfinite(w.radius) ||
            !std::isfinite(w.suspensionRestLength)) {
            log::Error("vehicle '{}': wheel '{}' has radius {} and rest length {}; left out",
                       gameObject().name(), w.name, w.radius, w.suspensionRestLength);
            continue;
        }
        w.suspensionTravel = std::max(w.suspensionTravel, 0.0f);
        w.friction = std::max(w.friction, 0.0f);
        usable.push_back(std::move(w));
    }
    wheels_ = std::move(usable);
    states_.assign(wheels_.size(), WheelState{});
    // Lets a reader that remembers the old number notice that the wheel list was replaced.
    ++wheelsVersion_;
}

bool WheeledBody::AnyWheelGrounded() const {
    return std::any_of(states_.begin(), states_.end(), [](const WheelState& s) { return s.grounded; });
}

void WheeledBody::SetAntiRoll(float newtonsPerMetre) {
    antiRoll_ = std::isfinite(newtonsPerMetre) ? std::max(newtonsPerMetre, 0.0f) : 0.0f;
}

void WheeledBody::SetRollingBrakeForce(float newtons) {
    rollingBrake_ = std::isfinite(newtons) ? std::max(newtons, 0.0f) : 0.0f;
}

void WheeledBody::ComputeCommands(float, std::vector<WheelCommand>& out) {
    // Clears the previous step's forces, so subclasses can add to these commands.
    out.assign(wheels_.size(), WheelCommand{});
    for (std::size_t i = 0; i < wheels_.size(); ++i)
        if (wheels_[i].brake) out[i].brakeForce = rollingBrake_;
}

void WheeledBody::MirrorFromSimulation(float forwardSpeed, const std::vector<WheelState>& states) {
    forwardSpeed_ = forwardSpeed;
    // States for a different number of wheels are ignored, while the speed is still taken.
    if (states.size() == states_.size()) states_ = states;
}

void WheeledBody::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->Attach(*this);
}

void WheeledBody::OnDisable() {
    // Detaches from the world that was registered, without looking it up again.
    if (registeredWith_ != nullptr) registeredWith_->Detach(*this);
}

void WheeledBody::HashState(StateHash& hash) const {
    hash.Add(forwardSpeed_);
    for (const auto& s : states_) {
        hash.Add(s.grounded);
        hash.Add(s.compression);
        hash.Add(s.spinAngle);
    }
}

}  // namespace hv

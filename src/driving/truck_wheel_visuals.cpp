/*
 * Copies the simulated wheel poses onto the wheel models after the frame's updates, pairing them
 * by index. The loop ends at the shorter list and skips null models; poses are in world space, so
 * they hold whatever the models' parent is.
 */
#include "driving/truck_wheel_visuals.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hv::driving {

void TruckWheelVisuals::LateUpdate() {
    const auto* controller = gameObject().GetComponent<VehicleController>();
    if (controller == nullptr) return;
    const auto& states = controller->wheelStates();
    for (std::size_t i = 0; i < wheels.size() && i < states.size(); ++i) {
        if (wheels[i] == nullptr) continue;
        // Before the first physics step the states are still empty placeholders.
        if (states[i].worldRotation == glm::quat(1, 0, 0, 0) && states[i].worldPosition == glm::vec3(0.0f))
            continue;
        wheels[i]->SetPositionAndRotation(states[i].worldPosition, states[i].worldRotation);
    }
}

}  // namespace hv::driving

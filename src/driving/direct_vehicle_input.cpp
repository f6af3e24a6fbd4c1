#include "driving/direct_vehicle_input.h"

#include <algorithm>

#include "core/game/game_manager.h"
#include "core/seams/input_manager_seam.h"
#include "driving/vehicle_manager.h"
#include "engine/input/input_state.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hv::driving {

void DirectVehicleInput::Update() {
    if (core::InputManagerSeam::HasInstance()) return;
    const core::GameManager* game = core::GameManager::Instance();
    // The truck keeps what it had when the pause began.
    if (game != nullptr && game->Flow().IsPaused()) return;
    VehicleManager* vehicles = VehicleManager::Instance();
    const InputState* input = InputState::Instance();
    VehicleController* controller = vehicles ? vehicles->ActiveController() : nullptr;
    if (controller == nullptr || input == nullptr) return;
    const float a = std::clamp(input->GetAxis("Vertical"), -1.0f, 1.0f);
    VehicleInput in;
    in.steer = std::clamp(input->GetAxis("Horizontal"), -1.0f, 1.0f);
    // Pedal down against the direction of travel brakes; at a crawl it drives that way instead. Backing
    // up, the forward pedal goes to the controller as throttle, which brakes a backwards roll (its brake
    // pedal would drive a reversing truck on backwards).
    const float v = controller->speed();
    if (a < 0.0f && v > 1.0f) {
        in.brake = -a;
    } else {
        in.throttle = a;
    }
    in.handbrake = std::clamp(input->GetAxis("Handbrake"), 0.0f, 1.0f);
    controller->SetInput(in);
}

}  // namespace hv::driving

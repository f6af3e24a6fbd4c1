/*
 * Holds the remaining fuel and redraws the gauge whenever it changes. Changes to the level go
 * through SetFuel, which keeps the amount, the bar and the needle in step. DrainFuel takes fuel
 * off and, once the tank is empty, calls RunDry, which pauses the game, shows the out-of-fuel
 * screen and fills the tank again.
 */
#include "driving/fuel_manager.h"

#include <cmath>

#include "core/game/game_manager.h"
#include "core/seams/input_manager_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/state_hash.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/ui/ui_rect.h"

namespace hv::driving {

void FuelManager::Awake() {
    if (!registration_.KeepFirstEverywhere<FuelManager, core::FuelManagerSeam>(this)) {
        log::Warn("A second fuel manager was removed; the first one keeps the tank");
        // Returns before SetFuel, so the surplus manager never draws on a gauge.
        world().Destroy(*this);
        return;
    }
    SetFuel(maxFuel);
}

void FuelManager::OnDestroy() {
    registration_.Release();
}

void FuelManager::SetFuel(float value) {
    remainingFuel_ = value;
    fill_ = maxFuel > 0.0f ? value / maxFuel : 0.0f;
    if (fuelbarForeground) {
        fuelbarForeground->placement.anchorMax.x = fill_;
        fuelbarForeground->placement.offsetMax.x = kFuelbarRightInset;
    }
    // An empty tank puts the needle at -36 degrees, half a tank at 38 and a full one at 112.
    needleDegrees_ = fill_ * kNeedleSweepDegrees + kNeedleEmptyDegrees;
    // The needle turns about the screen axis.
    if (fuelbarNeedle)
        fuelbarNeedle->transform().SetLocalRotation(Transform::EulerToQuat({0.0f, 0.0f, needleDegrees_}));
}

void FuelManager::SetMinFuel() {
    // Tops up to a quarter tank and never lowers the level: with 5 miles of capacity, 0.5 becomes
    // 1.25 and 3 stays 3.
    if (remainingFuel_ < 0.25f * maxFuel) SetFuel(0.25f * maxFuel);
}

void FuelManager::SetTankSize(float tankSize) {
    // The negated test turns away NaN along with zero and negative sizes.
    if (!(tankSize > 0.0f) || !std::isfinite(tankSize)) {
        log::Error("Fuel tank of {} miles ignored; keeping {}", tankSize, maxFuel);
        return;
    }
    // The share must be taken before maxFuel changes: 2 of 5 miles is 0.4, which becomes 3.2 in a
    // tank of 8.
    const float share = maxFuel > 0.0f ? remainingFuel_ / maxFuel : 1.0f;
    maxFuel = tankSize;
    SetFuel(share * maxFuel);
}

void FuelManager::DrainFuel(float drainAmount) {
    if (remainingFuel_ <= 0.0f) return;
    // A NaN step (a broken speed reading) must not poison the tank for the rest of the run.
    if (!std::isfinite(drainAmount)) return;
    // The sign is dropped, so a negative step drains fuel instead of adding it.
    SetFuel(remainingFuel_ - std::fabs(drainAmount));
    if (remainingFuel_ <= 0.0f) RunDry();
}

void FuelManager::RunDry() {
    world().SetTimeScale(0.0f);
    core::GameManager* game = core::GameManager::Instance();
    if (game) game->Flow().SetPausedState(true);
    if (core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance())
        screens->SetScreen(core::ScreenType::OutOfFuel, true);
    // Clears the driving axes so that a pedal or steering value held at this moment does not carry
    // over. The input manager takes the zeros if there is one, otherwise the raw input state does.
    for (const char* axis :
         {"Vertical_TouchInput", "Horizontal_TouchInput", "Lean_TouchInput", "Acceleration"}) {
        if (core::InputManagerSeam* input = core::InputManagerSeam::Instance())
            input->SetAxis(axis, 0.0f);
        else if (InputState* state = InputState::Instance())
            state->SetAxis(axis, 0.0f);
    }
    if (game) game->Pacing().CountRefuel();
    // Refilled at once, so driving on after the pause does not find an empty tank.
    SetFuel(maxFuel);
}

void FuelManager::HashState(StateHash& hash) const {
    hash.Add(remainingFuel_);
    hash.Add(maxFuel);
}

}  // namespace hv::driving

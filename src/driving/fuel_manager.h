#pragma once

#include "core/game/game_context.h"
#include "core/seams/fuel_manager_seam.h"
#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv::ui {
class UiRect;
}

namespace hv::driving {

// The truck's tank, in miles of driving. It drains with distance; when it runs dry the game pauses on
// the out-of-fuel screen and the tank is filled again behind it. Not stored: every launch starts full.
class FuelManager : public Component, public core::FuelManagerSeam, public WorldInstance<FuelManager> {
public:
    using WorldInstance<FuelManager>::Instance;
    using WorldInstance<FuelManager>::HasInstance;

    static constexpr float kDefaultMaxFuel = 5.0f;  // miles
    static constexpr float kNeedleEmptyDegrees = -36.0f;
    static constexpr float kNeedleSweepDegrees = 148.0f;
    static constexpr float kFuelbarRightInset = -5.0f;  // px

    float maxFuel = kDefaultMaxFuel;
    ui::UiRect* fuelbarForeground = nullptr;
    ui::UiRect* fuelbarNeedle = nullptr;

    float RemainingFuel() const { return remainingFuel_; }
    // The gauge as last drawn: the bar's fill (0..1 of its parent) and the needle's angle.
    float FuelbarFill() const { return fill_; }
    float NeedleDegrees() const { return needleDegrees_; }

    void DrainFuel(float drainAmount);
    void SetFuel(float value);
    void ResetFuel() override { SetFuel(maxFuel); }
    void SetMinFuel();
    // A bigger or smaller tank (another truck) keeps the share of fuel left.
    void SetTankSize(float tankSize);

    void Awake() override;
    void OnDestroy() override;
    void HashState(StateHash& hash) const override;

private:
    void RunDry();

    float remainingFuel_ = kDefaultMaxFuel;
    float fill_ = 1.0f;
    float needleDegrees_ = kNeedleEmptyDegrees + kNeedleSweepDegrees;
    core::ManagerRegistration registration_;
};

}  // namespace hv::driving

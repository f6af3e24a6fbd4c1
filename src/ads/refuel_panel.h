#pragma once

#include <string>

#include "core/game/game_context.h"
#include "core/seams/refueling_button_seam.h"
#include "engine/core/component.h"

namespace hv::ui {
class UiLabel;
class UiRect;
}  // namespace hv::ui

namespace hv::ads {

class AdManager;

// The refuel wait of the out-of-fuel screen, on real time: the game clock stands at 0 behind it.
struct RefuelWait {
    static constexpr float kDefaultSeconds = 5.0f;
    static constexpr float kDotSeconds = 0.2f;
    float total = kDefaultSeconds;
    float remaining = kDefaultSeconds;
    int dots = 0;
    float sinceDots = 0.0f;

    void Show();
    void Tick(float realSeconds);
    bool ready() const { return remaining <= 0.0f; }
    // "Refueling" and three characters of dots and spaces while waiting, "Continue >" when ready.
    std::string Label() const;
    // The meter's fill, 0 .. 1 (past 1 once the wait has run out).
    float MeterFill() const { return total > 0.0f ? 1.0f - remaining / total : 1.0f; }
};

// The out-of-fuel screen's refuel button: inert while the wait runs, then it asks for an interstitial
// and only after that lifts the pause and puts the player back on the road.
class RefuelPanel : public Component, public core::RefuelingButtonSeam {
public:
    void Configure(AdManager* ads) { ads_ = ads; }
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void RefuelButtonClick() override;
    const RefuelWait& wait() const { return wait_; }
    float meterShown() const;  // the meter's right edge as drawn, 0 .. 1

private:
    // The refuel button's label, or nothing while the out-of-fuel screen is not up.
    ui::UiLabel* FindLabel() const;
    // The meter strip along the button's foot, made once on the button; its right edge is the fill.
    ui::UiRect* Meter(ui::UiLabel& label);
    ui::UiRect* meter_ = nullptr;
    core::ManagerRegistration registration_;
    AdManager* ads_ = nullptr;
    RefuelWait wait_;
    bool shown_ = false;
};

}  // namespace hv::ads

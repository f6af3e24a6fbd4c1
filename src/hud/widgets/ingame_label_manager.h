#pragma once

#include <string>
#include <string_view>

#include "core/game/game_context.h"
#include "core/seams/vehicle_manager_screens_seam.h"
#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv::ui {
class UiLabel;
}

namespace hv::hud {

// The labels the manager keeps; the truck roster asks for the siren label after a siren change.
enum class LabelType { Speed = 0, Siren = 1 };

// Keeps the speed read-out and the siren name of the driving HUD current while the in-game screen
// shows; either label may be left to manual updates.
class IngameLabelManager : public Component, public WorldInstance<IngameLabelManager> {
public:
    using WorldInstance<IngameLabelManager>::Instance;
    using WorldInstance<IngameLabelManager>::HasInstance;

    ui::UiLabel* speedLabel = nullptr;
    ui::UiLabel* sirenLabel = nullptr;
    bool speedLabelManualUpdate = false;
    bool sirenLabelManualUpdate = true;

    ~IngameLabelManager() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // A non-empty forceLabel is shown as it is.
    void UpdateLabel(LabelType label, std::string_view forceLabel);

    // "[b]Speed:[/b] 42 mph" for a signed speed in miles per hour.
    static std::string SpeedText(float milesPerHour);
    static std::string_view SirenName(core::SirenTypes siren);

private:
    core::ManagerRegistration registration_;
};

}  // namespace hv::hud

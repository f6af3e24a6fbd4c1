/*
 * Writes the speed and siren labels from the vehicle manager's state. Update runs each frame but
 * acts only while the in-game screen shows, sending each label that is not manual through
 * UpdateLabel. Other code can call UpdateLabel directly, which checks neither the screen nor the
 * manual flags.
 */
#include "hud/widgets/ingame_label_manager.h"

#include <cmath>

#include "core/seams/vehicle_manager_hud_seam.h"
#include "engine/core/log.h"
#include "engine/ui/ui_graphic.h"
#include "hud/messages/hud_state.h"
#include "hud/text/number_text.h"

namespace hv::hud {

IngameLabelManager::~IngameLabelManager() = default;

void IngameLabelManager::Awake() {
    registration_.KeepFirst<IngameLabelManager>(this);
}

void IngameLabelManager::OnDestroy() {
    registration_.Release();
}

void IngameLabelManager::Update() {
    if (!IsIngameScreenShowing()) return;
    // The empty text asks UpdateLabel for the live value instead of a forced one.
    if (!speedLabelManualUpdate && speedLabel != nullptr) UpdateLabel(LabelType::Speed, std::string_view());
    if (!sirenLabelManualUpdate && sirenLabel != nullptr) UpdateLabel(LabelType::Siren, std::string_view());
}

std::string IngameLabelManager::SpeedText(float milesPerHour) {
    // Rounded first, then stripped of its sign: -41.6 becomes -42 and reads 42. Halves go to the
    // even number, so 42.5 also reads 42.
    const long long n = RoundHalfEven(milesPerHour);
    return "[b]Speed:[/b] " + std::to_string(n < 0 ? -n : n) + " mph";
}

std::string_view IngameLabelManager::SirenName(core::SirenTypes siren) {
    switch (siren) {
        case core::SirenTypes::Stinger:
            return "Stinger";
        case core::SirenTypes::Wail:
            return "Wail";
        case core::SirenTypes::Yelp:
            return "Yelp";
        case core::SirenTypes::None:
            break;
    }
    // Reached for None and for a value outside the listed cases, so the caller gets a name either
    // way.
    return "None";
}

void IngameLabelManager::UpdateLabel(LabelType label, std::string_view forceLabel) {
    const core::VehicleManagerHudSeam* vehicles = core::VehicleManagerHudSeam::Instance();
    if (label == LabelType::Siren) {
        if (sirenLabel == nullptr) return;
        // A forced text lasts until the next update of this label; with the manual flag off,
        // Update overwrites it on the next frame the screen shows.
        if (!forceLabel.empty()) {
            sirenLabel->SetText(std::string(forceLabel));
        } else {
            const core::SirenTypes siren =
                vehicles != nullptr ? vehicles->ActiveSirenType() : core::SirenTypes::None;
            sirenLabel->SetText(std::string(SirenName(siren)));
        }
        return;
    }
    if (speedLabel == nullptr) return;
    if (!forceLabel.empty())
        speedLabel->SetText(std::string(forceLabel));
    else
        speedLabel->SetText(SpeedText(vehicles != nullptr ? vehicles->GetSpeed() : 0.0f));
    // Every frame while driving: debug level keeps the log readable.
    log::Debug("Speed updated!");
}

}  // namespace hv::hud

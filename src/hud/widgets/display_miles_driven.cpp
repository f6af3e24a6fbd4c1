/*
 * Finds the label on its own object in Awake and rewrites it on each enable; the figures do not
 * change while the object stays enabled.
 */
#include "hud/widgets/display_miles_driven.h"

#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"
#include "hud/text/number_text.h"

namespace hv::hud {

void DisplayMilesDriven::Awake() {
    label = gameObject().GetComponent<ui::UiLabel>();
}

std::string DisplayMilesDriven::MilesText(float totalMiles, float sessionMiles) {
    // GeneralNumber keeps fractions, so 12.5 miles reads "12.5" and is not rounded.
    return "[FFEE00][b]" + GeneralNumber(totalMiles) + "[/b][-] total miles driven\n[sup][FFBB00]" +
           GeneralNumber(sessionMiles) + "[-] this session[/sup]";
}

void DisplayMilesDriven::OnEnable() {
    const core::VehicleManagerSeam* vehicles = core::VehicleManagerSeam::Instance();
    // The label keeps its earlier text when there is no vehicle manager to ask.
    if (label == nullptr || vehicles == nullptr) return;
    label->SetText(
        MilesText(float(vehicles->TotalDriveDistance()), float(vehicles->TotalDriveDistanceSession())));
}

}  // namespace hv::hud

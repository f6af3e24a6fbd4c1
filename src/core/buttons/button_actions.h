#pragma once

namespace hv::core {

class ButtonHandler;

// Runs the action of the button's type against the managers in the scene; managers that are not there
// are skipped (and logged once). False when the type has no action.
bool RunButtonAction(ButtonHandler& button);

// The groups of actions, one file each.
bool RunFlowAction(ButtonHandler& button);     // menus, pause, back screen, controls, consent, rating
bool RunDrivingAction(ButtonHandler& button);  // trucks, sirens, trailers, radio, mission rewards

// The link button's action, also on the coupling key: couples the trailer in reach (a broken-off one
// too) and starts or continues its delivery.
void CoupleTrailer();

}  // namespace hv::core

/*
 * Tries the flow, driving and options groups in turn, stopping at the first match.
 */
#include "core/buttons/button_actions.h"

#include "core/buttons/options_actions.h"

namespace hv::core {

bool RunButtonAction(ButtonHandler& button) {
    return RunFlowAction(button) || RunDrivingAction(button) || RunOptionsAction(button);
}

}  // namespace hv::core

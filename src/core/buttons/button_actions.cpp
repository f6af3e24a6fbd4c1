#include "core/buttons/button_actions.h"

namespace hv::core {

bool RunButtonAction(ButtonHandler& button) {
    return RunFlowAction(button) || RunDrivingAction(button);
}

}  // namespace hv::core

/*
 * Matches each widget's active state to whether a touchscreen is present, skipping null entries
 * and widgets already in that state.
 */
#include "core/screens/touch_screen_only.h"

#include "core/game/input_words.h"
#include "engine/core/game_object.h"

namespace hv::core {

void TouchScreenOnly::Apply() {
    const bool show = TouchScreenPresent();
    for (GameObject* widget : widgets)
        if (widget != nullptr && widget->activeSelf() != show) widget->SetActive(show);
}

}  // namespace hv::core

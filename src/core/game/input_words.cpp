/*
 * Chooses between touch and key wording through one touchscreen test; with no input state the key
 * wording is used.
 */
#include "core/game/input_words.h"

#include "engine/input/input_state.h"

namespace hv::core {

bool TouchScreenPresent() {
    const InputState* input = InputState::Instance();
    return input != nullptr && input->hasTouchScreen();
}

std::string_view TouchOrKeys(std::string_view touchText, std::string_view keysText) {
    return TouchScreenPresent() ? touchText : keysText;
}

}  // namespace hv::core

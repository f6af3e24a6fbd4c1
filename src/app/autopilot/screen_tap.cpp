#include "app/autopilot/screen_tap.h"

#include <algorithm>
#include <string>

#include "core/buttons/button_handler.h"
#include "core/buttons/button_types.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/render/ui_frame.h"
#include "engine/ui/ui_rect.h"

namespace hv::app {
namespace {

constexpr int kTapTouchId = 4242;  // far from the ids real fingers get

const ui::UiRect* ShownRect(const World& world, std::string_view action) {
    for (const core::ButtonHandler* button : world.FindObjectsOfType<core::ButtonHandler>()) {
        if (!button->isActiveAndEnabled() || core::NameOf(button->ButtonActionType) != action) continue;
        const ui::UiRect* rect = button->gameObject().GetComponent<ui::UiRect>();
        if (rect != nullptr && rect->screenRect().size().x > 0.0f) return rect;
    }
    return nullptr;
}

void RemoveTapTouch(InputState& input) {
    auto& touches = input.touches();
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const InputState::Touch& t) { return t.id == kTapTouchId; }),
                  touches.end());
}

}  // namespace

bool ButtonShown(const World& world, std::string_view action) {
    return ShownRect(world, action) != nullptr;
}

Routine TapButton(World& world, std::string_view nameView, bool* tapped) {
    const std::string name(nameView);
    if (tapped != nullptr) *tapped = false;
    const ui::UiRect* rect = ShownRect(world, name);
    InputState* input = InputState::Instance();
    if (rect == nullptr || input == nullptr) co_return;
    const UiFrame* frame = UiFrame::Instance();
    const float height = frame != nullptr ? static_cast<float>(frame->screenSize.y) : 720.0f;
    // Interface rects count from the top, touches from the bottom.
    const glm::vec2 centre = rect->screenRect().center();
    InputState::Touch touch;
    touch.id = kTapTouchId;
    touch.position = {centre.x, height - centre.y};
    touch.phase = InputState::Touch::Phase::Began;
    RemoveTapTouch(*input);
    input->touches().push_back(touch);
    input->SetLastDeviceKind("touch");
    co_await NextFrame{};
    for (InputState::Touch& t : input->touches())
        if (t.id == kTapTouchId) t.phase = InputState::Touch::Phase::Ended;
    co_await NextFrame{};
    RemoveTapTouch(*input);
    if (tapped != nullptr) *tapped = true;
}

}  // namespace hv::app

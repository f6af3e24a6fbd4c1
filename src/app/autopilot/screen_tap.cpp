/*
 * Finds buttons that are on screen and presses them by putting a made-up touch into InputState,
 * where the interface reads it like a finger's. Buttons with an action are looked up by ShownRect,
 * plain answer buttons by ShownAnswerRect, and the yes-or-no queries share these lookups with the
 * taps. Each tap ends in TapRect, which spreads press and release over two frame waits. Taps share
 * one touch id, so run them one after another: a second tap would remove the first one's touch.
 */
#include "app/autopilot/screen_tap.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/buttons/button_handler.h"
#include "core/buttons/button_types.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/render/ui_frame.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_system.h"

namespace hv::app {
namespace {

constexpr int kTapTouchId = 4242;  // far from the ids real fingers get

// Width alone decides; a missing rect or one of zero width does not count as shown.
bool OnScreen(const ui::UiRect* rect) {
    return rect != nullptr && rect->screenRect().size().x > 0.0f;
}

const ui::UiRect* ShownRect(const World& world, std::string_view action, std::optional<int> parameter) {
    for (const core::ButtonHandler* button : world.FindObjectsOfType<core::ButtonHandler>()) {
        if (!button->isActiveAndEnabled() || core::NameOf(button->buttonActionType) != action) continue;
        // No parameter accepts whatever the button passes, while 0 is a real value and matches
        // only a button passing 0.
        if (parameter && button->intPassParameter != *parameter) continue;
        const ui::UiRect* rect = button->gameObject().GetComponent<ui::UiRect>();
        if (OnScreen(rect)) return rect;
    }
    return nullptr;
}

// A plain button (one without a button action) inside an object named `container`.
const ui::UiRect* ShownAnswerRect(const World& world, std::string_view container) {
    for (const ui::UiButton* button : world.FindObjectsOfType<ui::UiButton>()) {
        if (!button->isActiveAndEnabled() || !button->interactable) continue;
        if (button->gameObject().GetComponent<core::ButtonHandler>() != nullptr) continue;
        bool inside = false;
        // Climbs from the button's own object to the root, so the container may be any number of
        // levels up. The loop ends at the first match, before a higher parent could turn the
        // result false again.
        for (const Transform* t = &button->transform(); t != nullptr && !inside; t = t->parent())
            inside = t->gameObject().name() == container;
        const ui::UiRect* rect = button->gameObject().GetComponent<ui::UiRect>();
        if (inside && OnScreen(rect)) return rect;
    }
    return nullptr;
}

// Matching by id leaves other touches alone. It also runs before a new tap, so a leftover from an
// unfinished one cannot double the id.
void RemoveTapTouch(InputState& input) {
    auto& touches = input.touches();
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const InputState::Touch& t) { return t.id == kTapTouchId; }),
                  touches.end());
}

// What lies over the button, for the log: a tap that lands on something else does nothing.
void SayWhenCovered(const World& world, const ui::UiRect& rect, const std::string& name, glm::vec2 centre) {
    const ui::UiSystem* ui = world.FindSystem<ui::UiSystem>();
    if (ui == nullptr) return;
    const ui::UiSelectable* hit = ui->HitTest(centre);
    // The button itself is what the finger would hit, so there is nothing to report. This check
    // only logs; the tap goes ahead either way.
    if (hit != nullptr && &hit->gameObject() == &rect.gameObject()) return;
    std::string over;
    // The hit test yields just one selectable, so each enabled graphic that takes raycasts at this
    // point is listed too, to show what blocks the button.
    for (const ui::UiGraphic* g : world.FindObjectsOfType<ui::UiGraphic>()) {
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        const ui::UiRect* r = g->gameObject().GetComponent<ui::UiRect>();
        if (r != nullptr && r->screenRect().Contains(centre)) over += " " + g->gameObject().name();
    }
    log::Debug("autopilot: {} is covered by {}; under the finger:{}", name,
               hit != nullptr ? hit->gameObject().name() : std::string("something that is not a button"),
               over);
}

// The name is taken by value because a coroutine outlives the call that starts it. `tapped` is
// written again after the last wait, so the caller must keep it alive until then. The rect is read
// only before the first wait and may vanish afterwards.
Routine TapRect(World& world, const ui::UiRect* rect, std::string name, bool* tapped) {
    if (tapped != nullptr) *tapped = false;
    InputState* input = InputState::Instance();
    if (rect == nullptr || input == nullptr) co_return;
    const UiFrame* frame = UiFrame::Instance();
    const float height = frame != nullptr ? static_cast<float>(frame->screenSize.y) : 720.0f;
    // Interface rects count from the top, touches from the bottom.
    const glm::vec2 centre = rect->screenRect().center();
    SayWhenCovered(world, *rect, name, centre);
    InputState::Touch touch;
    touch.id = kTapTouchId;
    // With a height of 720, a centre 100 from the top becomes 620 from the bottom.
    touch.position = {centre.x, height - centre.y};
    touch.phase = InputState::Touch::Phase::Began;
    RemoveTapTouch(*input);
    input->touches().push_back(touch);
    input->SetLastDeviceKind("touch");
    co_await NextFrame{};
    // The touch is looked up again by id, since the list may have changed during the wait and an
    // old reference could dangle.
    for (InputState::Touch& t : input->touches())
        if (t.id == kTapTouchId) t.phase = InputState::Touch::Phase::Ended;
    // The ended touch stays for one frame so that the release can be seen before it is removed.
    co_await NextFrame{};
    RemoveTapTouch(*input);
    // True means the touch was played to its end, not that the button reacted.
    if (tapped != nullptr) *tapped = true;
}

}  // namespace

bool ButtonShown(const World& world, std::string_view action, std::optional<int> parameter) {
    return ShownRect(world, action, parameter) != nullptr;
}

std::vector<std::string> ShownButtonActions(const World& world) {
    std::vector<std::string> out;
    for (const core::ButtonHandler* button : world.FindObjectsOfType<core::ButtonHandler>()) {
        if (!button->isActiveAndEnabled() || !OnScreen(button->gameObject().GetComponent<ui::UiRect>()))
            continue;
        std::string name(core::NameOf(button->buttonActionType));
        // Keeps the order in which buttons were found; truck buttons that share an action but
        // differ in parameter give one entry.
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
    }
    return out;
}

Routine TapButton(World& world, std::string_view action, bool* tapped, std::optional<int> parameter) {
    const ui::UiRect* rect = ShownRect(world, action, parameter);
    if (tapped != nullptr) *tapped = false;
    if (rect == nullptr) co_return;
    co_await TapRect(world, rect, std::string(action), tapped);
}

Routine TapControl(World& world, const ui::UiRect* rect, std::string name, bool* tapped) {
    if (tapped != nullptr) *tapped = false;
    // The rect comes from the caller rather than a lookup, so null and visibility are checked
    // here.
    if (!OnScreen(rect)) co_return;
    co_await TapRect(world, rect, std::move(name), tapped);
}

bool AnswerShown(const World& world, std::string_view container) {
    return ShownAnswerRect(world, container) != nullptr;
}

Routine TapAnswer(World& world, std::string_view container, bool* tapped) {
    const ui::UiRect* rect = ShownAnswerRect(world, container);
    if (tapped != nullptr) *tapped = false;
    if (rect == nullptr) co_return;
    co_await TapRect(world, rect, std::string(container), tapped);
}

}  // namespace hv::app

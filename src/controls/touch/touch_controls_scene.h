#pragma once

namespace hv {
class GameObject;
class Transform;
class World;
}  // namespace hv

namespace hv::core {
class GameManager;
}

namespace hv::controls {

class TouchControls;

// Builds the on-screen driving controls into the in-game screen, inside the safe area: for each control
// method (pedal and turn buttons, tilt with pedals, the steering wheel with pedals) a container with a
// right-handed layout (pedals under the right thumb, steering under the left) and its mirror for the
// left hand, and hands them to the game manager, which shows the chosen method's container and the
// layout of the chosen hand. `controlSelect` is the control-select screen, whose Tilt tile says when
// there is no sensor. Returns the manager (null without an in-game screen).
TouchControls* AddTouchControls(World& world, Transform* ingameParent, GameObject* controlSelect,
                                core::GameManager* game);

}  // namespace hv::controls

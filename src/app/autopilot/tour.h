#pragma once

#include <string>
#include <vector>

#include "app/app_options.h"
#include "engine/core/component.h"

namespace hv {
class Platform;
class World;
}  // namespace hv

namespace hv::app {

class Autopilot;

// The whole game the way a new player meets it: the first-launch screens, the menus to the level
// select, a delivery on map 1, the pause screen, back to the menu, a delivery on map 0. Every screen
// passed and every tap is a step, with the cash at that moment.
class Tour : public Component {
public:
    std::vector<std::string> steps;
    std::string failed;  // empty while every stage has worked
    bool finished = false;

    void Start() override;

private:
    Routine Play();
    Routine Deliver(int map, bool* delivered);
    void Step(const std::string& text);

    Autopilot* pilot_ = nullptr;
};

// For `--autoplay tour`: adds the tour to a game that starts on its first screen, runs it, prints
// the steps and returns 0 when every stage worked.
int RunTour(World& world, Platform& platform, const AppOptions& options);

}  // namespace hv::app

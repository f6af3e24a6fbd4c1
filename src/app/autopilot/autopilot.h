#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/app_options.h"
#include "engine/core/component.h"

namespace hv {
class Platform;
class World;
}  // namespace hv

namespace hv::app {

// What the driver's hands do this frame: steering -1 (left) .. 1 (right), pedals 0..1.
struct DriveCommand {
    float steer = 0.0f;
    float throttle = 0.0f;
    float brake = 0.0f;
};

// Follows a path of world points: aims at the point `lookAhead` metres further along from the one
// nearest the truck and holds `cruise` m/s, slowing for the end of the path. `reverse` backs along it.
DriveCommand FollowPath(const std::vector<glm::vec3>& path, const glm::vec3& position,
                        const glm::vec3& forward, float speed, float lookAhead, float cruise,
                        bool reverse = false);

struct AutopilotReport {
    int deliveriesWanted = 0;
    int deliveriesDone = 0;
    int cashBefore = 0;
    int cashAfter = 0;
    std::vector<std::string> steps;
    std::string stoppedBecause;  // empty when every delivery was made
};

// Plays deliveries through the input layer: the logical names below are written into hv::InputState
// as a player's devices would write them.
class Autopilot : public Component {
public:
    int deliveries = 1;
    std::string steerAxis = "left_analog_horizontal";
    std::string throttleAxis = "right_trigger";
    std::string brakeAxis = "left_trigger";
    std::string linkButton = "btn_top";
    float cruiseSpeed = 12.0f;  // m/s
    AutopilotReport report;
    bool finished = false;

    void Start() override;
    void Update() override;

private:
    Routine Play();
    void Apply(const DriveCommand& command);
    void Step(std::string text);
};

// For `--headless --autoplay deliveries=N`: adds the autopilot, runs frames until it is done or the
// frame budget is used, prints the report and returns 0 when every delivery was made.
int RunAutopilot(World& world, Platform& platform, const AppOptions& options, int deliveries);

}  // namespace hv::app

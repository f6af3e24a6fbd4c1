#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/app_options.h"
#include "app/autopilot/traffic_watch.h"
#include "engine/core/component.h"

namespace hv {
class Platform;
class World;
}  // namespace hv

namespace hv::app {

class TouchHands;

// What the driver's hands do this frame: steering -1 (left) .. 1 (right), pedals 0..1.
struct DriveCommand {
    float steer = 0.0f;
    float throttle = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;
};

// Follows a path of world points: aims at the point `lookAhead` metres further along from the one
// nearest the truck and holds `cruise` m/s, slowing for the end of the path and braking ahead for its
// corners. `reverse` backs along it; `onRoad` keeps left in the lane and swings wide for right turns, at
// most `wideRight` metres (the default is the full swing; less while the lane it swings into is taken).
inline constexpr float kWideRight = 2.2f;
DriveCommand FollowPath(const std::vector<glm::vec3>& path, const glm::vec3& position,
                        const glm::vec3& forward, float speed, float lookAhead, float cruise,
                        bool reverse = false, bool onRoad = false, float wideRight = kWideRight);

// The road `route` runs from the point on it nearest `from` onwards, sampled every couple of metres and
// shifted `sideways` metres to the left around a car standing `carAlong` metres along it: out before the
// car, beside it, and back `rigBehind` metres past it so the whole rig clears it.
std::vector<glm::vec3> PassingLine(const std::vector<glm::vec3>& route, const glm::vec3& from, float carAlong,
                                   float sideways, float rigBehind);

// Pedals that bring a truck rolling at `speed` m/s (negative backwards) to rest: throttle against a
// slow backwards roll, brake against a forward one, nothing once stopped (brake held at rest drives
// backwards). Reversing faster than walking pace the controls turn either pedal into reverse drive, so
// only the handbrake slows the truck there.
DriveCommand StoppingPedals(float speed);

struct AutopilotReport {
    int deliveriesWanted = 0;
    int deliveriesDone = 0;
    int cashBefore = 0;
    int cashAfter = 0;
    int paid = 0;  // the sum of the result screens' pay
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
    std::string handbrakeAxis = "left_bumper";
    // Actions of the on-screen buttons a finger taps: the in-game link button, the result screen's collect
    // button, and the answers to the first-drive questions (controls, then hands).
    std::string linkButton = "RepairTrailer";
    std::string rewardButton = "LevelCompletedReward";
    // Collect with the x5 button and watch its rewarded advert (the regular button when none is offered).
    bool takeX5 = false;
    std::vector<std::string> firstDriveAnswers{"SelectJoystickControls", "RightHandedMode"};
    int coupleAttempts = 3;     // drives out and backs onto the trailer this often before giving up
    float hitchBehind = 2.0f;   // m from the truck's origin back to its fifth wheel
    float cruiseSpeed = 12.0f;  // m/s
    AutopilotReport report;
    bool finished = false;
    bool printSteps = false;  // each step to standard output as it happens, besides the report
    // Asks for a picture of the next frame: "link" just before the link press, "hauling" a while into
    // the haul, "result" when the result screen is up.
    std::function<void(const std::string& name)> takePicture;

    // Drive with fingers on the on-screen controls of this touch method ("buttons", "wheel", "tilt"),
    // chosen on the control-select screen with the hand below; empty: through the controller axes above.
    std::string touchControls;
    bool leftHanded = false;

    // Off: the autopilot plays nothing by itself and lends its driving skills (below) to another player.
    bool playOnStart = true;

    void Start() override;
    void Update() override;

    // Driving skills, each a routine that holds the controls until it is done or gives up.
    // Backs onto the nearest attachable trailer and taps the link button; coupled() says if it held.
    Routine Couple();
    bool coupled() const { return coupled_; }
    // Out of the trailer bay and through the yard's gate.
    Routine LeaveTheBay();
    // Along the route to the job's destination and into the drop-off zone, until the job ends.
    Routine Haul();
    Routine ReturnToYard();
    Routine StopTruck(float seconds);
    Routine BackUp(float metres);
    void Apply(const DriveCommand& command);

    Autopilot();
    ~Autopilot() override;

private:
    Routine Play();
    // Taps away the questions shown over the screen (the rating prompt after a delivery), waiting up to
    // `waitFor` seconds for one to come up.
    Routine AnswerQuestions(float waitFor);
    // Picks the touch method and hand on the control-select screens (the first-drive question, or the
    // in-game controls button).
    Routine ChooseTouchControls();
    std::unique_ptr<TouchHands> hands_;
    DriveCommand lastCommand_;
    // Holds back while a traffic car is in the way ahead or about to cross the truck's path.
    DriveCommand GiveWay(DriveCommand command);
    // How far the rig may swing out before a right turn now: into the oncoming lane only while it is free.
    float WideRoom(const Transform& truck) const;
    // Round a car that stands still in the lane ahead at `car`, the road running along `road`: out into the
    // next lane on the left, past it by the rig's length, and back.
    Routine PassStoppedCar(std::vector<glm::vec3> line, glm::vec3 car);
    // A car stood still in the lane ahead that can be passed now, or nothing.
    std::optional<TrafficWatch::CarAhead> CarToPass(const Transform& truck,
                                                    const std::vector<glm::vec3>& route, float toZone) const;
    float waitedForTraffic_ = 0.0f;
    // Looks along `route` for the next junction: GiveWay watches for crossing cars further before one.
    void NoteJunctionAhead(const Transform& truck, const std::vector<glm::vec3>& route);
    float junctionAhead_ = 1e30f;  // m along the route to the next junction, as last looked
    float junctionLookIn_ = 0.0f;
    // Pulls forward steering away from the fold until the trailer is about in line behind the truck (a rig
    // bent too far cannot be backed: backing folds it further).
    Routine Straighten();
    // Set by GiveWay when a car has stood in front for long; the driving routine then backs off a few
    // metres (BackOffFromTraffic) so a car waiting for the rig has room to go. At most a few times a place.
    static constexpr int kBackOffsPerPlace = 3;
    static constexpr float kBackOffDistance = 6.0f;  // m
    bool backOffWanted_ = false;
    int backOffsHere_ = 0;
    glm::vec3 backOffAt_{1e9f};
    Routine BackOffFromTraffic();
    TrafficWatch traffic_;

    bool coupled_ = false;
    void Step(std::string text);
};

// For `--headless --autoplay deliveries=N`: adds the autopilot, runs frames until it is done or the
// frame budget is used, prints the report and returns 0 when every delivery was made.
int RunAutopilot(World& world, Platform& platform, const AppOptions& options, int deliveries);

}  // namespace hv::app

#include "app/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/game_loop.h"
#include "core/game/game_manager.h"
#include "core/seams/currency_manager_screens_seam.h"
#include "core/seams/missions_manager_screens_seam.h"
#include "core/seams/vehicle_manager_screens_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "driving/missions/missions_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "hud/minimap/minimap_manager.h"

namespace hv::app {
namespace {

int Cash() {
    const core::CurrencyManagerScreensSeam* cash = core::CurrencyManagerScreensSeam::Instance();
    return cash != nullptr ? cash->Currency() : 0;
}

Transform* TruckTransform() {
    core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
    core::VehicleSeam* truck = roster != nullptr ? roster->GetActiveVehicle() : nullptr;
    return truck != nullptr ? truck->VehicleTransform() : nullptr;
}

}  // namespace

DriveCommand FollowPath(const std::vector<glm::vec3>& path, const glm::vec3& position,
                        const glm::vec3& forward, float speed, float lookAhead, float cruise, bool reverse) {
    DriveCommand command;
    if (path.size() < 2) {
        command.brake = 1.0f;
        return command;
    }
    // The closest point on the path, then `lookAhead` metres further along it.
    std::size_t segment = 0;
    float bestT = 0.0f, best = 1e30f;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec2 a(path[i].x, path[i].z), b(path[i + 1].x, path[i + 1].z), p(position.x, position.z);
        const float len2 = glm::dot(b - a, b - a);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, b - a) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::distance(a + (b - a) * t, p);
        if (d < best) {
            best = d;
            segment = i;
            bestT = t;
        }
    }
    glm::vec3 target = glm::mix(path[segment], path[segment + 1], bestT);
    float left = lookAhead;
    float remaining = glm::distance(target, path[segment + 1]);
    for (std::size_t i = segment + 1; i + 1 < path.size(); ++i)
        remaining += glm::distance(path[i], path[i + 1]);
    for (std::size_t i = segment; i + 1 < path.size() && left > 0.0f; ++i) {
        const glm::vec3 end = path[i + 1];
        const float step = glm::distance(target, end);
        if (step >= left) {
            target += (end - target) * (left / step);
            left = 0.0f;
        } else {
            target = end;
            left -= step;
        }
    }
    const glm::vec3 to = target - position;
    const glm::vec3 heading = reverse ? -forward : forward;
    // Positive when the aim point lies to the right (+X is right of +Z).
    const float side = heading.z * to.x - heading.x * to.z;
    const float ahead = heading.x * to.x + heading.z * to.z;
    const float angle = std::atan2(side, std::max(ahead, 0.01f));
    command.steer = std::clamp(angle / 0.6f, -1.0f, 1.0f) * (reverse ? -1.0f : 1.0f);
    const float wanted =
        std::min(cruise, std::max(1.5f, 0.4f * remaining)) * (std::abs(angle) > 0.8f ? 0.5f : 1.0f);
    if (speed < wanted - 0.5f)
        command.throttle = std::clamp((wanted - speed) / 4.0f, 0.2f, 1.0f);
    else if (speed > wanted + 1.0f)
        command.brake = std::clamp((speed - wanted) / 4.0f, 0.2f, 1.0f);
    return command;
}

void Autopilot::Step(std::string text) {
    log::Info("autopilot: {}", text);
    report.steps.push_back(std::move(text));
}

void Autopilot::Apply(const DriveCommand& command) {
    InputState* input = InputState::Instance();
    if (input == nullptr) return;
    input->SetAxis(steerAxis, command.steer);
    input->SetAxis(throttleAxis, command.throttle);
    input->SetAxis(brakeAxis, command.brake);
    input->SetLastDeviceKind("controller");
}

void Autopilot::Start() {
    report.deliveriesWanted = deliveries;
    report.cashBefore = Cash();
    StartRoutine(Play());
}

void Autopilot::Update() {}

Routine Autopilot::Play() {
    // Wait for map entry: the game is in a map and a truck is out.
    float waited = 0.0f;
    while (TruckTransform() == nullptr) {
        co_await NextFrame{};
        waited += time().unscaledDeltaTime;
        if (waited > 30.0f) {
            report.stoppedBecause = "no active truck after 30 s (is the truck roster in the scene?)";
            finished = true;
            co_return;
        }
    }
    Step("truck out on the map");
    for (int done = 0; done < deliveries; ++done) {
        core::VehicleManagerScreensSeam* trucks = core::VehicleManagerScreensSeam::Instance();
        if (trucks == nullptr) {
            report.stoppedBecause = "no truck roster to couple a trailer with";
            break;
        }
        // Coupling: the link button, pressed the way a player would, once a trailer is in reach.
        if (!trucks->IsActiveVehicleCoupled()) {
            if (InputState* input = InputState::Instance()) input->SetButton(linkButton, true);
            co_await NextFrame{};
            if (InputState* input = InputState::Instance()) input->SetButton(linkButton, false);
            co_await WaitForSeconds{0.5f};
        }
        driving::MissionsManager* missions = driving::MissionsManager::Instance();
        if (missions == nullptr || missions->GetCurrentActiveMission() == nullptr) {
            report.stoppedBecause =
                "coupling started no job (reversing up to a trailer is not automated yet)";
            break;
        }
        Step("coupled; job \"" + missions->GetCurrentActiveMission()->MissionTitle + "\"");
        // Drive the route the minimap shows until the job ends.
        float budget = 900.0f;
        while (missions->GetCurrentActiveMission() != nullptr && budget > 0.0f) {
            Transform* truck = TruckTransform();
            const hud::MinimapManager* minimap = hud::MinimapManager::Instance();
            if (truck != nullptr && minimap != nullptr) {
                const core::VehicleSeam* active = core::VehicleManagerSeam::Instance()->GetActiveVehicle();
                (void)active;
                Apply(FollowPath(minimap->CurrentRoute().points, truck->position(), truck->forward(), 0.0f,
                                 12.0f, cruiseSpeed));
            }
            budget -= time().deltaTime;
            co_await NextFrame{};
        }
        Apply({0.0f, 0.0f, 1.0f});
        if (missions->GetLastMission() == nullptr || !missions->GetLastMission()->Success) {
            report.stoppedBecause = "the delivery did not complete";
            break;
        }
        missions->GiveRegularReward();
        ++report.deliveriesDone;
        Step("delivered, paid " +
             std::to_string(static_cast<int>(missions->GetLastMission()->RelativeReward)));
    }
    report.cashAfter = Cash();
    finished = true;
}

int RunAutopilot(World& world, Platform& platform, const AppOptions& options, int deliveries) {
    Autopilot& pilot = world.CreateObject("Autopilot").AddComponent<Autopilot>();
    pilot.deliveries = deliveries;
    AppOptions run = options;
    if (!run.frames) run.frames = static_cast<std::uint64_t>(deliveries) * 60u * 60u * 15u;
    // Frame by frame so the run stops as soon as the autopilot is done.
    AppOptions one = run;
    one.frames = 1;
    for (std::uint64_t f = 0; f < *run.frames && !pilot.finished; ++f) RunFrames(world, platform, one);
    if (!pilot.finished) pilot.report.stoppedBecause = "frame budget used up";
    pilot.report.cashAfter = Cash();
    const AutopilotReport& r = pilot.report;
    for (const std::string& step : r.steps) std::printf("autopilot: %s\n", step.c_str());
    std::printf("autopilot: deliveries %d of %d, cash before %d, cash after %d%s%s\n", r.deliveriesDone,
                r.deliveriesWanted, r.cashBefore, r.cashAfter,
                r.stoppedBecause.empty() ? "" : ", stopped: ", r.stoppedBecause.c_str());
    std::fflush(stdout);
    return r.deliveriesDone == r.deliveriesWanted ? 0 : 1;
}

}  // namespace hv::app

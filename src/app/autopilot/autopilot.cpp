#include "app/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/autopilot/autopilot_ad_paths.h"
#include "app/autopilot/autopilot_consent.h"
#include "app/autopilot/autopilot_rating.h"
#include "app/autopilot/autopilot_refuel.h"
#include "app/autopilot/junction_ahead.h"
#include "app/autopilot/rig_state.h"
#include "app/autopilot/screen_tap.h"
#include "app/autopilot/screen_walk.h"
#include "app/autopilot/touch_hands.h"
#include "app/game_loop.h"
#include "core/game/game_manager.h"
#include "core/seams/currency_manager_screens_seam.h"
#include "core/seams/missions_manager_screens_seam.h"
#include "core/seams/vehicle_manager_screens_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "driving/missions/missions_manager.h"
#include "driving/trailers/trailer_controller.h"
#include "driving/yard/trailer_data.h"
#include "driving/yard/trailers_manager.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/vehicle/vehicle_controller.h"
#include "hud/minimap/lane_route.h"
#include "hud/minimap/minimap_manager.h"
#include "traffic/traffic_lane_manager.h"

namespace hv::app {
namespace {

float AngleDegrees(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 fa = Flat3(a), fb = Flat3(b);
    const float la = glm::length(fa), lb = glm::length(fb);
    if (la < 1e-4f || lb < 1e-4f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(fa, fb) / (la * lb), -1.0f, 1.0f)));
}

// The attachable trailer nearest the truck, as the player sees the highlighted ones at the yard.
driving::TrailerData* NearestFreeTrailer(const glm::vec3& from) {
    driving::TrailersManager* trailers = driving::TrailersManager::Instance();
    if (trailers == nullptr) return nullptr;
    driving::TrailerData* best = nullptr;
    float bestDistance = 250.0f;
    for (const auto& record : trailers->trailers) {
        if (record == nullptr || !record->isAttachable || record->controllerComp == nullptr) continue;
        if (!record->controllerComp->gameObject().activeInHierarchy()) continue;
        const float d = glm::distance(record->controllerComp->transform().position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = record.get();
        }
    }
    return best;
}

// Middle of everything the trailer is made of; the drop-off check wants all of it in the zone.
std::optional<glm::vec3> TrailerMiddle() {
    core::VehicleSeam* truck = Truck();
    core::TrailerControlSeam* trailer = truck != nullptr ? truck->TrailerControl() : nullptr;
    if (trailer == nullptr) return std::nullopt;
    const std::vector<core::Bounds> parts = trailer->AllColliders();
    if (parts.empty()) return std::nullopt;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const core::Bounds& b : parts) {
        lo = glm::min(lo, b.min());
        hi = glm::max(hi, b.max());
    }
    return (lo + hi) * 0.5f;
}

// The route without its first point: the minimap pins that one to the truck, and the lane sample
// after it can lie behind the truck, so following the pinned start would aim back over the truck.
std::vector<glm::vec3> LanePart(const std::vector<glm::vec3>& route) {
    if (route.size() < 3) return route;
    return {route.begin() + 1, route.end()};
}

// Signed angle (radians) between the truck's nose and the trailer's, positive when the truck has turned
// left of its trailer. Past the hitch's yaw stop the coupling takes the whole rig's weight and snaps.
std::optional<float> Articulation(const Transform& truck, float hitchBehind) {
    const std::optional<glm::vec3> middle = TrailerMiddle();
    if (!middle) return std::nullopt;
    const glm::vec3 hitch = truck.position() - truck.forward() * hitchBehind;
    const glm::vec3 t = Flat(hitch - *middle), f = Flat(truck.forward());
    return std::atan2(f.z * t.x - f.x * t.z, glm::dot(f, t));
}

// Steering that would fold the rig further past `kFoldAngle` is taken back, so a square corner is
// driven wide instead of jackknifing into the hitch's stop.
constexpr float kFoldAngle = 0.75f;
DriveCommand KeepFromFolding(DriveCommand command, std::optional<float> articulation) {
    if (!articulation) return command;
    const float over = std::abs(*articulation) - kFoldAngle;
    if (over <= 0.0f) return command;
    // Positive articulation: left turn so far; more left (negative steer) folds it further.
    const float unfold = *articulation > 0.0f ? 1.0f : -1.0f;
    if (command.steer * unfold < 0.0f) command.steer = unfold * std::min(1.0f, over * 2.0f);
    return command;
}

// No post, wall or building across a rig-wide lane from `a` to `b` (at cab height).
bool WayIsClear(const glm::vec3& a, const glm::vec3& b) {
    core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
    core::VehicleSeam* truck = roster != nullptr ? roster->GetActiveVehicle() : nullptr;
    Transform* at = truck != nullptr ? truck->VehicleTransform() : nullptr;
    PhysicsWorld* physics = at != nullptr ? PhysicsWorld::Of(at->gameObject().world()) : nullptr;
    if (physics == nullptr) return true;
    LayerMask solid = 0;
    for (const char* layer : {"Obstacles", "Props"})
        if (const int l = LayerNames::Find(layer); l >= 0) solid |= LayerBit(l);
    if (solid == 0) return true;
    const float length = glm::distance(a, b);
    for (float d = 0.0f; d <= length; d += 2.0f) {
        const glm::vec3 p = glm::mix(a, b, length > 0.0f ? d / length : 0.0f) + glm::vec3(0.0f, 1.5f, 0.0f);
        if (!physics->OverlapSphere(p, 2.2f, solid).empty()) return false;
    }
    return true;
}

// The steering's aim as a direction on the ground: where the cab is about to go. Turning into a junction
// the cars in the way stand off to the side of the nose, not straight ahead of it.
glm::vec3 AimOf(const Transform& truck, float steer) {
    const glm::vec3 ahead = Flat(truck.forward()), right(ahead.z, 0.0f, -ahead.x);
    const float yaw = std::clamp(steer, -1.0f, 1.0f) * 0.6f;  // FollowPath steers full at 0.6 rad
    return Flat(ahead * std::cos(yaw) + right * std::sin(yaw));
}

// A traffic car in a box ahead of the cab, along where it steers, as long as the distance the rig needs
// to stop.
bool TrafficAhead(const Transform& truck, float speed, float steer = 0.0f) {
    PhysicsWorld* physics = PhysicsWorld::Of(truck.gameObject().world());
    if (physics == nullptr) return false;
    const LayerMask traffic = TrafficLayers();
    if (traffic == 0) return false;
    const float length = std::clamp(6.0f + std::max(speed, 0.0f) * 2.2f, 8.0f, 40.0f);
    const glm::vec3 aim = AimOf(truck, steer);
    const glm::vec3 nose = truck.position() + Flat(truck.forward()) * 4.0f;
    const glm::vec3 centre = nose + aim * (length * 0.5f) + truck.up() * 1.2f;
    const glm::quat facing = glm::angleAxis(std::atan2(aim.x, aim.z), glm::vec3(0.0f, 1.0f, 0.0f));
    return !physics->OverlapBox(centre, {1.3f, 1.0f, length * 0.5f}, facing, traffic).empty();
}

// A knocked car: it lies where it stopped until it can drive on or nobody sees it.
bool IsWreck(const World& world, const GameObject* car) {
    if (car == nullptr) return false;
    for (const TrafficLaneManager* traffic : world.FindObjectsOfType<TrafficLaneManager>(true))
        for (std::size_t id = 0; id < traffic->carObjects().size(); ++id)
            if (traffic->carObjects()[id].vehicleObj == car)
                return !traffic->IsCarOnRoad(static_cast<int>(id));
    return false;
}

int ItemsAboard() {
    const driving::TrailerData* trailer = CoupledTrailer();
    return trailer != nullptr ? trailer->controllerComp->CountItemsOnTrailer() : -1;
}

// What stands in the few metres before the cab: what a truck pushing in vain is up against.
std::string InFront(const Transform& truck) {
    PhysicsWorld* physics = PhysicsWorld::Of(truck.gameObject().world());
    if (physics == nullptr) return "?";
    std::string names;
    const glm::vec3 centre = truck.position() + truck.forward() * 6.0f + truck.up() * 1.2f;
    for (const Collider* c :
         physics->OverlapBox(centre, {1.6f, 1.0f, 2.5f}, truck.rotation(), ~LayerMask{0})) {
        const std::string& name = c->gameObject().name();
        if (&c->gameObject() == &truck.gameObject() || names.find(name) != std::string::npos) continue;
        names += (names.empty() ? "" : ", ") + name;
    }
    return names.empty() ? "nothing" : names;
}

// Where each wheel of the rig stands: what a stuck truck is caught on.
void LogWheels(const Transform& truck) {
    const auto dump = [](const char* what, const WheeledBody* body) {
        if (body == nullptr) return;
        const std::vector<WheelState>& states = body->wheelStates();
        for (std::size_t i = 0; i < states.size(); ++i) {
            const WheelState& w = states[i];
            log::Info("autopilot: {} wheel {} {} on {} at {:.2f},{:.2f},{:.2f} load {:.0f} N slip {:.2f}",
                      what, i, w.grounded ? "down" : "up",
                      w.ground != nullptr ? w.ground->gameObject().name() : std::string("nothing"),
                      w.worldPosition.x, w.worldPosition.y, w.worldPosition.z, w.suspensionForce,
                      w.longitudinalSlip);
        }
    };
    dump("truck", truck.gameObject().GetComponent<VehicleController>());
    if (const driving::TrailerData* trailer = CoupledTrailer())
        dump("trailer", trailer->controllerComp->gameObject().GetComponent<TrailerWheels>());
    if (PhysicsWorld* physics = PhysicsWorld::Of(truck.gameObject().world()))
        for (const glm::vec3& at :
             {truck.TransformPoint({1.2f, 0.0f, 0.0f}), truck.TransformPoint({-1.2f, 0.0f, 0.0f})})
            for (const RaycastHit& hit : physics->RaycastAll(at + glm::vec3(0, 5, 0), {0, -1, 0}, 20.0f))
                log::Info("autopilot: below {:.1f},{:.1f}: {} at {:.2f}", at.x, at.z,
                          hit.collider != nullptr ? hit.collider->gameObject().name() : std::string("?"),
                          hit.point.y);
    log::Info("autopilot: truck up {:.2f},{:.2f},{:.2f} at height {:.2f}", truck.up().x, truck.up().y,
              truck.up().z, truck.position().y);
}

// The traffic cars round a stuck rig and what each waits for: a queue that waits for the rig reads
// "waits for the truck" down its length.
void LogTrafficAround(const World& world, const glm::vec3& at, float radius = 35.0f) {
    for (const TrafficLaneManager* traffic : world.FindObjectsOfType<TrafficLaneManager>(true))
        for (int lane = 0; lane < traffic->LaneCount(); ++lane)
            for (const AIVehicleLaneData& car : traffic->CarsOnLane(lane)) {
                const CarData& data = traffic->carObjects()[static_cast<std::size_t>(car.vehicleId)];
                if (data.vehicleObj == nullptr || !data.vehicleObj->activeInHierarchy()) continue;
                const glm::vec3 p = data.vehicleObj->transform().position();
                if (glm::distance(Flat3(p), Flat3(at)) > radius) continue;
                const char* why = car.lastBlockageReason == BlockageType::Player ? "waits for the truck"
                                  : car.lastBlockageReason == BlockageType::AI   ? "waits for a car"
                                  : car.lastBlockageReason == BlockageType::None ? "free"
                                                                                 : "waits for a siren";
                log::Info("autopilot: car {} at {:.1f},{:.1f} on lane {} at {:.2f}, {:.1f} m/s, {}{}",
                          car.vehicleId, p.x, p.z, lane, car.vehicleProgress,
                          car.vehicleSpeed * TrafficLaneManager::kUnitSpeed, why,
                          traffic->IsCarOnRoad(car.vehicleId) ? "" : ", knocked off the road");
            }
}

}  // namespace

// How far ahead a bend is looked for (m), the speed a right-angle corner is taken at (m/s), and the
// braking planned for it (m/s²).
constexpr float kBendScan = 90.0f;
constexpr float kCornerSpeed = 3.0f;
constexpr float kComfortBraking = 0.8f;
constexpr float kCornerLength = 20.0f;  // m of road over which a heading change counts as one corner
// On the road: how far left of the lane's middle the rig aims (m), and how much further before a right
// turn seen within kWideScan metres. Only a little left: oncoming cars stop for a rig whose side comes
// within about a wide car's half-width and a margin of their lane's middle.
constexpr float kKeepLeft = 0.15f;
constexpr float kWideScan = 35.0f;
// Before a left turn the aim point, far along the bend, pulls the rig early over the centre line into the
// lane of the cars coming out of the junction: held this far right (m) for a square left turn.
constexpr float kHoldBeforeLeft = 1.0f;
// And once the turn begins within kLeftTurnNear metres, this much more (m): the aim point far round the bend
// cuts the corner, and a square left turn cut short puts the cab into the cars waiting at the stop line of
// the road it turns into (a rig swings in deep and late).
constexpr float kHoldInLeft = 1.5f;
constexpr float kLeftTurnNear = 12.0f;

DriveCommand FollowPath(const std::vector<glm::vec3>& fullPath, const glm::vec3& position,
                        const glm::vec3& forward, float speed, float lookAhead, float cruise, bool reverse,
                        bool onRoad, float wideRight) {
    DriveCommand command;
    // A route over a wrapping map's edge jumps to the far side: drive up to the edge, where the map
    // shifts under the truck and the route is planned again.
    std::size_t usable = fullPath.size();
    for (std::size_t i = 0; i + 1 < fullPath.size(); ++i)
        if (glm::distance(Flat3(fullPath[i]), Flat3(fullPath[i + 1])) > hud::kRouteWrapJump) {
            usable = i + 1;
            break;
        }
    std::vector<glm::vec3> path(fullPath.begin(), fullPath.begin() + static_cast<std::ptrdiff_t>(usable));
    if (usable < fullPath.size() && path.size() >= 2) {
        // On past the edge, at speed, the way the road runs there.
        const glm::vec3 last = path.back(), before = path[path.size() - 2];
        const float length = glm::distance(last, before);
        if (length > 1e-3f) path.push_back(last + (last - before) / length * 80.0f);
    }
    if (path.size() < 2) {
        command.brake = 1.0f;
        return command;
    }
    // The closest point on the path, then `lookAhead` metres further along it.
    const hud::RouteSpot nearest = hud::NearestOnRoute(path, position);
    const std::size_t segment = nearest.segment;
    const float bestT = nearest.t;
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
    const glm::vec3 heading = reverse ? -forward : forward;
    // Slow down before a bend: a rig entering a square corner at cruise snaps its trailer off. Each
    // corner ahead allows a speed by its angle, and the speed now is what still brakes down to it.
    float bendSpeed = cruise, rightTurn = 0.0f, leftTurn = 0.0f, leftTurnNear = 0.0f;
    {
        // The road ahead as directions with their distance from the truck. A curve drawn in small steps
        // turns only a little at each point, so a corner is the heading change over a stretch of road.
        struct Stretch {
            glm::vec2 direction;
            float from;  // m from the truck to where this piece starts
        };
        std::vector<Stretch> ahead;
        ahead.push_back({glm::vec2(heading.x, heading.z), 0.0f});
        float along = (1.0f - bestT) * glm::distance(path[segment], path[segment + 1]);
        for (std::size_t i = segment + 1; i + 1 < path.size() && along < kBendScan + kCornerLength; ++i) {
            const glm::vec2 d(path[i + 1].x - path[i].x, path[i + 1].z - path[i].z);
            const float len = glm::length(d);
            if (len < 0.2f) continue;
            ahead.push_back({d / len, along});
            along += len;
        }
        for (std::size_t k = 0; k + 1 < ahead.size() && ahead[k + 1].from < kBendScan; ++k) {
            // The turn begins with the piece after k and counts every piece starting within the stretch.
            const float turnsAt = ahead[k + 1].from;
            std::size_t m = k + 1;
            while (m + 1 < ahead.size() && ahead[m + 1].from <= turnsAt + kCornerLength) ++m;
            const glm::vec2 in = glm::normalize(ahead[k].direction + glm::vec2(1e-6f)),
                            out = ahead[m].direction;
            const float turn = std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f));
            const float atCorner =
                glm::mix(cruise, kCornerSpeed, std::clamp((turn - 0.15f) / 0.9f, 0.0f, 1.0f));
            bendSpeed =
                std::min(bendSpeed, std::sqrt(atCorner * atCorner + 2.0f * kComfortBraking * turnsAt));
            // A negative cross product turns right (+X is right of +Z).
            if (turnsAt < kWideScan && in.x * out.y - in.y * out.x < 0.0f)
                rightTurn = std::max(rightTurn, turn);
            else if (turnsAt < kWideScan)
                leftTurn = std::max(leftTurn, turn);
            if (turnsAt < kLeftTurnNear && in.x * out.y - in.y * out.x > 0.0f)
                leftTurnNear = std::max(leftTurnNear, turn);
        }
    }
    // On the road the rig keeps to the left of its lane, and swings out before a right turn: the
    // trailer cuts inside the truck's line, over the kerb and into the lamp posts.
    if (onRoad) {
        const glm::vec3 leftOfHeading(-heading.z, 0.0f, heading.x);
        target += leftOfHeading * (kKeepLeft + wideRight * std::clamp(rightTurn / 1.2f, 0.0f, 1.0f) -
                                   kHoldBeforeLeft * std::clamp(leftTurn / 1.2f, 0.0f, 1.0f) -
                                   kHoldInLeft * std::clamp(leftTurnNear / 1.2f, 0.0f, 1.0f));
    }
    const glm::vec3 to = target - position;
    // Positive when the aim point lies to the right (+X is right of +Z).
    const float side = heading.z * to.x - heading.x * to.z;
    const float ahead = heading.x * to.x + heading.z * to.z;
    const float angle = std::atan2(side, std::max(ahead, 0.01f));
    command.steer = std::clamp(angle / 0.6f, -1.0f, 1.0f) * (reverse ? -1.0f : 1.0f);
    const float wanted = std::min({cruise, bendSpeed, std::max(1.5f, 0.4f * remaining)}) *
                         (std::abs(angle) > 0.8f ? 0.5f : 1.0f);
    if (speed < wanted - 0.5f)
        command.throttle = std::clamp((wanted - speed) / 4.0f, 0.2f, 1.0f);
    else if (speed > wanted + 1.0f)
        command.brake = std::clamp((speed - wanted) / 4.0f, 0.2f, 1.0f);
    return command;
}

void Autopilot::Step(std::string text) {
    log::Info("autopilot: {}", text);
    // At once, so a long run shows how far it got while it plays, and a crash shows the last step.
    if (printSteps) {
        std::printf("autopilot: %s\n", text.c_str());
        std::fflush(stdout);
    }
    report.steps.push_back(std::move(text));
}

// The middle of the oncoming lane, left of the rig's (m), and how far left of its lane's middle the rig may
// swing within its own lane (m).
constexpr float kOncomingLane = 3.5f;
constexpr float kWideInOwnLane = 0.4f;

float Autopilot::WideRoom(const Transform& truck) const {
    // Swinging wide before a right turn puts the cab over the centre line: oncoming cars stop for it there
    // and wait for the rig while it waits for them. With a car coming (counted where it will be a few
    // seconds on) the rig keeps to its own lane.
    const bool oncomingClear =
        traffic_.BandClear(truck.position(), Flat(truck.forward()), -kOncomingLane, 2.0f, 5.0f, 45.0f, 4.0f);
    return oncomingClear ? kWideRight : kWideInOwnLane;
}

// Creeping on past a car that waits for the rig is done at walking pace (m/s): the traffic keeps clear of
// where a moving truck is about to be, so the car gets out of the way; pushing on at the route's speed
// shoved it off the road.
constexpr float kCreepSpeed = 1.0f;

// Before a junction the rig looks this far (m) for cars coming to cross its path.
constexpr float kJunctionLook = 30.0f;

void Autopilot::NoteJunctionAhead(const Transform& truck, const std::vector<glm::vec3>& route) {
    // The junctions ahead change slowly; a few looks a second are plenty.
    if ((junctionLookIn_ -= time().deltaTime) > 0.0f) return;
    junctionLookIn_ = 0.25f;
    junctionAhead_ = JunctionAlong(world(), route, truck.position(), kJunctionLook);
}

DriveCommand Autopilot::GiveWay(DriveCommand command) {
    Transform* truck = TruckTransform();
    const float speed = TruckSpeed();
    // Rolling on counts as going too: at cruising speed the throttle rests.
    const bool going = command.throttle > 0.0f || (speed > 0.5f && command.brake < 0.5f);
    core::RigidBodySeam* body = Truck() != nullptr ? Truck()->Body() : nullptr;
    // Only at speed: pulling out at walking pace (the gate waits for its own gap) nothing crosses unseen.
    // Before a junction the look for crossing cars reaches further: a car coming fast along the other road
    // has to be seen while the rig can still stop short of the junction.
    const bool beforeJunction = junctionAhead_ > 0.0f && junctionAhead_ < kJunctionLook;
    const bool crossing =
        truck != nullptr && body != nullptr && speed > 3.0f &&
        traffic_.CrossingSoon(truck->position() + truck->forward() * 3.0f, body->velocity(), truck->forward(),
                              beforeJunction ? 4.5f : 3.0f, beforeJunction ? 5.5f : 4.5f);
    // A car that waits for the rig while the rig waits for it would hold both for ever: after a while,
    // back off, then creep on where there is room.
    if (truck == nullptr || !going || !(crossing || TrafficAhead(*truck, speed, command.steer))) {
        waitedForTraffic_ = 0.0f;
        return command;
    }
    waitedForTraffic_ += time().deltaTime;
    if (waitedForTraffic_ > 5.0f) {
        // A car standing in front that long is mostly waiting for the rig itself (its nose pokes into the
        // car's lane or junction): room is what lets it go, pushing on only shoves it. Bounded: where
        // backing off has not helped a few times, creep on.
        // A knocked car in front is backed off from too: it drives on by itself only with room round it
        // and the rig out of the gap ahead of it.
        if (!crossing && std::abs(speed) < 0.5f && backOffsHere_ < kBackOffsPerPlace) {
            backOffWanted_ = true;
            waitedForTraffic_ = 0.0f;
        } else if (!crossing) {
            DriveCommand creep = command;
            creep.throttle = speed < kCreepSpeed ? std::min(command.throttle, 0.3f) : 0.0f;
            creep.brake = speed > kCreepSpeed + 0.5f ? 0.5f : 0.0f;
            return creep;
        }
    }
    DriveCommand stop = StoppingPedals(speed);
    stop.steer = command.steer;
    return stop;
}

Routine Autopilot::BackOffFromTraffic() {
    backOffWanted_ = false;
    junctionAhead_ = 1e30f;
    junctionLookIn_ = 0.0f;
    Transform* truck = TruckTransform();
    if (truck == nullptr) co_return;
    // Counted per place: a new stretch of road starts the count again.
    if (glm::distance(Flat3(truck->position()), Flat3(backOffAt_)) > 25.0f) {
        backOffAt_ = truck->position();
        backOffsHere_ = 0;
    }
    ++backOffsHere_;
    Step("backing off from a car that stands in front (" + std::to_string(backOffsHere_) + " of " +
         std::to_string(kBackOffsPerPlace) + " here)");
    co_await BackUp(kBackOffDistance);
    // Then let it go: wait while something still stands in front, for a while.
    for (float t = 0.0f; t < 8.0f; t += time().deltaTime) {
        truck = TruckTransform();
        if (truck == nullptr || !TrafficAhead(*truck, 0.0f)) break;
        Apply(StoppingPedals(TruckSpeed()));
        co_await NextFrame{};
    }
}

Autopilot::Autopilot() = default;
Autopilot::~Autopilot() = default;

void Autopilot::Apply(const DriveCommand& command) {
    lastCommand_ = command;
    if (hands_) {
        const Transform* truck = TruckTransform();
        const VehicleController* wheels =
            truck != nullptr ? truck->gameObject().GetComponent<VehicleController>() : nullptr;
        hands_->Apply(world(), command, wheels != nullptr ? wheels->input().steer : 0.0f);
        return;
    }
    InputState* input = InputState::Instance();
    if (input == nullptr) return;
    input->SetAxis(steerAxis, command.steer);
    input->SetAxis(throttleAxis, command.throttle);
    input->SetAxis(brakeAxis, command.brake);
    input->SetAxis(handbrakeAxis, command.handbrake);
    input->SetLastDeviceKind("controller");
}

void Autopilot::Start() {
    if (const std::optional<AutopilotControls> method = AutopilotControlsNamed(touchControls)) {
        // A touch player's device: a touchscreen, and for tilt an accelerometer held at rest, so the
        // game offers the touch layouts and tilt calibrates on the attitude the hands keep.
        hands_ = std::make_unique<TouchHands>(*method);
        hands_->HoldDeviceAtRest();
        if (InputState* input = InputState::Instance()) input->SetHasTouchScreen(true);
        firstDriveAnswers = {ControlChoiceAction(*method), leftHanded ? "LeftHandedMode" : "RightHandedMode"};
    }
    report.deliveriesWanted = deliveries;
    report.cashBefore = Cash();
    if (playOnStart) StartRoutine(Play());
}

void Autopilot::Update() {
    if (const Transform* truck = TruckTransform())
        traffic_.Look(world(), truck->position(), time().deltaTime);
}

// At or past this backwards speed (m/s) the controls hand either pedal to the engine as reverse drive.
constexpr float kControlsReverseSpeed = 1.0f;

DriveCommand StoppingPedals(float speed) {
    // The engine brakes with throttle against the roll, and brake held below walking pace drives
    // backwards: so throttle stops a reversing truck, brake a forward one, and at rest neither.
    DriveCommand command;
    if (speed <= -kControlsReverseSpeed)
        command.handbrake = 1.0f;
    else if (speed < -0.3f)
        command.throttle = 1.0f;
    else if (speed > 0.3f)
        command.brake = 1.0f;
    return command;
}

Routine Autopilot::StopTruck(float seconds) {
    for (float t = 0.0f; t < seconds || std::abs(TruckSpeed()) > 0.3f; t += time().deltaTime) {
        if (t > seconds + 10.0f) break;
        Apply(StoppingPedals(TruckSpeed()));
        co_await NextFrame{};
    }
}

Routine Autopilot::Couple() {
    coupled_ = false;
    Transform* truck = TruckTransform();
    if (truck == nullptr) co_return;
    driving::TrailerData* trailer = NearestFreeTrailer(truck->position());
    if (trailer == nullptr) {
        // What the yard holds, for the report: a soak that stops here needs to know why.
        int shown = 0, attachable = 0;
        float nearest = 1e9f;
        if (const driving::TrailersManager* trailers = driving::TrailersManager::Instance())
            for (const auto& record : trailers->trailers) {
                if (record == nullptr || record->controllerComp == nullptr ||
                    !record->controllerComp->gameObject().activeInHierarchy())
                    continue;
                ++shown;
                if (!record->isAttachable) continue;
                ++attachable;
                nearest = std::min(nearest, glm::distance(record->controllerComp->transform().position(),
                                                          truck->position()));
            }
        Step(
            "no free trailer near the truck (" + std::to_string(shown) + " trailers out, " +
            std::to_string(attachable) + " attachable" +
            (attachable > 0 ? ", the nearest " + std::to_string(static_cast<int>(nearest)) + " m away" : "") +
            ")");
        co_return;
    }
    // Read again every frame: a wrapping map shifts the whole world under the truck.
    const Transform& kingpinAt = trailer->controllerComp->transform();
    glm::vec3 kingpin = kingpinAt.position();
    glm::vec3 along = Flat(kingpinAt.forward());
    Step("driving to the " + trailer->missionTitleValue + " trailer");
    for (int attempt = 0; attempt < coupleAttempts && !coupled_; ++attempt) {
        // Out in front of the trailer, nose pointing the way the trailer faces.
        for (float t = 0.0f; t < 40.0f; t += time().deltaTime) {
            truck = TruckTransform();
            if (truck == nullptr) co_return;
            kingpin = kingpinAt.position();
            const std::vector<glm::vec3> out{kingpin + along * 8.0f, kingpin + along * 60.0f};
            const float ahead = glm::dot(truck->position() - kingpin, along);
            const float misaligned = AngleDegrees(truck->forward(), along);
            if (ahead > 30.0f && misaligned < 10.0f) break;
            Apply(FollowPath(out, truck->position(), truck->forward(), TruckSpeed(), 8.0f, 5.0f));
            co_await NextFrame{};
        }
        co_await StopTruck(0.5f);
        // Back the hitch along the trailer's centre line onto the kingpin.
        float logAt = 0.0f;
        for (float t = 0.0f; t < 60.0f; t += time().deltaTime) {
            truck = TruckTransform();
            if (truck == nullptr) co_return;
            kingpin = kingpinAt.position();
            const std::vector<glm::vec3> back{kingpin + along * 80.0f, kingpin - along * 2.0f};
            const glm::vec3 hitch = truck->position() - truck->forward() * hitchBehind;
            if (t >= logAt) {
                logAt += 1.0f;
                log::Debug("autopilot: reversing, hitch {:.1f},{:.1f} kingpin {:.1f},{:.1f} speed {:.1f}",
                           hitch.x, hitch.z, kingpin.x, kingpin.z, TruckSpeed());
            }
            const float gap = glm::dot(hitch - kingpin, along);
            // Inside the hitch's reach, short of the trailer's nose.
            if (gap < 2.5f) break;
            DriveCommand command = FollowPath(back, hitch, truck->forward(), -TruckSpeed(), 7.0f, 2.5f, true);
            const float wanted = gap > 15.0f ? 2.5f : 1.0f, backwards = -TruckSpeed();
            // Brake drives backwards; throttle is what slows a reversing truck.
            DriveCommand pedals;
            pedals.steer = command.steer;
            if (backwards < wanted - 0.3f) {
                pedals.brake = 0.6f;
            } else if (backwards > wanted + 0.3f) {
                const DriveCommand slow = StoppingPedals(-backwards);
                pedals.throttle = slow.throttle;
                pedals.handbrake = slow.handbrake;
            }
            Apply(pedals);
            co_await NextFrame{};
        }
        co_await StopTruck(0.3f);
        if (takePicture) takePicture("link");
        bool tapped = false;
        co_await TapButton(world(), linkButton, &tapped);
        if (!tapped) Step("the link button is not on screen");
        co_await WaitForSeconds{1.5f};
        core::VehicleManagerScreensSeam* trucks = core::VehicleManagerScreensSeam::Instance();
        coupled_ = trucks != nullptr && trucks->IsActiveVehicleCoupled();
        truck = TruckTransform();
        if (!coupled_ && truck != nullptr) {
            const glm::vec3 hitch = truck->position() - truck->forward() * hitchBehind;
            Step("link refused, hitch " + std::to_string(glm::distance(hitch, kingpin)) + " m off; again");
        }
    }
}

// How far right of the gate's line the rig leaves it (m): about the middle of the street's outgoing lane.
constexpr float kGateLaneOffset = 1.6f;

// Out of the trailer bay nose first before turning: the route may turn at once, and the trailer
// would swing into the one parked beside it.
Routine Autopilot::LeaveTheBay() {
    backOffWanted_ = false;
    junctionAhead_ = 1e30f;
    junctionLookIn_ = 0.0f;
    Transform* truck = TruckTransform();
    if (truck == nullptr) co_return;
    const glm::vec3 from = truck->position();
    const glm::vec3 ahead = Flat(truck->forward());
    constexpr float kClear = 24.0f;  // m: a trailer's length and some
    for (float t = 0.0f; t < 20.0f; t += time().deltaTime) {
        truck = TruckTransform();
        if (truck == nullptr || glm::dot(truck->position() - from, ahead) > kClear) break;
        const std::vector<glm::vec3> line{from, from + ahead * (kClear + 30.0f)};
        Apply(FollowPath(line, truck->position(), truck->forward(), TruckSpeed(), 8.0f, 3.0f));
        co_await NextFrame{};
    }
    // Then out through the gate: the route on the map starts at the nearest road, which may lie behind
    // the yard's fence.
    const GameObject* gate = world().Find("Yard Gate");
    if (gate == nullptr) co_return;
    constexpr float kPastGate = 15.0f;  // m beyond the point outside the gate
    float heldAtGate = 0.0f;
    for (float t = 0.0f; t < 90.0f; t += time().deltaTime) {
        truck = TruckTransform();
        if (truck == nullptr) co_return;
        const glm::vec3 at = gate->transform().position(), out = Flat(gate->transform().forward());
        if (glm::dot(truck->position() - at, out) > kPastGate) break;
        // The street outside runs on from the gate: out along its outgoing lane, not its centre line,
        // where the rig overlaps the lane of the cars coming up it.
        const glm::vec3 ownLane = glm::vec3(out.z, 0.0f, -out.x) * kGateLaneOffset;
        const std::vector<glm::vec3> line{at - out * 60.0f, at - out * 6.0f + ownLane * 0.5f, at + ownLane,
                                          at + out * (kPastGate + 40.0f) + ownLane};
        // At the gate, wait for a gap in the traffic on the road outside before pulling out; a car that
        // has stopped there is letting the rig out.
        const float beforeGate = -glm::dot(truck->position() - at, out);
        if (beforeGate > 2.0f && beforeGate < 16.0f && heldAtGate < 25.0f &&
            traffic_.MovingNear(at + out * 4.0f, 22.0f)) {
            if (heldAtGate == 0.0f) Step("waiting at the gate for a gap in the traffic");
            heldAtGate += time().deltaTime;
            Apply(StoppingPedals(TruckSpeed()));
            co_await NextFrame{};
            continue;
        }
        Apply(GiveWay(
            KeepFromFolding(FollowPath(line, truck->position(), truck->forward(), TruckSpeed(), 10.0f, 5.0f),
                            Articulation(*truck, hitchBehind))));
        if (backOffWanted_) {
            co_await BackOffFromTraffic();
            continue;
        }
        co_await NextFrame{};
    }
    if (takePicture) takePicture("gate");
}

// After a delivery: back along the route to the yard's gate, then in through it.
Routine Autopilot::ReturnToYard() {
    backOffWanted_ = false;
    junctionAhead_ = 1e30f;
    junctionLookIn_ = 0.0f;
    const GameObject* gate = world().Find("Yard Gate");
    if (gate == nullptr) co_return;
    Step("driving back to the yard");
    glm::vec3 lastPlace{0.0f};
    float sinceProgress = 0.0f;
    // Map 1's far destinations are kilometres of city away; being held up is handled below.
    for (float budget = 2400.0f; budget > 0.0f; budget -= time().deltaTime) {
        Transform* truck = TruckTransform();
        const hud::MinimapManager* minimap = hud::MinimapManager::Instance();
        if (truck == nullptr) co_return;
        const glm::vec3 at = gate->transform().position();
        if (glm::distance(Flat3(truck->position()), Flat3(at)) < 30.0f) break;
        if (std::fmod(budget, 5.0f) < time().deltaTime)
            log::Debug(
                "autopilot: returning at {:.0f},{:.0f}, {:.1f} m/s, gate {:.0f} m away, route {} points to "
                "{:.0f},{:.0f}",
                truck->position().x, truck->position().z, TruckSpeed(),
                glm::distance(Flat3(truck->position()), Flat3(at)),
                minimap != nullptr ? minimap->CurrentRoute().points.size() : 0,
                minimap != nullptr && !minimap->CurrentRoute().points.empty()
                    ? minimap->CurrentRoute().points.back().x
                    : 0.0f,
                minimap != nullptr && !minimap->CurrentRoute().points.empty()
                    ? minimap->CurrentRoute().points.back().z
                    : 0.0f);
        // Held up for long (behind a knocked car, against a post): back off and go again.
        if (glm::distance(truck->position(), lastPlace) > 3.0f) {
            lastPlace = truck->position();
            sinceProgress = 0.0f;
        } else if ((sinceProgress += time().deltaTime) > 20.0f) {
            sinceProgress = 0.0f;
            InputState* input = InputState::Instance();
            Step("held up on the way back at " + std::to_string(static_cast<int>(truck->position().x)) + "," +
                 std::to_string(static_cast<int>(truck->position().z)) + ", throttle " +
                 std::to_string(input != nullptr ? input->GetAxis(throttleAxis) : 0.0f) + ", brake " +
                 std::to_string(input != nullptr ? input->GetAxis(brakeAxis) : 0.0f) + ", steer " +
                 std::to_string(input != nullptr ? input->GetAxis(steerAxis) : 0.0f) +
                 "; in front: " + InFront(*truck));
            LogTrafficAround(world(), truck->position());
            co_await BackUp(10.0f);
            continue;
        }
        const std::vector<glm::vec3> route =
            minimap != nullptr ? LanePart(minimap->CurrentRoute().points) : std::vector<glm::vec3>{};
        // Without a route, straight for the gate; a line longer than a wrap-around jump would read as one.
        const glm::vec3 toGate = Flat3(at - truck->position());
        const float far = glm::length(toGate);
        const glm::vec3 aim = far > 100.0f ? truck->position() + toGate * (100.0f / far) : at;
        NoteJunctionAhead(*truck, route);
        Apply(GiveWay(route.size() >= 2 ? FollowPath(route, truck->position(), truck->forward(), TruckSpeed(),
                                                     12.0f, cruiseSpeed, false, true, WideRoom(*truck))
                                        : FollowPath({truck->position(), aim}, truck->position(),
                                                     truck->forward(), TruckSpeed(), 10.0f, 6.0f)));
        if (backOffWanted_) {
            co_await BackOffFromTraffic();
            continue;
        }
        co_await NextFrame{};
    }
    for (float t = 0.0f; t < 60.0f; t += time().deltaTime) {
        Transform* truck = TruckTransform();
        if (truck == nullptr) co_return;
        const glm::vec3 at = gate->transform().position(), in = -Flat(gate->transform().forward());
        // Well inside, short of the trailer bays.
        if (glm::dot(truck->position() - at, in) > 45.0f) break;
        const std::vector<glm::vec3> line{at - in * 40.0f, at, at + in * 90.0f};
        Apply(GiveWay(FollowPath(line, truck->position(), truck->forward(), TruckSpeed(), 10.0f, 5.0f)));
        if (backOffWanted_) {
            co_await BackOffFromTraffic();
            continue;
        }
        co_await NextFrame{};
    }
    co_await StopTruck(0.5f);
}

// Parking starts this close to the zone (m), and drives the last stretch straight (m).
constexpr float kParkingRange = 60.0f;
constexpr float kLeadIn = 30.0f;

// Reversing stops for a car standing this close behind the truck's origin (m): the rig's length and a
// few metres.
constexpr float kMirrorReach = 24.0f;
constexpr float kMirrorReachSolo = 10.0f;  // the truck alone: its own length and a few metres

// Reversing with the wheel against the fold brings a rig bent this far (radians) back in line; bent further
// it folds on into the hitch's stop, so it is pulled straighter first.
constexpr float kReverseFoldLimit = 0.9f;
constexpr int kStraightensPerBackUp = 1;

Routine Autopilot::BackUp(float metres) {
    co_await StopTruck(0.5f);
    Transform* truck = TruckTransform();
    if (truck == nullptr) co_return;
    glm::vec3 from = truck->position();
    float backed = 0.0f;  // m backed before the last straightening
    int straightened = 0;
    // Brake held at rest drives backwards; keep it slow, the wheel against the fold.
    for (float t = 0.0f; t < 25.0f; t += time().deltaTime) {
        truck = TruckTransform();
        if (truck == nullptr || backed + glm::distance(Flat3(truck->position()), Flat3(from)) > metres) break;
        // Backing folds a bent rig further, up to the hitch's stop, where the coupling snaps: pull forward
        // and straighten it first (once at most), then back on.
        const std::optional<float> fold = Articulation(*truck, hitchBehind);
        if (fold && std::abs(*fold) > kReverseFoldLimit) {
            if (straightened >= kStraightensPerBackUp) break;
            ++straightened;
            backed += glm::distance(Flat3(truck->position()), Flat3(from));
            co_await Straighten();
            truck = TruckTransform();
            if (truck == nullptr) co_return;
            // Nothing gained (no room ahead to pull into): leave the rig as it stands.
            if (const std::optional<float> after = Articulation(*truck, hitchBehind);
                after && std::abs(*after) > kReverseFoldLimit)
                break;
            // The straightening pulled the rig forward: that much more to back.
            from = truck->position();
            continue;
        }
        // A look in the mirrors: never back into a car queued behind the rig (one touched is knocked off
        // the road and lies there, holding the queue).
        if (const std::optional<TrafficWatch::CarAhead> behind =
                traffic_.NearestInBand(truck->position(), -Flat(truck->forward()), 1.8f,
                                       CoupledTrailer() != nullptr ? kMirrorReach : kMirrorReachSolo)) {
            log::Debug("autopilot: not backing further, a car stands {:.0f} m behind", behind->along);
            break;
        }
        DriveCommand command;
        if (-TruckSpeed() < 2.0f) command.brake = 0.6f;
        // Backing, the truck's nose swings the other way from the wheel: steering towards the fold's side
        // swings the cab back in line with the trailer (positive fold: the truck is left of its trailer).
        if (fold) command.steer = std::clamp(-*fold / 0.3f, -1.0f, 1.0f);
        Apply(command);
        co_await NextFrame{};
    }
    co_await StopTruck(0.5f);
}

// The rig counts as in line below this fold (radians); straightening pulls forward at most this far (m).
constexpr float kInLine = 0.15f;
constexpr float kStraightenRun = 25.0f;

Routine Autopilot::Straighten() {
    co_await StopTruck(0.3f);
    Transform* truck = TruckTransform();
    if (truck == nullptr) co_return;
    const std::optional<float> start = Articulation(*truck, hitchBehind);
    if (!start || std::abs(*start) < kInLine) co_return;
    {
        const float steer = *start > 0.0f ? 1.0f : -1.0f;
        const glm::vec3 aim = AimOf(*truck, steer);
        if (TrafficAhead(*truck, 0.0f, steer) ||
            !WayIsClear(truck->position() + aim * 5.0f, truck->position() + aim * 9.0f)) {
            log::Debug("autopilot: no room ahead to straighten the rig up");
            co_return;
        }
    }
    Step("straightening the rig up (folded " + std::to_string(static_cast<int>(glm::degrees(*start))) +
         " degrees)");
    const glm::vec3 from = truck->position();
    float blockedFor = 0.0f, stuckFor = 0.0f;
    for (float t = 0.0f; t < 30.0f; t += time().deltaTime) {
        truck = TruckTransform();
        if (truck == nullptr) co_return;
        const std::optional<float> fold = Articulation(*truck, hitchBehind);
        if (!fold || std::abs(*fold) < kInLine ||
            glm::distance(Flat3(truck->position()), Flat3(from)) > kStraightenRun)
            break;
        // Forward with the wheel turned away from the fold: the cab swings round in front of the trailer.
        DriveCommand command;
        command.steer = (*fold > 0.0f ? 1.0f : -1.0f) * std::min(1.0f, std::abs(*fold) * 2.5f);
        const float speed = TruckSpeed();
        // Never into a car or a wall: wait a little for it, then leave the rig as it is.
        const glm::vec3 aim = AimOf(*truck, command.steer);
        const bool blocked = TrafficAhead(*truck, speed, command.steer) ||
                             !WayIsClear(truck->position() + aim * 5.0f, truck->position() + aim * 9.0f);
        blockedFor = blocked ? blockedFor + time().deltaTime : 0.0f;
        if (blockedFor > 6.0f) break;
        if (blocked) {
            command = StoppingPedals(speed);
        } else if (speed < 2.0f) {
            command.throttle = 0.5f;
        } else if (speed > 3.0f) {
            command.brake = 0.4f;
        }
        stuckFor = command.throttle > 0.0f && std::abs(speed) < 0.2f ? stuckFor + time().deltaTime : 0.0f;
        if (stuckFor > 4.0f) break;
        Apply(command);
        co_await NextFrame{};
    }
    co_await StopTruck(0.3f);
}

// Passing a car that stands in the lane: how long it must have stood (s), how far ahead it may be (m), the
// room the cab needs before it to pull out (m), the lane's width (m) and the rig's length behind the truck's
// origin with some to spare (m).
constexpr float kStillBeforePassing = 4.0f;
constexpr float kStillForGood = 15.0f;
constexpr float kPassScan = 30.0f;
constexpr float kPullOutRoom = 14.0f;
constexpr float kLaneWidth = 3.5f;
constexpr float kRigBehind = 20.0f;
// A car with another standing this close ahead of it (m) is queued; a queue is gone round only once it
// has stood this long (s).
constexpr float kQueueGap = 20.0f;
constexpr float kQueueForGood = 60.0f;
constexpr int kPassesPerPlace = 3;
// Held in one place this long (s) on the haul, the rig works itself free, at most this often a place.
constexpr float kHeldUpLong = 30.0f;
constexpr int kUnsticksPerPlace = 3;

std::optional<TrafficWatch::CarAhead> Autopilot::CarToPass(const Transform& truck,
                                                           const std::vector<glm::vec3>& route,
                                                           float toZone) const {
    if (route.size() < 2 || std::abs(TruckSpeed()) > 1.5f) return std::nullopt;
    const hud::RouteSpot spot = hud::NearestOnRoute(route, truck.position());
    const glm::vec3 road = Flat(route[spot.segment + 1] - route[spot.segment]);
    const std::optional<float> fold = Articulation(truck, hitchBehind);
    const std::optional<TrafficWatch::CarAhead> car =
        traffic_.NearestInBand(truck.position(), road, 1.8f, kPassScan);
    if (!car || car->stillFor < kStillBeforePassing || toZone < car->along + kRigBehind + 30.0f)
        return std::nullopt;
    // Only with the rig straight on a straight bit of road, not mid-turn at a junction; there only round
    // a knocked car or one that has not moved for long (waiting on it any longer is waiting for good).
    const bool wreck = IsWreck(truck.gameObject().world(), car->car);
    // A car standing behind another is in a queue, waiting its turn at a junction as the rig would: going
    // round it drives into the junction on the wrong side of the road. Only a queue that has not moved for
    // long is waited on for good.
    const std::optional<TrafficWatch::CarAhead> beyond =
        traffic_.NearestInBand(car->position + road * 3.0f, road, 1.8f, kQueueGap);
    if (!wreck && beyond && beyond->stillFor > 1.0f && car->stillFor < kQueueForGood) return std::nullopt;
    const bool forGood = car->stillFor > kStillForGood || wreck;
    if (AngleDegrees(truck.forward(), road) > (forGood ? 35.0f : 15.0f) ||
        (fold && std::abs(*fold) > (forGood ? 0.5f : 0.25f)))
        return std::nullopt;
    const float needed = car->along + kRigBehind * 1.5f + 10.0f;
    // Never round a car into a junction: the way out runs over the lanes of the cars turning in and out, and
    // the car may only be waiting its turn. One that has stood for very long is gone round all the same.
    if (!wreck && car->stillFor < kQueueForGood &&
        JunctionAlong(truck.gameObject().world(), route, truck.position(), needed) <= needed) {
        log::Debug("autopilot: a car stands {:.0f} m ahead; a junction lies within the way round it",
                   car->along);
        return std::nullopt;
    }
    // The next lane clear from behind the cab to past the car, a car coming the other way counted where
    // it will be by the time the rig is back in its lane.
    if (!traffic_.BandClear(truck.position(), road, -kLaneWidth, 2.2f, 10.0f, needed, 12.0f)) {
        log::Debug("autopilot: a car stands {:.0f} m ahead; the next lane is not clear", car->along);
        return std::nullopt;
    }
    return car;
}

std::vector<glm::vec3> PassingLine(const std::vector<glm::vec3>& route, const glm::vec3& from, float carAlong,
                                   float sideways, float rigBehind) {
    std::vector<glm::vec3> line;
    if (route.size() < 2) return line;
    // Out over the 12 m before the car's tail, beside it until the rig's tail is past, back over 20 m.
    const float outFrom = std::max(2.0f, carAlong - 16.0f),
                besideFrom = std::max(outFrom + 6.0f, carAlong - 4.0f);
    const float backFrom = carAlong + rigBehind * 0.5f, backAt = backFrom + rigBehind;
    const auto shift = [&](float s) {
        if (s <= outFrom || s >= backAt) return 0.0f;
        if (s < besideFrom) return sideways * (s - outFrom) / (besideFrom - outFrom);
        if (s <= backFrom) return sideways;
        return sideways * (backAt - s) / (backAt - backFrom);
    };
    const hud::RouteSpot spot = hud::NearestOnRoute(route, from);
    glm::vec3 at = glm::mix(route[spot.segment], route[spot.segment + 1], spot.t);
    float s = 0.0f;
    constexpr float kStep = 2.0f;
    for (std::size_t i = spot.segment; i + 1 < route.size() && s < backAt + 40.0f; ++i) {
        const glm::vec3 end = route[i + 1];
        const glm::vec3 d = Flat3(end - route[i]);
        if (glm::length(d) < 1e-3f) continue;
        const glm::vec3 dir = glm::normalize(d), left(-dir.z, 0.0f, dir.x);
        while (true) {
            line.push_back(at + left * shift(s));
            const float toEnd = glm::distance(Flat3(at), Flat3(end));
            if (toEnd <= kStep) {
                s += toEnd;
                at = end;
                break;
            }
            at += dir * kStep;
            s += kStep;
        }
    }
    line.push_back(at + glm::vec3(0.0f));
    return line;
}

Routine Autopilot::PassStoppedCar(std::vector<glm::vec3> line, glm::vec3 car) {
    Transform* truck = TruckTransform();
    if (truck == nullptr || line.size() < 2) co_return;
    // Pressed against it the cab cannot turn out: back off for room first.
    const float gap = glm::distance(Flat3(car), Flat3(truck->position()));
    if (gap < kPullOutRoom) co_await BackUp(std::min(kPullOutRoom - gap, 8.0f));
    float stuckFor = 0.0f, heldFor = 0.0f;
    for (float t = 0.0f; t < 45.0f; t += time().deltaTime) {
        truck = TruckTransform();
        if (truck == nullptr) co_return;
        // Back in the lane with the whole rig past: the route takes over.
        const hud::RouteSpot spot = hud::NearestOnRoute(line, truck->position());
        if (spot.segment + 12 >= line.size()) break;
        const float speed = TruckSpeed();
        stuckFor = std::abs(speed) < 0.3f ? stuckFor + time().deltaTime : 0.0f;
        if (t > 5.0f && stuckFor > 4.0f) break;
        DriveCommand command =
            KeepFromFolding(FollowPath(line, truck->position(), truck->forward(), speed, 8.0f, 4.5f),
                            Articulation(*truck, hitchBehind));
        // Another car on the way round (coming the other way, or pulling out): never shoved along, the pass
        // waits for it a little and is given up when it stays, the road's own giving way takes over.
        const std::optional<TrafficWatch::CarAhead> inWay =
            traffic_.NearestInBand(truck->position() + Flat(truck->forward()) * 3.0f,
                                   AimOf(*truck, command.steer), 1.4f, 8.0f + std::max(speed, 0.0f) * 2.0f);
        if (inWay && glm::distance(Flat3(inWay->position), Flat3(car)) > 4.0f) {
            if ((heldFor += time().deltaTime) > 4.0f) {
                log::Debug("autopilot: a car is in the way round; the pass is given up");
                break;
            }
            const DriveCommand stop = StoppingPedals(speed);
            command.throttle = stop.throttle;
            command.brake = stop.brake;
            command.handbrake = stop.handbrake;
        } else {
            heldFor = 0.0f;
        }
        Apply(command);
        co_await NextFrame{};
    }
}

Routine Autopilot::Haul() {
    backOffWanted_ = false;
    junctionAhead_ = 1e30f;
    junctionLookIn_ = 0.0f;
    driving::MissionsManager* missions = driving::MissionsManager::Instance();
    bool parking = false, pictured = false, saidStuck = false;
    float hauled = 0.0f, stuckFor = 0.0f, planAt = 0.0f, passAgainIn = 0.0f;
    glm::vec3 passedAt{1e9f}, heldAt{1e9f}, unstuckAt{1e9f};
    float heldFor = 0.0f;
    int passesHere = 0, unsticksHere = 0;
    glm::vec3 inward{0.0f, 0.0f, 1.0f}, startOffset{0.0f};
    // Map 1's far jobs run ten kilometres and more across the city, held up at junctions on the way.
    for (float budget = 1800.0f; budget > 0.0f && missions->GetCurrentActiveMission() != nullptr;
         budget -= time().deltaTime) {
        Transform* truck = TruckTransform();
        const hud::MinimapManager* minimap = hud::MinimapManager::Instance();
        const auto zone = missions->TargetHighlighterBounds();
        if (truck == nullptr) break;
        if (std::fmod(budget, 5.0f) < time().deltaTime)
            log::Debug(
                "autopilot: hauling at {:.0f},{:.0f}, {:.1f} m/s, route {} points, zone {:.0f} m away, {} "
                "items aboard",
                truck->position().x, truck->position().z, TruckSpeed(),
                minimap != nullptr ? minimap->CurrentRoute().points.size() : 0,
                zone ? glm::distance(Flat3(truck->position()), Flat3(zone->center)) : -1.0f, ItemsAboard());
        const float toZone = zone ? glm::distance(Flat3(truck->position()), Flat3(zone->center)) : 1e30f;
        if (!parking && toZone < kParkingRange && (planAt -= time().deltaTime) <= 0.0f) {
            // In along the zone's long side after a straight lead-in, from the end nearer the truck when
            // the way there is clear of posts and walls; otherwise keep to the road a little longer.
            planAt = 0.25f;
            const glm::vec3 centre = Flat3(zone->center), from = Flat3(truck->position());
            const glm::vec3 axis =
                zone->extents.x > zone->extents.z ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
            const glm::vec3 nearEnd = glm::dot(from - centre, axis) >= 0.0f ? -axis : axis;
            const bool lastChance = toZone < kParkingRange * 0.5f;
            for (const glm::vec3& in : {nearEnd, -nearEnd}) {
                const glm::vec3 entry = centre - in * kLeadIn;
                if (!lastChance && !(WayIsClear(from, entry) && WayIsClear(entry, centre))) continue;
                parking = true;
                inward = in;
                startOffset = from - centre;
                Step(std::string("at the destination, parking") +
                     (lastChance ? " (the way in looks blocked)" : ""));
                break;
            }
        }
        hauled += time().deltaTime;
        // Standing in one place for long with the job running: say where and what holds it, once a place.
        if (glm::distance(Flat3(truck->position()), Flat3(heldAt)) > 3.0f) {
            if (glm::distance(Flat3(truck->position()), Flat3(unstuckAt)) > 30.0f) unsticksHere = 0;
            heldAt = truck->position();
            heldFor = 0.0f;
        } else if ((heldFor += time().deltaTime) > 20.0f && heldFor - time().deltaTime <= 20.0f) {
            Step("held up on the haul at " + std::to_string(static_cast<int>(truck->position().x)) + "," +
                 std::to_string(static_cast<int>(truck->position().z)) + (parking ? " while parking" : "") +
                 ", throttle " + std::to_string(lastCommand_.throttle) + ", brake " +
                 std::to_string(lastCommand_.brake) + ", steer " + std::to_string(lastCommand_.steer) +
                 "; in front: " + InFront(*truck));
            LogTrafficAround(world(), truck->position());
            if (takePicture) takePicture("held");
        } else if (heldFor > kHeldUpLong && !parking && unsticksHere < kUnsticksPerPlace) {
            // Wedged (against a knocked car, a wall, a post the trailer caught): back off, straightening the
            // rig up first where it is bent too far, and go again; a few times a place, then wait like the
            // traffic does.
            ++unsticksHere;
            unstuckAt = truck->position();
            heldFor = 0.0f;
            co_await BackUp(8.0f);
            stuckFor = 0.0f;
            continue;
        }
        if (!pictured && hauled > 45.0f && std::abs(TruckSpeed()) > 5.0f) {
            pictured = true;
            if (takePicture) takePicture("hauling");
        }
        if (parking && zone) {
            if (std::abs(TruckSpeed()) < 0.3f && stuckFor > 3.0f) {
                Step("blocked on the way in; backing out to try again");
                co_await BackUp(12.0f);
                parking = false;
                stuckFor = 0.0f;
                planAt = 0.0f;
                continue;
            }
            const glm::vec3 centre = Flat3(zone->center);
            const std::optional<glm::vec3> middle = TrailerMiddle();
            if (middle && glm::dot(Flat3(*middle) - centre, inward) >= 0.0f) {
                co_await StopTruck(1.0f);
                // The job check runs twice a second; give it a moment before trying again.
                for (float t = 0.0f; t < 3.0f && missions->GetCurrentActiveMission() != nullptr;
                     t += time().deltaTime) {
                    Apply(StoppingPedals(TruckSpeed()));
                    co_await NextFrame{};
                }
                if (missions->GetCurrentActiveMission() == nullptr) break;
                Step("not inside the zone yet; backing out to try again");
                if (takePicture) takePicture("parking");
                co_await BackUp(kLeadIn);
                parking = false;
                continue;
            }
            const std::vector<glm::vec3> in{centre + startOffset, centre - inward * kLeadIn, centre,
                                            centre + inward * 40.0f};
            Apply(
                KeepFromFolding(FollowPath(in, truck->position(), truck->forward(), TruckSpeed(), 8.0f, 4.0f),
                                Articulation(*truck, hitchBehind)));
        } else if (minimap != nullptr) {
            // A car standing in the lane (knocked, or waiting on something that never comes) is gone round.
            if ((passAgainIn -= time().deltaTime) <= 0.0f)
                if (const std::optional<TrafficWatch::CarAhead> car =
                        CarToPass(*truck, LanePart(minimap->CurrentRoute().points), toZone)) {
                    const std::vector<glm::vec3> line =
                        PassingLine(LanePart(minimap->CurrentRoute().points), truck->position(), car->along,
                                    kLaneWidth, kRigBehind);
                    bool clear = line.size() >= 2;
                    for (std::size_t i = 0; clear && i + 3 < line.size(); i += 3)
                        clear = glm::distance(line[i], car->position) > kRigBehind * 1.5f ||
                                WayIsClear(line[i], line[i + 3]);
                    // Bounded per place: where going round has not got the rig past a few times, it
                    // waits behind like the traffic does.
                    if (glm::distance(Flat3(truck->position()), Flat3(passedAt)) > 30.0f) {
                        passedAt = truck->position();
                        passesHere = 0;
                    }
                    if (clear && passesHere >= kPassesPerPlace) {
                        clear = false;
                        passAgainIn = 10.0f;
                    } else if (clear) {
                        ++passesHere;
                        Step("going round a car standing in the lane " +
                             std::to_string(static_cast<int>(car->along)) + " m ahead");
                        co_await PassStoppedCar(line, car->position);
                        passAgainIn = 10.0f;
                        stuckFor = 0.0f;
                        continue;
                    }
                    log::Debug("autopilot: a car stands {:.0f} m ahead; no going round it here", car->along);
                    passAgainIn = std::max(passAgainIn, 1.0f);
                }
            const std::vector<glm::vec3> route = LanePart(minimap->CurrentRoute().points);
            NoteJunctionAhead(*truck, route);
            const DriveCommand command = FollowPath(route, truck->position(), truck->forward(), TruckSpeed(),
                                                    12.0f, cruiseSpeed, false, true, WideRoom(*truck));
            Apply(GiveWay(KeepFromFolding(command, Articulation(*truck, hitchBehind))));
            if (backOffWanted_) {
                co_await BackOffFromTraffic();
                stuckFor = 0.0f;
                continue;
            }
        }
        // Held on the throttle without moving: say where, once, with a picture.
        const bool pushing = lastCommand_.throttle > 0.1f;
        stuckFor = pushing && std::abs(TruckSpeed()) < 0.3f ? stuckFor + time().deltaTime : 0.0f;
        if (stuckFor > 4.0f && saidStuck && !parking) {
            // Caught on something (a knocked car lying in the road, a post): back off and go again.
            stuckFor = 0.0f;
            co_await BackUp(8.0f);
            continue;
        }
        if (stuckFor > 4.0f && !saidStuck) {
            saidStuck = true;
            const std::optional<float> fold = Articulation(*truck, hitchBehind);
            Step("stuck at " + std::to_string(static_cast<int>(truck->position().x)) + "," +
                 std::to_string(static_cast<int>(truck->position().z)) + ", rig folded " +
                 std::to_string(static_cast<int>(glm::degrees(fold.value_or(0.0f)))) + " degrees, throttle " +
                 std::to_string(lastCommand_.throttle) + ", steer " + std::to_string(lastCommand_.steer) +
                 "; in front: " + InFront(*truck));
            LogWheels(*truck);
            LogTrafficAround(world(), truck->position());
            if (takePicture) takePicture("stuck");
        }
        co_await NextFrame{};
    }
    if (missions->GetCurrentActiveMission() == nullptr &&
        (missions->GetLastMission() == nullptr || !missions->GetLastMission()->isSuccessful)) {
        Transform* truck = TruckTransform();
        if (truck != nullptr)
            Step("the job ended without a delivery at " +
                 std::to_string(static_cast<int>(truck->position().x)) + "," +
                 std::to_string(static_cast<int>(truck->position().z)) + ", " +
                 std::to_string(static_cast<int>(TruckSpeed())) + " m/s");
        if (takePicture) takePicture("broke");
    }
    Apply(StoppingPedals(TruckSpeed()));
}

Routine Autopilot::ChooseTouchControls() {
    const std::optional<AutopilotControls> method = AutopilotControlsNamed(touchControls);
    if (!method) {
        report.stoppedBecause = "no touch controls called \"" + touchControls + "\"";
        co_return;
    }
    const core::GameManager* game = core::GameManager::Instance();
    const auto wanted = *method == AutopilotControls::Tilt    ? core::ControlMethods::Tilt
                        : *method == AutopilotControls::Wheel ? core::ControlMethods::Wheel
                                                              : core::ControlMethods::Joystick;
    if (game != nullptr && game->SelectedControlMethod() != wanted) {
        bool tapped = false;
        co_await TapButton(world(), "ChangeControls", &tapped);
        if (!tapped) Step("the controls button is not on screen");
        for (const std::string& answer : {std::string(ControlChoiceAction(*method)),
                                          std::string(leftHanded ? "LeftHandedMode" : "RightHandedMode")}) {
            for (float t = 0.0f; t < 3.0f && !ButtonShown(world(), answer); t += time().unscaledDeltaTime)
                co_await NextFrame{};
            co_await WaitForSecondsRealtime{0.3f};
            co_await TapButton(world(), answer, &tapped);
            if (tapped) Step("answered " + answer);
        }
    }
    game = core::GameManager::Instance();
    if (game == nullptr || game->SelectedControlMethod() != wanted) {
        report.stoppedBecause = "could not choose the " + touchControls + " controls";
        co_return;
    }
    Step("driving with the on-screen " + touchControls + " controls, " + (leftHanded ? "left" : "right") +
         "-handed");
}

// The harmless answer first: a player who wants to drive on says no to a rating prompt.
constexpr const char* kAnswers[] = {"NoContainer", "OkContainer", "YesContainer"};

Routine Autopilot::AnswerQuestions(float waitFor) {
    // A question shown now or within `waitFor` seconds is answered, and any that follows it; bounded, so a
    // question that will not go away holds the run only a little.
    int answered = 0;
    for (float t = 0.0f; (t < waitFor || QuestionShown(world())) && answered < 5; t += time().deltaTime) {
        bool tapped = false;
        for (const char* answer : kAnswers) {
            if (!AnswerShown(world(), answer)) continue;
            co_await TapAnswer(world(), answer, &tapped);
            if (tapped) Step(std::string("answered the question on screen with ") + answer);
            break;
        }
        if (tapped) {
            ++answered;
            co_await WaitForSecondsRealtime{0.5f};
        } else {
            co_await NextFrame{};
        }
    }
}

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
    // A first drive asks how to steer and which hand holds the phone; answer as a player would.
    for (float t = 0.0f; t < 3.0f; t += time().unscaledDeltaTime) {
        for (const std::string& answer : firstDriveAnswers) {
            if (!ButtonShown(world(), answer)) continue;
            co_await WaitForSecondsRealtime{0.5f};
            bool tapped = false;
            co_await TapButton(world(), answer, &tapped);
            if (tapped) Step("answered " + answer);
            t = 0.0f;
        }
        co_await NextFrame{};
    }
    if (!touchControls.empty()) co_await ChooseTouchControls();
    co_await WaitForSeconds{1.0f};
    Step("truck out on the map");
    for (int done = 0; done < deliveries; ++done) {
        driving::MissionsManager* missions = driving::MissionsManager::Instance();
        if (missions == nullptr) {
            report.stoppedBecause = "no missions in the scene";
            break;
        }
        if (Transform* truck = TruckTransform();
            truck != nullptr && NearestFreeTrailer(truck->position()) == nullptr)
            co_await ReturnToYard();
        co_await Couple();
        if (!coupled_) {
            report.stoppedBecause = "could not couple a trailer";
            break;
        }
        if (missions->GetCurrentActiveMission() == nullptr) {
            report.stoppedBecause = "coupled, but no job started";
            break;
        }
        Step("coupled; job \"" + missions->GetCurrentActiveMission()->missionTitle + "\"");
        co_await LeaveTheBay();
        const driving::MissionData* job = missions->GetCurrentActiveMission();
        co_await Haul();
        co_await StopTruck(0.5f);
        const driving::MissionData* last = missions->GetLastMission();
        core::VehicleSeam* rig = Truck();
        const bool broke =
            rig != nullptr && rig->TrailerControl() != nullptr && rig->TrailerControl()->IsTrailerBroken();
        if (missions->GetCurrentActiveMission() != nullptr || last == nullptr || last != job ||
            !last->isSuccessful || broke) {
            core::VehicleSeam* truck = Truck();
            core::TrailerControlSeam* trailer = truck != nullptr ? truck->TrailerControl() : nullptr;
            report.stoppedBecause =
                std::string("the delivery did not complete") +
                (trailer != nullptr && trailer->IsTrailerBroken() ? " (the trailer broke off)" : "") +
                (missions->GetCurrentActiveMission() != nullptr ? " (job still running)" : "");
            break;
        }
        const int pay = static_cast<int>(last->relativeReward);
        const int cashBefore = Cash();
        // The result screen comes up after a short pause, and a question (the rating prompt) may come up
        // over it: answered first, or the tap lands on the question and collects nothing.
        co_await AnswerQuestions(2.0f);
        bool tapped = false;
        if (takeX5) {
            RewardedAdOutcome outcome;
            co_await CollectWithX5(
                world(), rewardButton, [this](const std::string& s) { Step(s); }, &outcome);
            tapped = outcome.collected;
        }
        // Collected once the result screen has gone: a tap that did nothing is tapped again.
        for (float t = 0.0f; t < 20.0f && !tapped; t += time().deltaTime) {
            if (QuestionShown(world())) {
                co_await AnswerQuestions(0.0f);
            } else if (ButtonShown(world(), rewardButton)) {
                if (takePicture) takePicture("result");
                co_await WaitForSeconds{1.0f};
                bool pressed = false;
                co_await TapButton(world(), rewardButton, &pressed);
                co_await WaitForSeconds{0.5f};
                tapped = pressed && !ButtonShown(world(), rewardButton);
                if (pressed && !tapped) Step("the collect button took no tap; again");
            } else {
                co_await NextFrame{};
            }
        }
        if (!tapped) {
            report.stoppedBecause = "the result screen's collect button never showed";
            break;
        }
        co_await WaitForSeconds{1.0f};
        ++report.deliveriesDone;
        report.paid += pay;
        Step("delivered, paid " + std::to_string(pay) + " (cash " + std::to_string(cashBefore) + " -> " +
             std::to_string(Cash()) + ")");
    }
    report.cashAfter = Cash();
    finished = true;
}

int RunAutopilot(World& world, Platform& platform, const AppOptions& options, int deliveries) {
    Autopilot& pilot = world.CreateObject("Autopilot").AddComponent<Autopilot>();
    pilot.deliveries = deliveries;
    pilot.takeX5 = options.autoplayX5;
    pilot.touchControls = options.autoplayControls;
    pilot.leftHanded = options.autoplayLeftHanded;
    RefuelRider* refuel = nullptr;
    if (options.autoplayRefuel) {
        refuel = &world.CreateObject("RefuelRider").AddComponent<RefuelRider>();
        refuel->step = [](const std::string& s) { std::printf("autopilot: %s\n", s.c_str()); };
    }
    // A first launch may put the consent form over the road; it is answered as a player would.
    world.CreateObject("ConsentRider").AddComponent<ConsentRider>().step = [](const std::string& s) {
        std::printf("autopilot: %s\n", s.c_str());
    };
    RatingRider* rater = nullptr;
    if (options.autoplayRateStars > 0) {
        rater = &world.CreateObject("RatingRider").AddComponent<RatingRider>();
        rater->stars = options.autoplayRateStars;
        rater->step = [](const std::string& s) { std::printf("autopilot: %s\n", s.c_str()); };
    }
    pilot.printSteps = true;
    AppOptions run = options;
    // Map 1's jobs run kilometres across the city and back: 45 minutes of game time each at most.
    if (!run.frames) run.frames = static_cast<std::uint64_t>(deliveries) * 60u * 60u * 45u;
    // Frame by frame so the run stops as soon as the autopilot is done.
    AppOptions one = run;
    one.frames = 1;
    // The picture read back lags the frame drawn, so a picture after undrawn frames takes a few.
    AppOptions settle = one;
    settle.frames = 3;
    std::string wanted;
    if (!options.autoplayShots.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.autoplayShots, error);
        pilot.takePicture = [&wanted](const std::string& name) {
            if (wanted.empty()) wanted = name;
        };
        if (refuel != nullptr) refuel->takePicture = pilot.takePicture;
        if (rater != nullptr) rater->takePicture = pilot.takePicture;
    }
    // A headless run draws only the frames somebody will look at: a delivery is tens of thousands.
    const bool drawEveryFrame = !platform.IsHeadless();
    world.SetDrawing(drawEveryFrame);
    for (std::uint64_t f = 0; f < *run.frames && !pilot.finished; ++f) {
        RunFrames(world, platform, one);
        if (wanted.empty()) continue;
        world.SetDrawing(true);
        RunFrames(world, platform, settle);
        const std::filesystem::path file = options.autoplayShots / (wanted + ".png");
        if (platform.SaveScreenshot(file))
            log::Info("autopilot: picture written to {}", file.string());
        else
            log::Warn("autopilot: no picture for {}: nothing was drawn (is the renderer off?)", wanted);
        wanted.clear();
        world.SetDrawing(drawEveryFrame);
    }
    // The closing screenshot wants a drawn last frame.
    world.SetDrawing(true);
    if (!options.screenshot.empty()) RunFrames(world, platform, settle);
    if (!pilot.finished) pilot.report.stoppedBecause = "frame budget used up";
    pilot.report.cashAfter = Cash();
    const AutopilotReport& r = pilot.report;
    std::printf("autopilot: deliveries %d of %d, paid %d, cash before %d, cash after %d%s%s\n",
                r.deliveriesDone, r.deliveriesWanted, r.paid, r.cashBefore, r.cashAfter,
                r.stoppedBecause.empty() ? "" : ", stopped: ", r.stoppedBecause.c_str());
    std::fflush(stdout);
    return r.deliveriesDone == r.deliveriesWanted ? 0 : 1;
}

}  // namespace hv::app

// One traffic frame:
//  1. cache the truck position, reset the ray-cast budget
//  2. every road in order, every lane with cars, cars from the rear of the lane to the front:
//     off-road cars only wait for their next distance check; the others are classified when due,
//     tested for blockage, slowed or sped up, aligned to the road, advanced, and handed to a
//     following lane at the end
//  3. each lane's records are put back in front-to-rear order for the next frame's lookups
// Each physics step then moves the bodies of near, on-road cars towards the targets written above.
#include "traffic/traffic_lane_manager.h"

#include <algorithm>
#include <cmath>

#include "core/seams/vehicle_manager_seam.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "roads/lane_bezier_handler.h"
#include "traffic/ai_car_handler.h"
#include "traffic/vehicle_ref_data.h"

namespace hv {

namespace {
constexpr float kMinSpawnDistance = 100.0f;  // m from the truck to a lane's start
constexpr float kDeadEndWait = 10.0f;        // s
constexpr int kDespawnBatch = 20;            // cars destroyed per frame when leaving a map
constexpr float kStopLineGap = 0.5f;         // m from a waiting car's front bumper to the junction
constexpr float kMovingTruck = 1.0f;         // m/s above which the truck's path ahead counts
constexpr float kTruckLookAhead = 1.5f;      // s of the rig's travel that cars keep clear of
constexpr float kJunctionSweep = 3.0f;       // s of the rig's travel kept clear by cars entering a junction
constexpr float kTrailerWidth = 2.6f;        // m, the widest trailer bed with a little to spare
constexpr float kWrapJumpSq = 1000.0f * 1000.0f;  // m²: a step longer than this is a jump over an edge
constexpr float kSweepSetback =
    6.0f;                            // m further back a car waits while a long car swings past its stop line
constexpr float kStillReach = 0.5f;  // m a car may creep and still count as standing
constexpr float kParkedJamWait =
    20.0f;  // s a parked car stands at a lane's end before it ignores the junction
constexpr float kJunctionTruckMargin = 0.4f;  // m kept between a car's side and the rig in a junction
}  // namespace

TrafficLaneManager::TrafficLaneManager() = default;

TrafficLaneManager::~TrafficLaneManager() = default;

Random& TrafficLaneManager::Rng() {
    if (random_) return *random_;
    if (Random* shared = Random::Instance()) return *shared;
    return ownRandom_;
}

void TrafficLaneManager::Awake() {
    registration_.FillEmpty<TrafficLaneManager, core::TrafficLaneManagerSeam>(this);
    if (!probe_) probe_ = std::make_unique<PhysicsRoadProbe>(world());
    if (applyEngineSettingsOnCreate) {
        const bool lowest = graphicsTier == GraphicsTier::Lowest;
        world().SetFixedDeltaTime(lowest ? 0.0175f : 0.0125f);
        world().time().maximumDeltaTime = lowest ? 0.03f : 0.1f;
    }
    CreateSparkPool();
}

void TrafficLaneManager::OnDestroy() {
    registration_.Release();
}

double TrafficLaneManager::LevelTime() const {
    return time().time;
}

// --- Map -------------------------------------------------------------------------------------------

void TrafficLaneManager::SetActiveMap(int mapId) {
    if (totalAIVehicles_ > 0 || !carObjects_.empty()) {
        log::Warn("Traffic: map {} chosen while {} cars are still out; removing them first", mapId,
                  carObjects_.size());
        ClearAllCars(true);
    }
    if (mapId < 0 || static_cast<std::size_t>(mapId) >= trafficData.size()) {
        if (mapId >= 0) log::Error("Traffic: no lane data for map {}; this map will have no traffic", mapId);
        activeMap_ = -1;
        activeMapTrafficData_ = nullptr;
        wrapSize_ = 0.0f;
        RebuildLaneTable();
        return;
    }
    activeMap_ = mapId;
    activeMapTrafficData_ = &trafficData[mapId];
    wrapSize_ = static_cast<std::size_t>(mapId) < wrapSizes.size() ? std::max(0.0f, wrapSizes[mapId]) : 0.0f;
    RebuildLaneTable();
    ResetAllClosedRoads();
}

void TrafficLaneManager::RebuildLaneTable() {
    lanes_.clear();
    roadFirstLane_.clear();
    joints_.clear();
    laneRecords_.clear();
    laneCars_.clear();
    if (!activeMapTrafficData_) return;
    auto& roads = activeMapTrafficData_->roadData;
    activeMapTrafficData_->roadCount = static_cast<int>(roads.size());
    for (std::size_t r = 0; r < roads.size(); ++r) {
        roadFirstLane_.push_back(static_cast<int>(lanes_.size()));
        roads[r].laneCount = static_cast<int>(roads[r].lanes.size());
        for (Lane& lane : roads[r].lanes) {
            LaneHot hot;
            if (lane.bezier) hot.curve = lane.bezier->curve();
            const float dirNorm = glm::dot(hot.curve.cachedDir[0], hot.curve.cachedDir[0]);
            if (dirNorm < 0.5f) hot.curve.ComputeDirections();  // no authored directions
            hot.curve.GetLength(LaneCurve::kTrafficAccuracy);
            // Cars keep their gaps and speeds along the road itself: progress is a share of the arc.
            hot.arc = LaneArc::Measure(hot.curve);
            hot.length = hot.arc.length;
            if (!(hot.length > 0.01f)) {
                log::Error("Traffic: lane {} of road {} has no length; cars crossing it will jump",
                           laneRecords_.size(), r);
                hot.length = 0.01f;
            }
            hot.road = static_cast<int>(r);
            hot.waitForClear = lane.waitForClearIntersection;
            hot.dontWait = lane.dontWaitForThisLane;
            lane.roadId = static_cast<int>(r);
            lanes_.push_back(hot);
            laneRecords_.push_back(&lane);
        }
    }
    laneCars_.resize(lanes_.size());
    ListCrossingLanes();
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
        Lane& lane = *laneRecords_[i];
        lanes_[i].jointBegin = static_cast<int>(joints_.size());
        for (const JointLaneData& j : lane.jointLanes) {
            const int target = LaneIndex(j);
            if (target < 0) {
                log::Error(
                    "Traffic: lane {} of road {} follows into missing lane {} of road {}; link ignored",
                    i - roadFirstLane_[lanes_[i].road], lanes_[i].road, j.laneId, j.roadId);
                continue;
            }
            joints_.push_back(target);
        }
        lanes_[i].jointCount = static_cast<int>(joints_.size()) - lanes_[i].jointBegin;
        for (int j = lanes_[i].jointBegin; j < static_cast<int>(joints_.size()); ++j)
            if (activeMapTrafficData_->roadData[lanes_[joints_[j]].road].intersectionId >= 0)
                lanes_[i].entersJunction = true;
        lane.jointLaneCount = lanes_[i].jointCount;
        lane.totalActiveAiVehicles = 0;
        lane.totalInactiveAiVehicles = 0;
        lane.activeAiVehicles.clear();
        laneCars_[i].reserve(8);
    }
    approachOf_.assign(lanes_.size(), -1);
    for (std::size_t i = 0; i < lanes_.size(); ++i)
        for (int j = lanes_[i].jointBegin; j < lanes_[i].jointBegin + lanes_[i].jointCount; ++j)
            approachOf_[joints_[j]] = static_cast<int>(i);
    ListSweptStopLines();
}

int TrafficLaneManager::LaneIndex(const JointLaneData& lane) const {
    if (!activeMapTrafficData_ || lane.roadId < 0 || lane.roadId >= static_cast<int>(roadFirstLane_.size()))
        return -1;
    const int count = static_cast<int>(activeMapTrafficData_->roadData[lane.roadId].lanes.size());
    if (lane.laneId < 0 || lane.laneId >= count) return -1;
    return roadFirstLane_[lane.roadId] + lane.laneId;
}

Lane& TrafficLaneManager::GetLane(const JointLaneData& lane) {
    return activeMapTrafficData_->roadData[lane.roadId].lanes[lane.laneId];
}

void TrafficLaneManager::CloseRoad(int roadId) {
    if (activeMapTrafficData_ && roadId >= 0 &&
        roadId < static_cast<int>(activeMapTrafficData_->roadData.size()))
        activeMapTrafficData_->roadData[roadId].isRoadClosed = true;
}

void TrafficLaneManager::CloseIntersection(int intersectionId) {
    if (!activeMapTrafficData_) return;
    for (Road& road : activeMapTrafficData_->roadData)
        if (road.intersectionId == intersectionId) road.isRoadClosed = true;
}

void TrafficLaneManager::ResetAllClosedRoads() {
    if (!activeMapTrafficData_) return;
    for (Road& road : activeMapTrafficData_->roadData) road.isRoadClosed = false;
}

void TrafficLaneManager::SetActiveVehicle(Transform* vehicle) {
    activeVehicle_ = vehicle;
    playerBody_ = vehicle ? vehicle->gameObject().GetComponent<RigidBody>() : nullptr;
}

void TrafficLaneManager::RefreshPlayerPosition() {
    if (!activeVehicle_) {
        // Nobody handed us the truck: ask the roster for the active one.
        if (core::VehicleManagerSeam* vehicles = core::VehicleManagerSeam::Instance())
            if (core::VehicleSeam* active = vehicles->GetActiveVehicle())
                if (Transform* t = active->VehicleTransform()) SetActiveVehicle(t);
    }
    if (!activeVehicle_) return;
    playerPosition_ = activeVehicle_->position();
    // The truck's boxes and a coupled trailer's bed: cars stop for any part of the rig in their way.
    rig_.Clear();
    rig_.AddTruck(*activeVehicle_);
    const int truckBoxes = rig_.count();
    core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
    core::VehicleSeam* driven = roster ? roster->GetActiveVehicle() : nullptr;
    core::RigidBodySeam* truckBody = driven ? driven->Body() : nullptr;
    glm::vec2 truckMotion(0.0f);
    if (truckBody || playerBody_) {
        const glm::vec3 v = truckBody ? truckBody->velocity() : playerBody_->velocity();
        truckMotion = {v.x, v.z};
    }
    core::TrailerControlSeam* trailer = driven ? driven->TrailerControl() : nullptr;
    glm::vec3 nose, tail;
    const bool hasBed = trailer != nullptr && !trailer->IsTrailerBroken() && trailer->CentreLine(nose, tail);
    glm::vec2 trailerMotion = truckMotion;
    if (hasBed) {
        rig_.AddBed(nose, tail, kTrailerWidth);
        if (core::RigidBodySeam* body = trailer->SelfRigidbody()) {
            const glm::vec3 v = body->velocity();
            trailerMotion = {v.x, v.z};
        }
    }
    const int still = rig_.count();
    // Where a moving rig will be in the next moments counts too: a car does not pull out in front of
    // the truck, nor into the trailer that follows it. Cars about to enter a junction look further
    // ahead: crossing one takes them a few seconds, in which a slow, long rig sweeps on through it.
    rigSweep_ = rig_;
    const auto sweep = [&](RigFootprint& into, float seconds) {
        for (int b = 0; b < still; ++b) {
            const glm::vec2 motion = b < truckBoxes ? truckMotion : trailerMotion;
            if (glm::length(motion) > kMovingTruck) into.AddSwept(rig_.box(b), motion * seconds);
        }
    };
    sweep(rigSweep_, kJunctionSweep);
    sweep(rig_, kTruckLookAhead);
}

// --- Lane record bookkeeping ----------------------------------------------------------------------

void TrafficLaneManager::LaneChanged(int lane) {
    Lane& record = *laneRecords_[lane];
    auto& cars = laneCars_[lane];
    record.totalActiveAiVehicles = static_cast<int>(cars.size());
    record.activeAiVehicles.resize(cars.size());
    for (std::size_t i = 0; i < cars.size(); ++i) record.activeAiVehicles[i] = &cars[i];
}

void TrafficLaneManager::InsertSorted(int lane, const AIVehicleLaneData& record) {
    auto& cars = laneCars_[lane];
    auto at = std::partition_point(cars.begin(), cars.end(), [&](const AIVehicleLaneData& r) {
        return r.vehicleProgress >= record.vehicleProgress;
    });
    cars.insert(at, record);
    LaneChanged(lane);
}

void TrafficLaneManager::KeepLaneSorted(int lane) {
    auto& cars = laneCars_[lane];
    // Cars almost never pass each other, so this is one compare per car; a knocked car that stopped
    // while another kept going is the usual reason for a swap.
    for (std::size_t i = 1; i < cars.size(); ++i) {
        if (cars[i - 1].vehicleProgress >= cars[i].vehicleProgress) continue;
        AIVehicleLaneData moving = cars[i];
        std::size_t j = i;
        while (j > 0 && cars[j - 1].vehicleProgress < moving.vehicleProgress) {
            cars[j] = cars[j - 1];
            --j;
        }
        cars[j] = moving;
    }
}

const AIVehicleLaneData* TrafficLaneManager::FindCar(int vehicleId, int* laneOut) const {
    for (std::size_t l = 0; l < laneCars_.size(); ++l)
        for (const AIVehicleLaneData& r : laneCars_[l])
            if (r.vehicleId == vehicleId) {
                if (laneOut) *laneOut = static_cast<int>(l);
                return &r;
            }
    return nullptr;
}

// --- Spawning --------------------------------------------------------------------------------------

void TrafficLaneManager::UpdateRaycastBudget() {
    const double perHundred = graphicsTier == GraphicsTier::Lowest ? 1.75 : 2.0;
    maxRaycastsPerFrame_ = static_cast<int>(std::ceil(totalAIVehicles_ / 100.0 * perHundred));
}

void TrafficLaneManager::SpawnRandomTrafficVehicle(int forceRoad, int forceLane) {
    if (!activeMapTrafficData_ || activeMapTrafficData_->roadData.empty() || despawning_) return;
    const int roadCount = static_cast<int>(activeMapTrafficData_->roadData.size());
    const int road = forceRoad < 0 ? Rng().Range(0, roadCount) : forceRoad;
    if (road >= roadCount) return;
    const Road& r = activeMapTrafficData_->roadData[road];
    // Junction roads fill from the roads around them; a car parked inside a junction would block it.
    if (r.intersectionId >= 0) return;
    const int laneCount = static_cast<int>(r.lanes.size());
    if (laneCount > 0) {
        const int laneInRoad = forceLane < 0 ? Rng().Range(0, laneCount) : forceLane;
        const float progress = Rng().Value();
        const int lane = laneInRoad < laneCount ? roadFirstLane_[road] + laneInRoad : -1;
        if (lane >= 0) {
            // Room for the longest car behind and ahead: a new car comes in at cruising speed.
            const float room = distanceBetweenVehicles + std::max(0.0f, longestCar_ - kTypicalCarLength);
            const float gap = room / lanes_[lane].length;
            // Not at either end: the test reaches into the following lanes but not back into the ones
            // that lead here, where a car may be just about to join.
            const bool clear =
                progress >= gap && progress <= 1.0f - gap &&
                IsVehicleInProgress(lane, progress - gap, 0, 2.0f * room / distanceBetweenVehicles) ==
                    BlockageType::None;
            const bool farEnough = glm::distance(NearestCopy(lanes_[lane].curve.points[0]),
                                                 playerPosition_) >= kMinSpawnDistance;
            if (clear && farEnough && !carTemplates.empty()) {
                const int id = static_cast<int>(carObjects_.size());
                if (CreateCarObject(lane, progress) == id) {
                    InsertSorted(lane, AIVehicleLaneData(id, progress, cars_.cruise[id]));
                    ++totalAIVehicles_;
                    auto& cars = laneCars_[lane];
                    for (AIVehicleLaneData& rec : cars)
                        if (rec.vehicleId == id) {
                            // The interval is dropped so the next frame classifies it again.
                            UpdateAICalculationMode(rec, lane, LanePoint(lane, progress));
                            break;
                        }
                }
            }
        }
    }
    UpdateRaycastBudget();
}

int TrafficLaneManager::PickTemplate() {
    const int count = static_cast<int>(carTemplates.size());
    int total = 0;
    for (const TrafficCarTemplate& t : carTemplates) total += std::max(0, t.weight);
    if (total <= 0) return Rng().Range(0, count);
    int pick = Rng().Range(0, total);
    for (int i = 0; i < count; ++i) {
        pick -= std::max(0, carTemplates[i].weight);
        if (pick < 0) return i;
    }
    return count - 1;
}

int TrafficLaneManager::CreateCarObject(int lane, float progress) {
    const int templateIndex = PickTemplate();
    TrafficCarTemplate& tpl = carTemplates[templateIndex];
    // Where the car's record puts it: a car made at the lane start would slide along the lane through
    // the cars ahead until the physics step caught up with its progress.
    const glm::vec3 position = LanePoint(lane, progress);
    const glm::quat rotation = LaneHeading(lane, progress);
    GameObject& obj = tpl.instantiate ? tpl.instantiate(world(), tpl, position, rotation)
                                      : BuildTrafficCar(world(), tpl, position, rotation);
    obj.SetLayer(aiLayerIndex);
    const int id = static_cast<int>(carObjects_.size());
    CarData car;
    car.vehicleObj = &obj;
    if (VehicleRefData* ref = obj.GetComponent<VehicleRefData>()) {
        car.wheels = ref->wheels;
        car.hornAudio = ref->hornAudio;
        car.vehicleRigidbody = ref->rigidbody;
        car.carHandler = ref->carHandlerScript;
    } else {
        car.vehicleRigidbody = obj.GetComponent<RigidBody>();
        car.carHandler = obj.GetComponent<AICarHandler>();
    }
    obj.GetComponentsInChildren<Collider>(car.colliders, true);
    if (car.hornAudio && hornSound) car.hornAudio->SetClip(hornSound);
    carObjects_.push_back(std::move(car));
    cars_.Append(position, rotation);
    cars_.length.back() = tpl.length;
    cars_.width.back() = tpl.width;
    cars_.cruise.back() = std::clamp(tpl.maxSpeed / kUnitSpeed, 0.2f, 1.0f);
    cars_.model.back() = static_cast<std::int16_t>(templateIndex);
    longestCar_ = std::max(longestCar_, tpl.length);
    widestCar_ = std::max(widestCar_, tpl.width);
    for (Collider* c : carObjects_.back().colliders) c->SetEnabled(false);
    if (AICarHandler* handler = carObjects_.back().carHandler) {
        VehicleRefData* ref = obj.GetComponent<VehicleRefData>();
        handler->Setup(this, id, carObjects_.back().vehicleRigidbody, ref ? ref->hazardLightsOff : nullptr,
                       ref ? ref->hazardLightsOn : nullptr);
        handler->SetHazardLights(false);
    }
    return id;
}

int TrafficLaneManager::PlaceCar(int lane, float progress, float speed) {
    if (lane < 0 || lane >= LaneCount()) return -1;
    const int id = static_cast<int>(carObjects_.size());
    if (!carTemplates.empty()) {
        CreateCarObject(lane, progress);
    } else {
        carObjects_.emplace_back();
        cars_.Append(LanePoint(lane, progress), LaneHeading(lane, progress));
    }
    InsertSorted(lane, AIVehicleLaneData(id, progress, speed));
    ++totalAIVehicles_;
    UpdateRaycastBudget();
    return id;
}

// --- Despawning ------------------------------------------------------------------------------------

void TrafficLaneManager::DespawnAllTraffic() {
    if (carObjects_.empty() || activeMap_ < 0 || despawning_) return;
    StartRoutine(DespawnRoutine());
}

Routine TrafficLaneManager::DespawnRoutine() {
    despawning_ = true;
    totalAIVehicles_ = 0;  // the updates stop at once
    for (std::size_t i = 0; i < carObjects_.size(); ++i) {
        if (carObjects_[i].vehicleObj) world().Destroy(*carObjects_[i].vehicleObj);
        carObjects_[i].vehicleObj = nullptr;
        if (i % kDespawnBatch == 0) co_await NextFrame{};
    }
    ClearAllCars(false);
    despawning_ = false;
}

void TrafficLaneManager::ClearAllCars(bool destroyObjects) {
    if (destroyObjects)
        for (CarData& car : carObjects_)
            if (car.vehicleObj) world().Destroy(*car.vehicleObj);
    carObjects_.clear();
    cars_.Clear();
    for (std::size_t l = 0; l < laneCars_.size(); ++l) {
        laneCars_[l].clear();
        LaneChanged(static_cast<int>(l));
    }
    totalAIVehicles_ = 0;
    UpdateRaycastBudget();
}

// --- Frame -----------------------------------------------------------------------------------------

void TrafficLaneManager::Update() {
    if (totalAIVehicles_ < 1 || activeMap_ < 0) return;
    RefreshPlayerPosition();
    if (!activeVehicle_) return;
    raycastsThisFrame_ = 0;
    RefreshSight();
    RefreshWrecks();
    const float dt = time().deltaTime;
    KeepTrafficNearPlayer(dt);
    const int roads = static_cast<int>(roadFirstLane_.size());
    for (int r = 0; r < roads; ++r) UpdateAIMovement(r, dt);
}

void TrafficLaneManager::Honk(AIVehicleLaneData& v) {
    v.timeUntilHornCanBeUsedAgain = Rng().Range(1.0f, 5.0f);
    const float pitch = Rng().Range(0.9f, 1.1f);
    if (AudioSource* horn = carObjects_[v.vehicleId].hornAudio) {
        horn->SetPitch(pitch);
        horn->Play();
    }
}

void TrafficLaneManager::ReturnToRoad(int id) {
    cars_.isOnRoad[id] = 1;
    CarData& car = carObjects_[id];
    if (car.carHandler) car.carHandler->SetHazardLights(false);
    if (car.vehicleRigidbody) {
        car.vehicleRigidbody->SetIsKinematic(true);
        car.vehicleRigidbody->SetUseGravity(false);
    }
    if (car.vehicleObj) car.vehicleObj->SetLayer(aiLayerIndex);
}

void TrafficLaneManager::UpdateAIMovement(int roadId, float dt) {
    const int first = roadFirstLane_[roadId];
    const int last = roadId + 1 < static_cast<int>(roadFirstLane_.size()) ? roadFirstLane_[roadId + 1]
                                                                          : static_cast<int>(lanes_.size());
    for (int lane = first; lane < last; ++lane) {
        if (laneCars_[lane].empty()) continue;
        const LaneHot& hot = lanes_[lane];
        const float length = hot.length;
        const float progressPerSecond = kUnitSpeed / length;
        // Rear to front: a car leaving the lane is removed without disturbing the cars still to come.
        for (int i = static_cast<int>(laneCars_[lane].size()) - 1; i >= 0; --i) {
            AIVehicleLaneData& v = laneCars_[lane][i];
            const int id = v.vehicleId;
            if (!cars_.isOnRoad[id]) {
                if (ClearWreck(lane, i, dt)) continue;  // its record left this lane
            }
            if (!cars_.isOnRoad[id]) {
                if (v.timeUntilNextDistanceCheck > 0.0f) {
                    v.timeUntilNextDistanceCheck -= dt;
                    continue;
                }
                const float interval = UpdateAICalculationMode(
                    v, lane, hot.curve.GetPosition(hot.arc.T(v.vehicleProgress), v.calculationMode < 3));
                if (v.calculationMode >= 3)
                    ReturnToRoad(id);
                else
                    v.timeUntilNextDistanceCheck = interval;
                continue;
            }

            cars_.speed[id] = v.vehicleSpeed;
            glm::vec3 p(0.0f);
            const bool distanceDue = v.timeUntilNextDistanceCheck <= 0.0f;
            if (v.calculationMode < 3 || distanceDue)
                p = hot.curve.GetPosition(hot.arc.T(v.vehicleProgress), v.calculationMode < 3);
            if (distanceDue) v.timeUntilNextDistanceCheck = UpdateAICalculationMode(v, lane, p);

            if (v.timeUntilNextProgressCheck <= 0.0f) {
                // Braking from cruising speed takes half the gap; a bus behind or ahead of this car
                // needs more than the other half to stay clear of it.
                const float extra =
                    std::max(0.0f, 0.5f * (cars_.length[id] + longestCar_) - kTypicalCarLength);
                BlockageType b = IsVehicleInProgress(lane, v.vehicleProgress, v.calculationMode,
                                                     1.0f + extra / distanceBetweenVehicles);
                if (b == BlockageType::None && v.vehicleProgress < 1.0f) {
                    // Up to the car's own cruising speed: a bus keeps below a sedan.
                    const float cruise = cars_.cruise[id];
                    if (v.vehicleSpeed < cruise) v.vehicleSpeed = std::min(cruise, v.vehicleSpeed + dt);
                } else {
                    if (v.calculationMode <= 1 && b == BlockageType::Player &&
                        v.timeUntilHornCanBeUsedAgain <= 0.0f)
                        Honk(v);
                    if (v.vehicleProgress < 1.0f) {
                        if (v.vehicleSpeed > 0.0f) v.vehicleSpeed = std::max(0.0f, v.vehicleSpeed - dt);
                    } else if (v.vehicleSpeed <= 0.0f) {
                        if (v.calculationMode == 3)
                            v.timeUntilNextProgressCheck = 1.0f;
                        else if (v.calculationMode == 2)
                            v.timeUntilNextProgressCheck = 0.5f;
                    }
                }
                v.lastBlockageReason = b;
            }

            if (v.calculationMode <= 2 && v.vehicleSpeed > 0.0f) AlignToRoad(id, lane, v, p, dt, false);
            const float before = v.vehicleProgress;
            v.vehicleProgress += v.vehicleSpeed * progressPerSecond * dt;

            // Into a junction a car waits with its front bumper at the lane's end, not with half of
            // it in the way of the cars turning across.
            if (hot.entersJunction && v.vehicleProgress < 1.0f) {
                const float atEnd = std::max(0.3f, 1.0f - (0.5f * cars_.length[id] + kStopLineGap) / length);
                // Where a bus or box truck turning past the end of this lane swings its tail or nose
                // over it, the stop line is further back (a car already past it stops at the end), and
                // while one turns there no car rolls past it.
                const float setBack = std::max(0.3f, atEnd - kSweepSetback / length);
                const bool sweptHere = hot.sweptStop && before <= setBack;
                const float stopLine = sweptHere ? setBack : atEnd;
                const bool holdBack = sweptHere && v.vehicleProgress >= setBack && StopLineSwept(lane);
                BlockageType why = BlockageType::AI;
                if (v.vehicleProgress >= stopLine &&
                    (holdBack || !AllFollowingAccept(lane, v, v.calculationMode <= 2 ? &why : nullptr))) {
                    v.vehicleProgress = stopLine;
                    v.vehicleSpeed = 0.0f;
                    if (why == BlockageType::Player) v.lastBlockageReason = why;
                    if (v.calculationMode == 3)
                        v.timeUntilNextProgressCheck = 1.0f;
                    else if (v.calculationMode == 2)
                        v.timeUntilNextProgressCheck = 0.5f;
                } else if (v.vehicleProgress >= stopLine && v.calculationMode == kModeParked &&
                           cars_.waited[id] > kParkedJamWait) {
                    // Let go out of sight after a long wait: it goes on at once, nobody sees it cover
                    // the last metres, or it would be held again at the stop line nearer the end.
                    v.vehicleProgress = 1.0f;
                }
            }

            if (v.vehicleProgress >= 1.0f) {
                v.vehicleProgress = 1.0f;
                if (hot.jointCount < 1) {
                    v.vehicleSpeed = 0.0f;
                    v.timeUntilNextProgressCheck = kDeadEndWait;
                } else {
                    BlockageType why = BlockageType::AI;
                    if (!AllFollowingAccept(lane, v, v.calculationMode <= 2 ? &why : nullptr)) {
                        v.vehicleSpeed = 0.0f;
                        if (why == BlockageType::Player) v.lastBlockageReason = why;
                        if (v.calculationMode == 3)
                            v.timeUntilNextProgressCheck = 1.0f;
                        else if (v.calculationMode == 2)
                            v.timeUntilNextProgressCheck = 0.5f;
                    } else {
                        const int next = joints_[hot.jointBegin + Rng().Range(0, hot.jointCount)];
                        AIVehicleLaneData moved(id, 0.0f, v.vehicleSpeed);
                        auto& here = laneCars_[lane];
                        here.erase(here.begin() + i);
                        LaneChanged(lane);
                        // Appending keeps the next lane front-to-rear: nothing there is behind progress 0.
                        laneCars_[next].push_back(moved);
                        LaneChanged(next);
                        cars_.waited[id] = 0.0f;
                        cars_.stillAt[id] = 0.0f;
                        continue;
                    }
                }
            }
            // Standing still is judged by where the car got to, not by its speed: a car held at a stop
            // line pulls up a few centimetres whenever the junction opens for a moment and is put back,
            // and counted as moving it was never seen as jammed.
            const float at = v.vehicleProgress * length;
            if (at > cars_.stillAt[id] + kStillReach || at < cars_.stillAt[id] - kStillReach) {
                cars_.stillAt[id] = at;
                cars_.waited[id] = 0.0f;
            } else {
                cars_.waited[id] += dt;
            }
            v.timeUntilNextProgressCheck -= dt;
            v.timeUntilNextDistanceCheck -= dt;
            v.timeUntilHornCanBeUsedAgain -= dt;
        }
        KeepLaneSorted(lane);
    }
}

bool TrafficLaneManager::QueueWaitsForTruck(int lane) const {
    const auto waitsForTruck = [this](int l) {
        for (const AIVehicleLaneData& r : laneCars_[l])
            if (r.lastBlockageReason == BlockageType::Player) return true;
        return false;
    };
    if (waitsForTruck(lane)) return true;
    // A junction lane: any car standing in the junction for the truck holds it.
    const LaneHot& hot = lanes_[lane];
    if (activeMapTrafficData_->roadData[hot.road].intersectionId < 0) return false;
    const int first = roadFirstLane_[hot.road];
    const int count = static_cast<int>(activeMapTrafficData_->roadData[hot.road].lanes.size());
    for (int i = first; i < first + count; ++i)
        if (waitsForTruck(i)) return true;
    for (int j = hot.jointBegin; j < hot.jointBegin + hot.jointCount; ++j)
        if (waitsForTruck(joints_[j])) return true;
    return false;
}

bool TrafficLaneManager::AllFollowingAccept(int lane, const AIVehicleLaneData& v, BlockageType* why) const {
    const LaneHot& hot = lanes_[lane];
    // Out of sight, a car that has stood at a lane's end for long goes on wherever the start of the way
    // on is free, whatever the junction's rules say: parked cars have no bodies to meet, and a ring of
    // queues waiting for each other round a block far away would otherwise stand for good.
    if (v.calculationMode == kModeParked && cars_.waited[v.vehicleId] > kParkedJamWait) {
        bool free = true;
        for (int j = hot.jointBegin; j < hot.jointBegin + hot.jointCount && free; ++j) {
            const int next = joints_[j];
            free = !activeMapTrafficData_->roadData[lanes_[next].road].isRoadClosed &&
                   IsVehicleInProgress(next, -0.002f, kModeParked, 1.0f) == BlockageType::None;
        }
        if (free) return true;
    }
    // A truck nosing into the junction (or about to) keeps the cars near it at the stop line: pulling
    // in, they would stop in its way inside the junction, or be hit there.
    if (hot.entersJunction && v.calculationMode <= 2 && rigSweep_.count() > 0) {
        for (int j = 0; j < hot.jointCount; ++j) {
            const int next = joints_[hot.jointBegin + j];
            if (PathNear(next, 0.0f, 1.0f, rigSweep_, 0.5f * widestCar_ + kJunctionTruckMargin)) {
                if (why) *why = BlockageType::Player;
                return false;
            }
        }
    }
    for (int j = 0; j < hot.jointCount; ++j) {
        const int next = joints_[hot.jointBegin + j];
        if (!CanJoinLane(next, v, distanceBetweenVehicles / lanes_[next].length, true)) {
            // Held by a queue that waits for the truck, or by the truck standing at the next lane's start:
            // this car waits for it too (asked only for cars that are drawn; a parked one's reason is
            // seen by nobody).
            if (why && (QueueWaitsForTruck(next) ||
                        IsVehicleInProgress(next, -0.002f, kModeFull, 1.0f) == BlockageType::Player))
                *why = BlockageType::Player;
            return false;
        }
    }
    return true;
}

// --- Physics step ----------------------------------------------------------------------------------

void TrafficLaneManager::FixedUpdate() {
    // The truck's motion before this step, given back to it when a traffic car is hit.
    if (playerBody_) {
        lastPlayerVelocity_ = playerBody_->velocity();
        lastPlayerAngularVelocity_ = playerBody_->angularVelocity();
    }
    hasLastTrailer_ = false;
    if (core::VehicleManagerSeam* vehicles = core::VehicleManagerSeam::Instance())
        if (core::VehicleSeam* active = vehicles->GetActiveVehicle())
            if (core::TrailerControlSeam* trailer = active->TrailerControl())
                if (core::RigidBodySeam* body = trailer->SelfRigidbody()) {
                    lastTrailerVelocity_ = body->velocity();
                    lastTrailerAngularVelocity_ = body->angularVelocity();
                    hasLastTrailer_ = true;
                }

    if (totalAIVehicles_ < 1 || !activeVehicle_ || activeMap_ < 0) return;
    const float follow = std::clamp(15.0f * time().fixedDeltaTime, 0.0f, 1.0f);
    const std::size_t n = cars_.size();
    for (std::size_t id = 0; id < n; ++id) {
        if (cars_.calcMode[id] > 2 || !cars_.isOnRoad[id]) continue;
        glm::vec3& at = cars_.bodyPosition[id];
        const glm::vec3 target = NearestCopy(cars_.lastTargetPosition[id]);
        // A car whose nearest copy moved to the other side of the map (the truck went over an edge, or
        // the car is half a map away) is put there, not slid across the map.
        const glm::vec3 d = target - at;
        const bool jump = at == despawnCarPosition || glm::dot(d, d) > kWrapJumpSq;
        at = jump ? target : at + d * follow;
        if (GameObject* obj = carObjects_[id].vehicleObj)
            obj->transform().SetPositionAndRotation(at, cars_.rotation[id]);
    }
}

}  // namespace hv

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/game/game_context.h"
#include "core/seams/traffic_lane_manager_seam.h"
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/static_instance.h"
#include "engine/physics/layers.h"
#include "roads/lane_arc.h"
#include "roads/lane_curve.h"
#include "roads/lane_records.h"
#include "traffic/footprint.h"
#include "traffic/road_probe.h"
#include "traffic/spark_pool.h"
#include "traffic/traffic_car_template.h"
#include "traffic/traffic_records.h"

namespace hv {

class AudioSource;
class RigidBody;

enum class GraphicsTier { Lowest, Normal };

// Runs the AI cars of the active map. Cars are not driven by physics: each belongs to one lane and has
// a progress along it; every frame the progress advances by the car's speed, cars slow for the car
// ahead, for cars waiting on the following lanes and for the truck, honk at the truck, and move from
// the end of a lane onto a following one. Far cars get less work (calculation modes) and are parked
// out of sight while their progress goes on. Hit cars leave the lane logic until the truck is far.
//
// Data layout: the authored MapTrafficData stays the interface (its counts and car lists are kept
// current), but the loop runs on a flat copy of lane geometry, one dense record array per lane (front
// car first) and per-car arrays (TrafficCarArrays); scene objects are only touched by near cars.
class TrafficLaneManager : public Component,
                           public WorldInstance<TrafficLaneManager>,
                           public core::TrafficLaneManagerSeam {
public:
    // --- Scene configuration ------------------------------------------------------------------------
    bool carsStopWhenHit = true;
    std::vector<MapTrafficData> trafficData;  // by map id
    // By map id: the size of a map that wraps around at its edges (a car over one edge is on the far
    // side), 0 for a map with hard edges.
    std::vector<float> wrapSizes;
    std::vector<TrafficCarTemplate> carTemplates;
    float distanceBetweenVehicles = 15.0f;  // m
    LayerMask roadLayer = 0, playerLayer = 0, aiLayer = 0, dynamicAiLayer = 0;
    int aiLayerIndex = 0;         // the layer on-road cars sit on
    int dynamicAiLayerIndex = 0;  // the layer of hit cars (collides with the road)
    AudioSource* hitSource = nullptr;
    AudioClipId hitSound = 0, smallHitSound = 0, hornSound = 0;
    GraphicsTier graphicsTier = GraphicsTier::Normal;
    glm::vec3 despawnCarPosition{0.0f, -10000.0f, 0.0f};
    float laneWidth = 2.0f;  // half width of a lane for the truck test, m
    // Physics step and frame clamp for the tier; off in tests that drive the clock themselves.
    bool applyEngineSettingsOnCreate = true;
    // Scales the distances from the truck at which cars drop to cheaper calculation modes (and are
    // parked). 1 in the game; a benchmark that wants every car on the full logic sets it beyond the map.
    float calculationModeRangeScale = 1.0f;

    // --- What the traffic report, autopilot, previews, tests and benchmarks read ----------------------
    const std::vector<CarData>& carObjects() const { return carObjects_; }  // index = VehicleID
    const glm::vec3& playerPosition() const { return playerPosition_; }
    // Puts the truck's position for the traffic without a truck (map previews, tests, benchmarks).
    void SetPlayerPosition(const glm::vec3& position) { playerPosition_ = position; }
    const MapTrafficData* activeMapTrafficData() const { return activeMapTrafficData_; }
    int raycastsThisFrame() const { return raycastsThisFrame_; }
    int maxRaycastsPerFrame() const { return maxRaycastsPerFrame_; }
    // Tests: a budget to see whether something recomputes it.
    void SetMaxRaycastsPerFrame(int budget) { maxRaycastsPerFrame_ = budget; }
    const std::vector<SparkData>& sparkPool() const { return sparkPool_; }
    int sparkId() const { return sparkId_; }

    TrafficLaneManager();
    ~TrafficLaneManager() override;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // --- Game manager seam --------------------------------------------------------------------------
    void SetActiveMap(int mapId) override;
    // Negative road or lane: chosen at random. May place nothing.
    void SpawnRandomTrafficVehicle(int forceRoad, int forceLane) override;
    int TotalAIVehicles() const override { return totalAIVehicles_; }
    void DespawnAllTraffic() override;

    // The truck the player drives, with its body: a car's first knock gives that body back the velocity
    // it had at the last physics step. The roster calls it whenever it spawns a truck.
    void SetActiveVehicle(Transform* vehicle);
    void SetActiveAIVehicle(Transform* vehicle) { activeAiVehicle_ = vehicle; }
    void CloseRoad(int roadId);
    void CloseIntersection(int intersectionId);
    void ResetAllClosedRoads();
    Lane& GetLane(const JointLaneData& lane);

    // --- Traffic rules (public so tests can drive them on small maps) -------------------------------
    // Flat lane index of an address of the active map; -1 when there is no such lane.
    int LaneIndex(const JointLaneData& lane) const;
    BlockageType IsVehicleInProgress(int lane, float minProgress, int calculationMode,
                                     float distanceMultiplier) const;
    bool CanJoinLane(int newLane, const AIVehicleLaneData& car, float carDistance, bool isRoadChange) const;
    static bool IsWithinLeftRight(const glm::quat& startDirection, const glm::quat& endDirection,
                                  float laneWidth, const glm::vec2& flatPlayer, const glm::vec2& startCenter,
                                  const glm::vec2& endCenter);
    // Whether the main camera could show a point (with a margin round its picture for turning).
    bool InSight(const glm::vec3& point) const;
    // Moves parked cars from far away to lanes out of sight near the truck, so the cars of the map
    // are spent where they can be seen. Called each frame.
    void KeepTrafficNearPlayer(float deltaTime);
    int CarsNearPlayer(float radius) const;
    // Reclassifies a car by its distance from the truck; returns seconds until the next check.
    float UpdateAICalculationMode(AIVehicleLaneData& car, int lane, const glm::vec3& position);
    void AlignToRoad(int vehicleId, int lane, const AIVehicleLaneData& car, const glm::vec3& wantedPosition,
                     float deltaTime, bool forceRaycast);
    void UpdateAIMovement(int roadId, float deltaTime);

    // Where a point of the map shows for the player: on a map that wraps around, the copy of it across
    // the edges nearest the truck. A car crossing an edge drives on out of sight beyond it (and one
    // coming over comes in from beyond the edge) instead of jumping to the far side in plain view.
    glm::vec3 NearestCopy(const glm::vec3& p) const {
        if (!(wrapSize_ > 0.0f)) return p;
        const float half = 0.5f * wrapSize_;
        glm::vec3 c = p;
        const float dx = p.x - playerPosition_.x, dz = p.z - playerPosition_.z;
        c.x += dx > half ? -wrapSize_ : (dx < -half ? wrapSize_ : 0.0f);
        c.z += dz > half ? -wrapSize_ : (dz < -half ? wrapSize_ : 0.0f);
        return c;
    }

    static glm::vec2 GetVector2NoY(const glm::vec3& v) { return {v.x, v.z}; }
    static glm::vec3 GetVector3CustomY(const glm::vec2& v, float y) { return {v.x, y, v.y}; }

    // --- Impacts (called by AICarHandler) -----------------------------------------------------------
    bool IsCarOnRoad(int vehicleId) const;
    // The car leaves the lane logic and falls under physics with its hazard lights on.
    void TakeCarOffRoad(int vehicleId);
    void RestoreLastPlayerVelocities();
    void RestoreLastPlayerTrailerVelocities();
    void CreateSparkPool();
    void ActivateSparkAt(const glm::vec3& position);
    void PlayHitSound(AudioClipId clip, float volumeScale, const glm::vec3* at);
    float lastHitVolumeScale() const { return lastHitVolumeScale_; }
    double LevelTime() const;
    float RandomValue() { return Rng().Value(); }
    // Lane speed units per m/s.
    static constexpr float kUnitSpeed = 15.0f;

    // --- Read access for tests, the benchmark and debugging -----------------------------------------
    const TrafficCarArrays& cars() const { return cars_; }
    const RigFootprint& rigFootprint() const { return rig_; }
    // Reads the truck's position and the ground its rig covers (each frame; tests after moving it).
    void RefreshPlayerPosition();
    // Reads the main camera's view for the sight test (each frame).
    void RefreshSight();
    const std::vector<AIVehicleLaneData>& CarsOnLane(int lane) const { return laneCars_[lane]; }
    std::vector<AIVehicleLaneData>& MutableCarsOnLane(int lane) { return laneCars_[lane]; }
    int LaneCount() const { return static_cast<int>(lanes_.size()); }
    const LaneCurve& LaneShape(int lane) const { return lanes_[lane].curve; }
    // Where a car at `progress` (a share of the lane's arc) is on the lane, and which way it faces.
    glm::vec3 LanePoint(int lane, float progress, bool useBezierCurve = true) const {
        return lanes_[lane].curve.GetPosition(lanes_[lane].arc.T(progress), useBezierCurve);
    }
    const glm::quat& LaneHeading(int lane, float progress) const {
        return lanes_[lane].curve.GetDirection(lanes_[lane].arc.T(progress));
    }
    // For the log: why a car at the end of `lane` may not go on (each following lane and what holds it).
    std::string ExplainHold(int lane, int vehicleId) const;
    // Where a car's record is now, or nullptr.
    const AIVehicleLaneData* FindCar(int vehicleId, int* laneOut = nullptr) const;
    // A template by the content's weights (uniform when none has a weight).
    int PickTemplate();
    // Places a car record directly (tests); no scene object unless a template exists.
    int PlaceCar(int lane, float progress, float speed);
    void SetRoadProbe(std::unique_ptr<RoadProbe> probe) { probe_ = std::move(probe); }
    void SetRandom(Random* random) { random_ = random; }
    // Destroys every car at once (tests, switching maps with traffic still out).
    void RemoveAllTrafficNow() { ClearAllCars(true); }
    // Re-reads the lane shapes and links of the active map (after editing lanes in play).
    void RebuildLaneTable();

private:
    core::ManagerRegistration registration_;
    // Runtime state.
    std::vector<CarData> carObjects_;  // index = VehicleID
    glm::vec3 playerPosition_{0.0f};
    int activeMap_ = -1;
    Transform* activeVehicle_ = nullptr;
    Transform* activeAiVehicle_ = nullptr;
    MapTrafficData* activeMapTrafficData_ = nullptr;
    int raycastsThisFrame_ = 0;
    int maxRaycastsPerFrame_ = 0;
    std::vector<SparkData> sparkPool_;
    int sparkId_ = 0;
    struct LaneHot {
        LaneCurve curve;
        LaneArc arc;
        float length = 1.0f;  // of the whole arc, m
        int road = 0;
        int jointBegin = 0;
        int jointCount = 0;
        bool waitForClear = false;
        bool dontWait = false;
        bool entersJunction = false;  // a following lane is on a junction road: cars wait at a stop line
        bool sweptStop = false;       // a long car's tight turn swings over that stop line
    };

    Random& Rng();
    // Of squared distances, as the mode tests compare them.
    float ModeScale() const {
        return (graphicsTier == GraphicsTier::Lowest ? 0.333f : 1.0f) * calculationModeRangeScale *
               calculationModeRangeScale;
    }
    void UpdateRaycastBudget();
    BlockageType BlockerOnLane(int lane, float from, float to) const;
    BlockageType PlayerTest(int lane, float from, float to, float clearance) const;
    void InsertSorted(int lane, const AIVehicleLaneData& record);
    void LaneChanged(int lane);
    void KeepLaneSorted(int lane);
    void SetBodyState(int vehicleId, bool kinematic, bool gravity, bool collisions, bool interpolate);
    void Park(int vehicleId);
    void Unpark(int vehicleId);
    void ShowAtTarget(int vehicleId);
    void ReturnToRoad(int vehicleId);
    void Honk(AIVehicleLaneData& car);
    int CreateCarObject(int lane, float progress);
    void ClearAllCars(bool destroyObjects);
    Routine DespawnRoutine();
    // Whether every following lane of `lane` would take the car now; when not, `why` says whether the
    // truck is in the way.
    bool AllFollowingAccept(int lane, const AIVehicleLaneData& car, BlockageType* why = nullptr) const;
    // Whether cars on a lane (or in its junction, or on its way out) stand waiting for the truck.
    bool QueueWaitsForTruck(int lane) const;
    // Whether a lane holds a car too long to share a junction with crossing traffic.
    bool HoldsLongCar(int lane) const;
    bool IsLongCar(int vehicleId) const;

    std::vector<LaneHot> lanes_;
    float wrapSize_ = 0.0f;           // of the active map, 0: hard edges
    std::vector<int> roadFirstLane_;  // flat index of each road's lane 0
    std::vector<int> joints_;         // flat following-lane indices, lanes_[i].jointBegin...
    // Per junction lane: the lanes of its junction whose paths come near its own (a long car turning
    // on one sweeps across the other).
    std::vector<std::vector<int>> crossing_;
    void ListCrossingLanes();
    // Per lane into a junction: the junction lanes whose tight turns swing a long car's tail or nose
    // over its stop line.
    std::vector<std::vector<int>> stopSweptBy_;
    std::vector<std::vector<int>> sweepsStops_;  // the other way round, per junction lane
    void ListSweptStopLines();
    // Whether a long car is on a junction lane that swings over this lane's stop line.
    bool StopLineSwept(int lane) const;
    // Whether a car (a long one only while it rolls in) stands past the set-back line of a stop line a
    // long car on `junctionLane` swings over (one that had pulled up to go and was held there), or is
    // coming up to it.
    bool SweptStopLineTaken(int junctionLane) const;
    std::vector<int> approachOf_;  // per lane: the lane that leads onto it (-1: none)
    // Moves a car's record to a free spot out of sight (near the truck, or anywhere), parked there;
    // false when none.
    bool MoveParkedCar(int fromLane, int fromIndex, bool nearPlayer);
    // A knocked car at rest gives its lane back: out of sight it is cleared away to a free lane (true:
    // its record left `lane`), in sight it drives on once it lies straight on its lane with room round it.
    bool ClearWreck(int lane, int index, float dt);
    std::vector<Lane*> laneRecords_;
    std::vector<std::vector<AIVehicleLaneData>> laneCars_;
    TrafficCarArrays cars_;
    int totalAIVehicles_ = 0;
    std::unique_ptr<RoadProbe> probe_;
    Random ownRandom_{0x7a11c};
    Random* random_ = nullptr;
    RigidBody* playerBody_ = nullptr;
    glm::vec3 lastPlayerVelocity_{0.0f}, lastPlayerAngularVelocity_{0.0f};
    glm::vec3 lastTrailerVelocity_{0.0f}, lastTrailerAngularVelocity_{0.0f};
    bool hasLastTrailer_ = false;
    float lastHitVolumeScale_ = 0.0f;
    bool despawning_ = false;
    float longestCar_ = kTypicalCarLength;  // m, of the cars made so far
    float widestCar_ = kTypicalCarWidth;    // m, of the cars made so far
    // The ground the truck and its coupled trailer cover this frame; cars yield to all of it.
    RigFootprint rig_;
    // The same, with the ground the moving rig sweeps over while a car crosses a junction.
    RigFootprint rigSweep_;
    // Knocked cars still in the scene, where they now lie: on-road cars stop for them.
    RigFootprint wrecks_;
    void RefreshWrecks();
    // Whether a lane's path from `from` to `to` passes within `clearance` of any of the boxes.
    bool PathNear(int lane, float from, float to, const RigFootprint& boxes, float clearance) const;
    struct Sight {
        bool valid = false;
        glm::vec3 position{0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
        float cosHalfAngle = 1.0f;
        float farSq = 0.0f;
    } sight_;
    std::vector<int> lanesNearPlayer_;  // lanes that reach into the ring round the truck
    float nearLanesAge_ = 1e9f;         // s since they were listed
    float relocateTimer_ = 0.0f;        // s
    // The mover's own dice: where it puts cars must not shift the game's seeded sequence of spawns.
    Random densityRandom_{0xde75};
};

}  // namespace hv

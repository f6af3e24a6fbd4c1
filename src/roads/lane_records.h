#pragma once

#include <vector>

namespace hv {

class GameObject;
class LaneBezierHandler;
class Transform;
struct AIVehicleLaneData;  // owned by the traffic manager; lanes only list who is on them

// A lane address inside the active map: lane LaneID of road RoadID.
struct JointLaneData {
    int roadId = 0;
    int laneId = 0;
    bool operator==(const JointLaneData&) const = default;
};

struct Lane {
    Transform* startLane = nullptr;
    Transform* endLane = nullptr;
    LaneBezierHandler* bezier = nullptr;
    int jointLaneCount = 0;
    int roadId = 0;
    // On an intersection road: enter only when no other lane of the road is occupied.
    bool waitForClearIntersection = false;
    // On an intersection road: this lane neither waits nor is waited for.
    bool dontWaitForThisLane = false;
    std::vector<JointLaneData> jointLanes;  // following lanes, in authoring order
    int totalActiveAiVehicles = 0;
    int totalInactiveAiVehicles = 0;
    std::vector<AIVehicleLaneData*> activeAiVehicles;
};

struct Road {
    GameObject* roadObj = nullptr;
    int laneCount = 0;
    int intersectionId = -1;  // -1: not part of an intersection
    bool isRoadClosed = false;
    std::vector<Lane> lanes;
};

struct MapTrafficData {
    int roadCount = 0;
    std::vector<Road> roadData;
};

}  // namespace hv

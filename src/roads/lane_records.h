#pragma once

#include <vector>

namespace hv {

class GameObject;
class LaneBezierHandler;
class Transform;
struct AIVehicleLaneData;  // owned by the traffic manager; lanes only list who is on them

// A lane address inside the active map: lane LaneID of road RoadID.
struct JointLaneData {
    int RoadID = 0;
    int LaneID = 0;
    bool operator==(const JointLaneData&) const = default;
};

struct Lane {
    Transform* StartLane = nullptr;
    Transform* EndLane = nullptr;
    LaneBezierHandler* Bezier = nullptr;
    int JointLaneCount = 0;
    int RoadID = 0;
    // On an intersection road: enter only when no other lane of the road is occupied.
    bool WaitForClearIntersection = false;
    // On an intersection road: this lane neither waits nor is waited for.
    bool DontWaitForThisLane = false;
    std::vector<JointLaneData> JointLanes;  // following lanes, in authoring order
    int TotalActiveAIVehicles = 0;
    int TotalInactiveAIVehicles = 0;
    std::vector<AIVehicleLaneData*> ActiveAIVehicles;
};

struct Road {
    GameObject* RoadObj = nullptr;
    int LaneCount = 0;
    int IntersectionID = -1;  // -1: not part of an intersection
    bool RoadClosed = false;
    std::vector<Lane> Lanes;
};

struct MapTrafficData {
    int RoadCount = 0;
    std::vector<Road> RoadData;
};

}  // namespace hv

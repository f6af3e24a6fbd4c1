#pragma once

#include <string>
#include <vector>

#include "roads/lane_curve.h"
#include "roads/lane_records.h"

namespace hv {

class LaneBezierHandler;
class Transform;
class World;

// One lane as authored: its curve (with directions) and where it leads.
struct LaneLayout {
    LaneCurve curve;
    std::vector<JointLaneData> joints;
    bool waitForClearIntersection = false;
    bool dontWaitForThisLane = false;
};

struct RoadLayout {
    int intersectionId = -1;
    std::vector<LaneLayout> lanes;
};

// Start, control and end markers for a lane, with the lane component on the start marker. The
// curve's directions are kept; missing ones are worked out from the shape.
LaneBezierHandler& CreateLaneMarkers(World& world, Transform* parent, const LaneCurve& curve,
                                     const std::string& name);

// The scene objects and records of one map's lane network.
MapTrafficData BuildMapTrafficData(World& world, Transform* parent, const std::vector<RoadLayout>& roads);

}  // namespace hv

#pragma once

#include <vector>

#include "roads/lane_records.h"

namespace hv {

// joints[road][lane] = the lanes that follow that lane.
using LaneJointTable = std::vector<std::vector<std::vector<JointLaneData>>>;

struct DanglingJoint {
    JointLaneData from;
    JointLaneData to;
};

// Whether traffic can keep driving forever: every lane must lead somewhere, be led into, and belong
// to the one loop system that holds most lanes (otherwise cars collect in a corner of the map).
struct LaneGraphReport {
    std::vector<DanglingJoint> danglingJoints;  // point at a road or lane that does not exist
    std::vector<JointLaneData> deadEnds;        // no following lane
    std::vector<JointLaneData> noEntry;         // no lane leads into it
    std::vector<JointLaneData> cutOff;          // not mutually reachable with the main network
    int laneCount = 0;
    int mainNetworkSize = 0;

    bool ok() const {
        return danglingJoints.empty() && deadEnds.empty() && noEntry.empty() && cutOff.empty();
    }
};

LaneGraphReport AnalyseLaneGraph(const LaneJointTable& joints);
LaneJointTable JointTableOf(const MapTrafficData& map);
// Lanes reachable from `from` by following joints (`from` included).
std::vector<JointLaneData> ReachableLanes(const LaneJointTable& joints, JointLaneData from);

}  // namespace hv

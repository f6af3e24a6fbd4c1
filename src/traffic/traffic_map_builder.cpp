/*
 * Turns authored lane layouts into scene objects and the lane records that refer to them. Each
 * road becomes an object with its lanes' markers beneath it, and each record takes its start, end
 * and curve component from those markers. Roads and lanes keep their input order, so
 * roads[2].lanes[1] becomes "Lane 1" under "Road 2" with roadId 2.
 */
#include "traffic/traffic_map_builder.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "roads/lane_bezier_handler.h"

namespace hv {

LaneBezierHandler& CreateLaneMarkers(World& world, Transform* parent, const LaneCurve& curve,
                                     const std::string& name) {
    GameObject& start = world.CreateObject(name, parent);
    // Inactive until the end and control points are linked, so the lane component is not active
    // half built.
    start.SetActive(false);
    start.transform().SetPosition(curve.points[0]);
    GameObject& end = world.CreateObject(name + " end", &start.transform());
    end.transform().SetPosition(curve.points[3]);
    auto& lane = start.AddComponent<LaneBezierHandler>();
    lane.endPoint = &end.transform();
    // points[1] and points[2] are the controls; with a controlCount of 1 only points[1] gets a
    // marker, and the end stays points[3].
    for (int c = 0; c < curve.controlCount && c < 2; ++c) {
        GameObject& control = world.CreateObject("Bezier " + std::to_string(c), &start.transform());
        control.transform().SetPosition(curve.points[1 + c]);
        lane.bezierPoints.push_back(&control.transform());
    }
    start.SetActive(true);
    lane.curve().cachedDir = curve.cachedDir;
    // A unit direction gives 1 here and an all-zero one 0; only the first entry is tested, so
    // directions must be supplied all together or not at all.
    if (glm::dot(curve.cachedDir[0], curve.cachedDir[0]) < 0.5f) lane.curve().ComputeDirections();
    if (curve.cachedLength > 0.0f) lane.curve().cachedLength = curve.cachedLength;
    return lane;
}

MapTrafficData BuildMapTrafficData(World& world, Transform* parent, const std::vector<RoadLayout>& roads) {
    MapTrafficData map;
    map.roadCount = static_cast<int>(roads.size());
    map.roadData.reserve(roads.size());
    for (std::size_t r = 0; r < roads.size(); ++r) {
        Road road;
        road.roadObj = &world.CreateObject("Road " + std::to_string(r), parent);
        road.intersectionId = roads[r].intersectionId;
        road.laneCount = static_cast<int>(roads[r].lanes.size());
        for (std::size_t l = 0; l < roads[r].lanes.size(); ++l) {
            const LaneLayout& layout = roads[r].lanes[l];
            Lane lane;
            lane.bezier = &CreateLaneMarkers(world, &road.roadObj->transform(), layout.curve,
                                             "Lane " + std::to_string(l));
            lane.startLane = &lane.bezier->transform();
            lane.endLane = lane.bezier->endPoint;
            lane.roadId = static_cast<int>(r);
            // Copied unchecked: following lanes may belong to roads not built yet.
            lane.jointLanes = layout.joints;
            lane.jointLaneCount = static_cast<int>(layout.joints.size());
            lane.waitForClearIntersection = layout.waitForClearIntersection;
            lane.dontWaitForThisLane = layout.dontWaitForThisLane;
            road.lanes.push_back(std::move(lane));
        }
        map.roadData.push_back(std::move(road));
    }
    return map;
}

}  // namespace hv

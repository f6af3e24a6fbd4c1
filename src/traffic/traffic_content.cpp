/*
 * Copies map and car definitions from the content data into the records the traffic works with.
 * Roads and lanes keep their order, so an index into the content still fits the result.
 */
#include "traffic/traffic_content.h"

namespace hv {

std::vector<RoadLayout> RoadLayoutsOf(const content::MapDef& map) {
    std::vector<RoadLayout> roads;
    roads.reserve(map.roads.size());
    for (const content::RoadDef& def : map.roads) {
        RoadLayout road;
        road.intersectionId = def.intersectionId;
        for (const content::LaneDef& lane : def.lanes)
            road.lanes.push_back(
                {lane.curve, lane.joints, lane.waitForClearIntersection, lane.dontWaitForThisLane});
        roads.push_back(std::move(road));
    }
    return roads;
}

TrafficCarTemplate TemplateOf(const content::TrafficCarModelDef& model,
                              const std::vector<glm::vec4>& paints) {
    TrafficCarTemplate t;
    t.name = model.name;
    t.length = model.length;
    t.width = model.width;
    t.height = model.height;
    t.cabinStart = model.cabinStart;
    t.cabinEnd = model.cabinEnd;
    t.wheelRadius = model.wheelRadius;
    t.mass = model.mass;
    t.maxSpeed = model.maxSpeed;
    t.weight = model.weight;
    // An empty list leaves the template's default grey in place.
    if (!paints.empty()) t.paints = paints;
    // Comes after the sizes are copied, because the meshes are built from them.
    t.PrepareMeshes();
    return t;
}

}  // namespace hv

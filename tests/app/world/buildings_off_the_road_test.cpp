// No building and no drop-off zone of either map stands across a lane. A depot put down on the road
// behind its lot walled off the way out of the drop-off (a truck that had delivered there pushed against
// it for good instead of driving back to the yard); a drop-off zone laid on a through street had the
// truck park across both lanes, where the street's cars ran into it and the way out was blocked by them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/content/content_loader.h"

namespace hv::content {
namespace {

// A flat box on the map: its middle, its size on the ground and its turn about the vertical (degrees).
struct Footprint {
    std::string what;
    glm::vec3 middle{0.0f};
    glm::vec2 size{0.0f};
    float yaw = 0.0f;
};

// The first few lane points of the map inside any of the boxes, each named with its box.
std::vector<std::string> LanePointsInside(const MapDef& map, const std::vector<Footprint>& boxes) {
    // Points every couple of metres along every lane, by the 50 m square they lie in.
    constexpr float kCell = 50.0f;
    const auto cellOf = [](float v) { return static_cast<int>(std::floor(v / kCell)); };
    std::map<std::pair<int, int>, std::vector<glm::vec3>> points;
    for (const auto& road : map.roads)
        for (const auto& lane : road.lanes)
            for (int i = 0; i <= 60; ++i) {
                const glm::vec3 p = lane.curve.GetPosition(static_cast<float>(i) / 60.0f);
                points[{cellOf(p.x), cellOf(p.z)}].push_back(p);
            }
    std::vector<std::string> found;
    for (const Footprint& box : boxes) {
        // Into the box's own frame, as the world builder turns it.
        const glm::quat undo = glm::inverse(glm::angleAxis(glm::radians(box.yaw), glm::vec3(0, 1, 0)));
        const float reach = glm::length(box.size) * 0.5f;
        for (int cx = cellOf(box.middle.x - reach); cx <= cellOf(box.middle.x + reach); ++cx)
            for (int cz = cellOf(box.middle.z - reach); cz <= cellOf(box.middle.z + reach); ++cz) {
                const auto cell = points.find({cx, cz});
                if (cell == points.end()) continue;
                for (const glm::vec3& p : cell->second) {
                    const glm::vec3 local = undo * (p - box.middle);
                    if (std::abs(local.x) < box.size.x * 0.5f && std::abs(local.z) < box.size.y * 0.5f &&
                        found.size() < 5) {
                        found.push_back("a lane runs through " + box.what);
                        break;
                    }
                }
            }
    }
    return found;
}

const LoadedContent& Shipped() {
    static const LoadedContent content = [] {
        ContentIssues issues;
        return LoadContent(HAULVANE_CONTENT_DIR, issues);
    }();
    return content;
}

TEST(BuildingsOffTheRoad, NoLaneOfEitherMapRunsThroughABuildingOrADropOffZone) {
    ASSERT_EQ(Shipped().maps.size(), 2u);
    for (const MapDef& map : Shipped().maps) {
        SCOPED_TRACE(map.file);
        std::vector<Footprint> boxes;
        for (const BuildingDef& b : map.buildings)
            boxes.push_back({"the " + b.kind + " at " + std::to_string(static_cast<int>(b.pose.position.x)) +
                                 "," + std::to_string(static_cast<int>(b.pose.position.z)),
                             b.pose.position,
                             {b.size.x, b.size.z},
                             b.pose.yaw});
        for (const DestinationDef& d : map.destinations) {
            const glm::vec3 middle =
                d.pose.position +
                glm::angleAxis(glm::radians(d.pose.yaw), glm::vec3(0, 1, 0)) * d.dropOffZone.center;
            boxes.push_back({"the drop-off zone of " + d.name,
                             glm::vec3(middle.x, d.pose.position.y, middle.z),
                             {d.dropOffZone.size.x, d.dropOffZone.size.z},
                             d.pose.yaw});
        }
        for (const std::string& fault : LanePointsInside(map, boxes)) ADD_FAILURE() << fault;
    }
}

}  // namespace
}  // namespace hv::content

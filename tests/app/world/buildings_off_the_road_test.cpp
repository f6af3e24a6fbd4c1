// No building of either map stands across a lane: one that did (a destination's depot put down on the
// road running behind its lot) walled off the way out of the drop-off, and a truck that had delivered
// there pushed against it for good instead of driving back to the yard.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "core/content/content_loader.h"

namespace hv::content {
namespace {

TEST(BuildingsOffTheRoad, NoLaneOfEitherMapRunsThroughABuilding) {
    ContentIssues issues;
    const LoadedContent shipped = LoadContent(HAULVANE_CONTENT_DIR, issues);
    ASSERT_EQ(shipped.maps.size(), 2u);
    constexpr float kCell = 50.0f;
    const auto cellOf = [&](float x, float z) {
        return std::pair<int, int>(static_cast<int>(std::floor(x / kCell)),
                                   static_cast<int>(std::floor(z / kCell)));
    };
    for (const MapDef& map : shipped.maps) {
        SCOPED_TRACE(map.file);
        // Buildings by the cell their middle lies in; none is wider than a cell, so a lane point needs
        // only its own cell and the eight round it.
        std::map<std::pair<int, int>, std::vector<const BuildingDef*>> cells;
        for (const BuildingDef& b : map.buildings)
            cells[cellOf(b.pose.position.x, b.pose.position.z)].push_back(&b);
        int blocked = 0;
        for (const auto& road : map.roads)
            for (const auto& lane : road.lanes)
                for (int i = 0; i <= 20 && blocked < 5; ++i) {
                    const glm::vec3 p = lane.curve.GetPosition(static_cast<float>(i) / 20.0f);
                    const auto [cx, cz] = cellOf(p.x, p.z);
                    for (int dx = -1; dx <= 1; ++dx)
                        for (int dz = -1; dz <= 1; ++dz) {
                            const auto found = cells.find({cx + dx, cz + dz});
                            if (found == cells.end()) continue;
                            for (const BuildingDef* b : found->second) {
                                // Into the building's own frame, as the world builder turns it.
                                const glm::quat turn =
                                    glm::angleAxis(glm::radians(b->pose.yaw), glm::vec3(0, 1, 0));
                                const glm::vec3 local = glm::inverse(turn) * (p - b->pose.position);
                                if (std::abs(local.x) < b->size.x * 0.5f &&
                                    std::abs(local.z) < b->size.z * 0.5f) {
                                    ++blocked;
                                    ADD_FAILURE() << "a lane runs through the " << b->kind << " at "
                                                  << b->pose.position.x << "," << b->pose.position.z;
                                }
                            }
                        }
                }
        EXPECT_EQ(blocked, 0);
    }
}

}  // namespace
}  // namespace hv::content

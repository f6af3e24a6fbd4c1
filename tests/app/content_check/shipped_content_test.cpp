/*
 * Loads the repository's real content and holds it to what the game needs: it passes the full
 * check, its lanes form one connected network, the first map's roads meet at the edges, and the
 * roster and scenery are present. Apart from the full check, which reads the folder itself, the
 * tests share one read-only copy from Shipped().
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/content_check/content_check.h"
#include "core/content/content_loader.h"
#include "core/content/content_validator.h"
#include "roads/lane_graph.h"

namespace hv::content {
namespace {

// The content in the repository, loaded once for all tests here.
const LoadedContent& Shipped() {
    // Initialised on the first call only, so a loading issue is reported against whichever test
    // happens to call first.
    static const LoadedContent content = [] {
        ContentIssues issues;
        LoadedContent c = LoadContent(HAULVANE_CONTENT_DIR, issues);
        EXPECT_TRUE(issues.empty());
        return c;
    }();
    return content;
}

TEST(ShippedContent, PassesTheFullCheck) {
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(HAULVANE_CONTENT_DIR, out), 0) << out.str();
}

TEST(ShippedContent, EveryLaneOfBothMapsIsReachableAndLeadsOn) {
    ASSERT_EQ(Shipped().maps.size(), 2u);
    for (const MapDef& map : Shipped().maps) {
        SCOPED_TRACE(map.file);
        LaneJointTable joints;
        for (const auto& road : map.roads) {
            // Builds the table as joints[road][lane], in the map's own order of roads and lanes.
            auto& lanes = joints.emplace_back();
            for (const auto& lane : road.lanes) lanes.push_back(lane.joints);
        }
        const LaneGraphReport report = AnalyseLaneGraph(joints);
        EXPECT_TRUE(report.ok());
        // Equal sizes mean that no lane lies outside the main network.
        EXPECT_EQ(report.mainNetworkSize, report.laneCount);
        EXPECT_GT(report.laneCount, 500);
    }
}

TEST(ShippedContent, FirstMapRoadsCrossEveryEdgeAndLineUp) {
    const MapDef& map = Shipped().maps[0];
    ASSERT_TRUE(map.wrapsAround);
    EXPECT_FLOAT_EQ(map.size, 4496.0f);
    // The map is centred on the origin, so its edges lie at plus and minus 4496 / 2 = 2248. A lane
    // ending at x = 2247.8 is within 0.5 of the east edge and adds one to that count.
    const float half = map.size / 2;
    int east = 0, west = 0, north = 0, south = 0;
    for (const auto& road : map.roads)
        for (const auto& lane : road.lanes) {
            const glm::vec3 e = lane.curve.points[3];
            east += std::abs(e.x - half) < 0.5f;
            west += std::abs(e.x + half) < 0.5f;
            north += std::abs(e.z - half) < 0.5f;
            south += std::abs(e.z + half) < 0.5f;
        }
    // Two through roads, one lane each way: one lane leaves by each edge.
    EXPECT_EQ(east, 1);
    EXPECT_EQ(west, 1);
    EXPECT_EQ(north, 1);
    EXPECT_EQ(south, 1);
    ContentIssues issues;
    ValidateMap(map, Shipped(), issues);
    // Looks only for edge issues here; PassesTheFullCheck covers the rest.
    EXPECT_FALSE(issues.Contains("map edge"));
}

TEST(ShippedContent, RosterAndSceneryAreThere) {
    const LoadedContent& c = Shipped();
    EXPECT_GE(c.trucks.size(), 6u);
    EXPECT_GE(c.trafficCars.size(), 6u);
    EXPECT_GE(c.trafficColours.size(), 10u);
    for (const MapDef& map : c.maps) {
        SCOPED_TRACE(map.file);
        EXPECT_GE(map.destinations.size(), 4u);
        EXPECT_FALSE(map.fuelStations.empty());
        EXPECT_FALSE(map.water.empty());
        EXPECT_GE(map.yard.trailerSpots.size(), 3u);
        EXPECT_NE(map.FindCamera("yard"), nullptr);
    }
    EXPECT_NE(c.maps[0].FindCamera("town-junction"), nullptr);
    EXPECT_NE(c.maps[1].FindCamera("ring-road"), nullptr);
}

}  // namespace
}  // namespace hv::content

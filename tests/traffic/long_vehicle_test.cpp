// A bus on a "don't wait" turn of a real town junction sweeps across the lanes beside its path: it
// waits for cars on them, and cars wait for it, where a car may turn freely.
#include <gtest/gtest.h>

#include "core/content/content_loader.h"
#include "traffic/traffic_content.h"
#include "traffic_fixture.h"

namespace hv::testing {
namespace {

float Closest(const LaneCurve& a, const LaneCurve& b) {
    float best = 1e30f;
    for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 16; ++j) {
            const glm::vec3 d = a.GetPosition(i / 16.0f) - b.GetPosition(j / 16.0f);
            best = std::min(best, glm::length(glm::vec2(d.x, d.z)));
        }
    return best;
}

TEST_F(TrafficFixture, LongCarsOnDontWaitTurnsShareTheJunctionWithNoCarAcrossTheirPath) {
    content::ContentIssues issues;
    const content::LoadedContent content = content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    UseMap(RoadLayoutsOf(content.maps[0]));
    const MapTrafficData& map = *traffic->ActiveMapTrafficData;
    // A "don't wait" lane of a junction, and a lane of the same junction from another approach whose
    // path comes within a bus's swept width of it.
    int turn = -1, across = -1;
    for (std::size_t r = 0; r < map.RoadData.size() && turn < 0; ++r) {
        if (map.RoadData[r].IntersectionID < 0) continue;
        const int count = static_cast<int>(map.RoadData[r].Lanes.size());
        for (int d = 0; d < count && turn < 0; ++d) {
            if (!map.RoadData[r].Lanes[d].DontWaitForThisLane) continue;
            const int dLane = traffic->LaneIndex({static_cast<int>(r), d});
            for (int c = 0; c < count; ++c) {
                const int cLane = traffic->LaneIndex({static_cast<int>(r), c});
                if (c == d || map.RoadData[r].Lanes[c].DontWaitForThisLane ||
                    glm::distance(traffic->LaneShape(cLane).points[0], traffic->LaneShape(dLane).points[0]) <
                        1.0f)
                    continue;
                bool sameExit = false;
                for (const JointLaneData& x : map.RoadData[r].Lanes[c].JointLanes)
                    for (const JointLaneData& y : map.RoadData[r].Lanes[d].JointLanes)
                        sameExit |= x.RoadID == y.RoadID && x.LaneID == y.LaneID;
                if (!sameExit && Closest(traffic->LaneShape(cLane), traffic->LaneShape(dLane)) < 3.7f) {
                    turn = dLane, across = cLane;
                    break;
                }
            }
        }
    }
    ASSERT_GE(turn, 0) << "map 0 has no don't-wait turn beside another junction lane";

    TrafficCarTemplate sedan, bus;
    bus.name = "bus";
    bus.length = 11.5f;
    bus.width = 2.55f;
    const auto place = [&](const TrafficCarTemplate& kind, int lane, float progress) {
        traffic->CarTemplates = {kind};
        return traffic->PlaceCar(lane, progress, 0.0f);
    };
    struct Case {
        const char* name;
        bool longArriving, longAcross;
        bool expected;
    };
    const Case cases[] = {
        {"a car turns freely past a car across", false, false, true},
        {"a bus waits for a car across its path", true, false, false},
        {"a car waits for a bus across its path", false, true, false},
    };
    for (const Case& c : cases) {
        traffic->RemoveAllTrafficNow();
        place(c.longAcross ? bus : sedan, across, 0.5f);
        // The arriving car's record sits at the end of some lane; only its length matters here.
        const int arriving = place(c.longArriving ? bus : sedan, 0, 1.0f);
        const AIVehicleLaneData* record = traffic->FindCar(arriving);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(traffic->CanJoinLane(turn, *record, 0.15f, true), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace hv::testing

// A bus on a "don't wait" turn of a real town junction sweeps across the lanes beside its path: it
// waits for cars on them, and cars wait for it, where a car may turn freely.
#include <gtest/gtest.h>

#include <vector>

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
    const MapTrafficData& map = *traffic->activeMapTrafficData();
    // A "don't wait" lane of a junction, and a lane of the same junction from another approach whose
    // path comes within a bus's swept width of it.
    int turn = -1, across = -1;
    for (std::size_t r = 0; r < map.roadData.size() && turn < 0; ++r) {
        if (map.roadData[r].intersectionId < 0) continue;
        const int count = static_cast<int>(map.roadData[r].lanes.size());
        for (int d = 0; d < count && turn < 0; ++d) {
            if (!map.roadData[r].lanes[d].dontWaitForThisLane) continue;
            const int dLane = traffic->LaneIndex({static_cast<int>(r), d});
            for (int c = 0; c < count; ++c) {
                const int cLane = traffic->LaneIndex({static_cast<int>(r), c});
                if (c == d || map.roadData[r].lanes[c].dontWaitForThisLane ||
                    glm::distance(traffic->LaneShape(cLane).points[0], traffic->LaneShape(dLane).points[0]) <
                        1.0f)
                    continue;
                bool sameExit = false;
                for (const JointLaneData& x : map.roadData[r].lanes[c].jointLanes)
                    for (const JointLaneData& y : map.roadData[r].lanes[d].jointLanes)
                        sameExit |= x.roadId == y.roadId && x.laneId == y.laneId;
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
        traffic->carTemplates = {kind};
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

TEST_F(TrafficFixture, StopLinesATightBusTurnSwingsOverAreSetBackAndKeptClearWhileOneTurns) {
    content::ContentIssues issues;
    const content::LoadedContent content = content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    UseMap(RoadLayoutsOf(content.maps[0]));
    const MapTrafficData& map = *traffic->activeMapTrafficData();
    // A tight turn of a town junction (about 11 m round a corner) whose end lies beside the stop line
    // of the lane coming the other way into the same junction, 3.5 m over.
    std::vector<int> onJunction(traffic->LaneCount(), 0);
    for (std::size_t r = 0, lane = 0; r < map.roadData.size(); ++r)
        for (std::size_t k = 0; k < map.roadData[r].lanes.size(); ++k, ++lane)
            onJunction[lane] = map.roadData[r].intersectionId >= 0;
    int turn = -1, beside = -1;
    for (int j = 0; j < traffic->LaneCount() && turn < 0; ++j) {
        LaneCurve shape = traffic->LaneShape(j);
        const float length = shape.GetLength(LaneCurve::kTrafficAccuracy);
        if (!onJunction[j] || length > 12.0f) continue;
        for (int a = 0; a < traffic->LaneCount(); ++a) {
            if (onJunction[a]) continue;
            const glm::vec3 stop = traffic->LaneShape(a).GetPosition(1.0f);
            if (glm::distance(stop, shape.GetPosition(1.0f)) < 3.7f &&
                glm::distance(stop, shape.GetPosition(0.0f)) > 5.0f) {
                turn = j, beside = a;
                break;
            }
        }
    }
    ASSERT_GE(turn, 0) << "map 0 has no tight turn ending beside another lane's stop line";
    int approach = -1;  // the lane the turn is taken from
    for (int a = 0; a < traffic->LaneCount() && approach < 0; ++a)
        if (!onJunction[a] && glm::distance(traffic->LaneShape(a).GetPosition(1.0f),
                                            traffic->LaneShape(turn).GetPosition(0.0f)) < 0.5f)
            approach = a;
    ASSERT_GE(approach, 0);

    TrafficCarTemplate sedan, bus;
    bus.name = "bus";
    bus.length = 11.5f;
    bus.width = 2.55f;
    const auto place = [&](const TrafficCarTemplate& kind, int lane, float progress, float speed) {
        traffic->carTemplates = {kind};
        return traffic->PlaceCar(lane, progress, speed);
    };
    LaneCurve besideShape = traffic->LaneShape(beside);
    const float besideLength = besideShape.GetLength(LaneCurve::kTrafficAccuracy);

    // A car waiting at the set-back stop line is out of the bus's swing: the bus turns. One held nearer
    // the end (it had pulled up to go) is not: the bus waits for it, and for a box truck rolling in
    // there. A box truck standing there does not hold the bus back, or long ones at each other's stop
    // lines would wait for good.
    struct Case {
        const char* name;
        float fromEnd;  // m from the lane's end to the waiting car's centre
        bool waitingIsLong;
        bool busTurns;
        float speed = 0.0f;
    };
    const Case cases[] = {
        {"a car at the set-back stop line", 2.8f + 6.0f, false, true},
        {"a car held at the lane's end", 2.8f, false, false},
        {"a box truck held at the lane's end", 6.5f, true, true},
        {"a box truck rolling in past its stop line", 5.5f, true, false, 1.0f},
        {"a car coming up to the stop line", 20.0f, false, false, 1.0f},
    };
    for (const Case& c : cases) {
        traffic->RemoveAllTrafficNow();
        place(c.waitingIsLong ? bus : sedan, beside, 1.0f - c.fromEnd / besideLength, c.speed);
        const int busId = place(bus, approach, 1.0f, 0.0f);
        EXPECT_EQ(traffic->CanJoinLane(turn, *traffic->FindCar(busId), 0.15f, true), c.busTurns) << c.name;
    }

    // A bus in the turn: a car coming up to that stop line waits well back from it until the bus is out.
    traffic->RemoveAllTrafficNow();
    const int turning = place(bus, turn, 0.3f, 0.0f);
    traffic->MutableCarsOnLane(turn)[0].timeUntilNextProgressCheck = 1000.0f;  // it stays in the turn
    const int coming = place(sedan, beside, std::max(0.0f, 1.0f - 40.0f / besideLength), 1.0f);
    Frames(6 * 60);
    const float gapToEnd = (1.0f - traffic->FindCar(coming)->vehicleProgress) * besideLength;
    EXPECT_GT(gapToEnd, 8.0f) << "the car rolled up to the stop line the bus's tail swings over";
    (void)turning;
}

}  // namespace
}  // namespace hv::testing

namespace hv::testing {
namespace {

TEST_F(TrafficFixture, RoundATightStreetCornerABusAndACarOnTheBendBesideItTakeTurns) {
    // A street corner of the city map outside any junction: the two ways' bends lie 3.5 m apart, and a
    // bus turning on one swings its tail over the other.
    content::ContentIssues issues;
    const content::LoadedContent content = content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    UseMap(RoadLayoutsOf(content.maps[1]));
    ASSERT_LT(traffic->activeMapTrafficData()->roadData[1028].intersectionId, 0);
    const int inner = traffic->LaneIndex({1028, 0}), outer = traffic->LaneIndex({1028, 1});
    const int street = traffic->LaneIndex({803, 1});  // leads onto the outer bend

    TrafficCarTemplate sedan, bus;
    bus.name = "bus";
    bus.length = 11.5f;
    bus.width = 2.55f;
    struct Case {
        const char* name;
        bool busOnInner, busArriving, carOnInner;
        bool expected;
    };
    const Case cases[] = {
        {"a car follows a car round the corner", false, false, true, true},
        {"a car waits while a bus turns beside it", true, false, false, false},
        {"a bus waits while a car turns beside it", false, true, true, false},
        {"a bus turns with the other bend empty", false, true, false, true},
    };
    for (const Case& c : cases) {
        traffic->RemoveAllTrafficNow();
        if (c.busOnInner || c.carOnInner) {
            traffic->carTemplates = {c.busOnInner ? bus : sedan};
            traffic->PlaceCar(inner, 0.5f, 0.5f);
        }
        traffic->carTemplates = {c.busArriving ? bus : sedan};
        const int arriving = traffic->PlaceCar(street, 1.0f, 0.5f);
        EXPECT_EQ(traffic->CanJoinLane(outer, *traffic->FindCar(arriving), 0.5f, true), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace hv::testing

namespace hv::testing {
namespace {

TEST_F(TrafficFixture, ACarLetGoPastItsStopLineHoldsTheJunctionForTheCarsAcross) {
    // Two ways into a town junction: a car that has just rolled past its stop line on one is on its way
    // in, and a car at the other waits for it as if it were already on its lane (let go within the same
    // half second, a bus and a box truck met inside the junction).
    content::ContentIssues issues;
    const content::LoadedContent content = content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    UseMap(RoadLayoutsOf(content.maps[0]));
    const MapTrafficData& map = *traffic->activeMapTrafficData();
    const auto approachOf = [&](int junctionLane) {
        for (int l = 0; l < traffic->LaneCount(); ++l)
            if (l != junctionLane &&
                glm::distance(traffic->LaneShape(l).points[3], traffic->LaneShape(junctionLane).points[0]) <
                    0.5f &&
                traffic->LaneShape(l).cachedLength > 40.0f)
                return l;
        return -1;
    };
    int waiting = -1, other = -1;
    for (std::size_t r = 0; r < map.roadData.size() && waiting < 0; ++r) {
        const Road& road = map.roadData[r];
        if (road.intersectionId < 0) continue;
        for (std::size_t a = 0; a < road.lanes.size() && waiting < 0; ++a)
            for (std::size_t b = 0; b < road.lanes.size(); ++b) {
                if (!road.lanes[a].waitForClearIntersection || road.lanes[b].dontWaitForThisLane) continue;
                const int la = traffic->LaneIndex({static_cast<int>(r), static_cast<int>(a)});
                const int lb = traffic->LaneIndex({static_cast<int>(r), static_cast<int>(b)});
                if (glm::distance(traffic->LaneShape(la).points[0], traffic->LaneShape(lb).points[0]) < 1.0f)
                    continue;
                if (approachOf(la) >= 0 && approachOf(lb) >= 0) {
                    waiting = la, other = lb;
                    break;
                }
            }
    }
    ASSERT_GE(waiting, 0) << "map 0 has no junction with two ways in";
    const int from = approachOf(waiting), across = approachOf(other);
    const float length = traffic->LaneShape(across).cachedLength;
    struct Case {
        const char* name;
        float fromEnd;  // m from the lane's end to the other car's centre
        float speed;
        bool joins;
    };
    for (const Case& c : {Case{"the other car stands at its stop line", 2.8f, 0.0f, true},
                          Case{"the other car has rolled past it on its way in", 2.0f, 1.0f, false}}) {
        traffic->RemoveAllTrafficNow();
        traffic->PlaceCar(across, 1.0f - c.fromEnd / length, c.speed);
        const int car = traffic->PlaceCar(from, 1.0f, 0.0f);
        EXPECT_EQ(traffic->CanJoinLane(waiting, *traffic->FindCar(car), 0.15f, true), c.joins) << c.name;
    }

    // Far out of sight, a car held at that stop line for good (a car standing on the other way across)
    // goes on into the junction after a while instead of waiting with it for ever.
    traffic->RemoveAllTrafficNow();
    PutTruck(traffic->LaneShape(waiting).points[0] + glm::vec3(1000, 0, 0));
    traffic->PlaceCar(other, 0.5f, 0.0f);
    traffic->MutableCarsOnLane(other)[0].timeUntilNextProgressCheck = 1e6f;
    const float fromLength = traffic->LaneShape(from).cachedLength;
    const int held = traffic->PlaceCar(from, 1.0f - 30.0f / fromLength, 1.0f);
    Frames(10 * 60);
    EXPECT_EQ(LaneOf(held), from) << "a short wait is no jam";
    EXPECT_EQ(Car(held).calculationMode, kModeParked);
    Frames(15 * 60);
    EXPECT_NE(LaneOf(held), from) << "still held at the stop line after 25 s out of sight";
}

}  // namespace
}  // namespace hv::testing

#include <gtest/gtest.h>

#include "roads/lane_graph.h"

namespace hv {
namespace {

using J = JointLaneData;

TEST(LaneGraph, LoopOfTwoRoadsIsHealthy) {
    // Road 0 and road 1 hand cars back and forth; the second lanes form a second loop that is
    // joined to the first in both directions.
    const LaneJointTable loop = {{{J{1, 0}}, {J{1, 1}}}, {{J{0, 0}, J{0, 1}}, {J{0, 1}, J{0, 0}}}};
    const auto report = AnalyseLaneGraph(loop);
    EXPECT_TRUE(report.ok());
    EXPECT_EQ(report.laneCount, 4);
    EXPECT_EQ(report.mainNetworkSize, 4);
}

TEST(LaneGraph, FindsEachKindOfFault) {
    const LaneJointTable broken = {
        {{J{1, 0}}, {J{7, 0}}},  // lane (0,1) points at a road that does not exist: also a dead end
        {{J{0, 0}, J{1, 5}}},    // second joint points past the last lane of road 1
        {{J{0, 0}}},             // road 2: leads into the loop but nothing leads into it
        {{}},                    // road 3: an island lane
    };
    const auto r = AnalyseLaneGraph(broken);
    ASSERT_EQ(r.danglingJoints.size(), 2u);
    EXPECT_EQ(r.danglingJoints[0].to, (J{7, 0}));
    EXPECT_EQ(r.danglingJoints[1].to, (J{1, 5}));
    EXPECT_EQ(r.deadEnds, (std::vector<J>{{0, 1}, {3, 0}}));
    EXPECT_EQ(r.noEntry, (std::vector<J>{{0, 1}, {2, 0}, {3, 0}}));
    EXPECT_EQ(r.cutOff, (std::vector<J>{{0, 1}, {2, 0}, {3, 0}}));
    EXPECT_EQ(r.mainNetworkSize, 2);
}

TEST(LaneGraph, OneWayOutOfALoopIsCutOffEvenWithEntriesAndExits) {
    // Two loops joined in one direction only: every lane has an entry and an exit, yet cars that
    // cross never come back.
    const LaneJointTable twoLoops = {
        {{J{1, 0}}}, {{J{0, 0}, J{2, 0}}}, {{J{3, 0}}}, {{J{4, 0}}}, {{J{2, 0}}}};
    const auto r = AnalyseLaneGraph(twoLoops);
    EXPECT_TRUE(r.deadEnds.empty());
    EXPECT_TRUE(r.noEntry.empty());
    EXPECT_EQ(r.cutOff, (std::vector<J>{{0, 0}, {1, 0}}));
    EXPECT_EQ(ReachableLanes(twoLoops, {0, 0}).size(), 5u);
    EXPECT_EQ(ReachableLanes(twoLoops, {3, 0}).size(), 3u);
    EXPECT_TRUE(ReachableLanes(twoLoops, {9, 9}).empty());
}

}  // namespace
}  // namespace hv

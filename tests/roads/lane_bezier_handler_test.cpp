/*
 * Checks a lane component that caches its curve from marker transforms: index 0 is the object it
 * sits on, 3 the end marker, and 1 and 2 the optional controls. MakeLane places the markers, wires
 * them while the object is inactive and then activates it, so the cache starts from known
 * positions. The tests go on to move, swap, add, remove and snap markers through the lane and
 * check that cache, length and transforms still agree.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "roads/lane_bezier_handler.h"

namespace hv {
namespace {

struct LaneFixture : ::testing::Test {
    World world;
    GameObject& start = world.CreateObject("start");
    GameObject& end = world.CreateObject("end");
    GameObject& control = world.CreateObject("control");

    LaneBezierHandler& MakeLane(bool withControl) {
        start.transform().SetPosition({0, 0, 0});
        end.transform().SetPosition({100, 0, 0});
        control.transform().SetPosition({50, 0, 50});
        // Markers are wired before Awake runs, as a scene loader would; deactivate to delay Awake.
        start.SetActive(false);
        auto& lane = start.AddComponent<LaneBezierHandler>();
        lane.endPoint = &end.transform();
        if (withControl) lane.bezierPoints = {&control.transform()};
        start.SetActive(true);
        return lane;
    }
};

TEST_F(LaneFixture, CachesMarkerPositionsOnCreation) {
    auto& lane = MakeLane(true);
    EXPECT_EQ(lane.GetPoint(0), glm::vec3(0, 0, 0));
    EXPECT_EQ(lane.GetPoint(1), glm::vec3(50, 0, 50));
    EXPECT_EQ(lane.GetPoint(2), glm::vec3(0, 0, 0));  // no second control
    EXPECT_EQ(lane.GetPoint(3), glm::vec3(100, 0, 0));
    EXPECT_EQ(lane.curve().controlCount, 1);
}

TEST_F(LaneFixture, SetPointMovesTheMarkerAndRemeasures) {
    auto& lane = MakeLane(false);
    EXPECT_FLOAT_EQ(lane.GetLength(), 100.0f);
    lane.SetPoint(3, {200, 0, 0});
    EXPECT_EQ(end.transform().position(), glm::vec3(200, 0, 0));
    EXPECT_FLOAT_EQ(lane.GetLength(), 200.0f);
    lane.SetPoint(1, {7, 7, 7});  // no control marker to move
    lane.SetPoint(9, {7, 7, 7});
    // A control slot without a marker reads as zero, so this proves that the write to index 1 was
    // dropped and did not land in the cache alone.
    EXPECT_EQ(lane.GetPoint(1), glm::vec3(0, 0, 0));
    EXPECT_EQ(lane.GetPoint(0), glm::vec3(0, 0, 0));
}

TEST_F(LaneFixture, AMarkerThatIsNoStartCachesNothing) {
    // Inactive while being wired, because isStartPoint must already be false when activation would
    // fill the cache.
    end.SetActive(false);
    auto& notStart = end.AddComponent<LaneBezierHandler>();
    notStart.isStartPoint = false;
    notStart.endPoint = &start.transform();
    end.SetActive(true);
    EXPECT_EQ(notStart.GetPoint(3), glm::vec3(0, 0, 0));
}

TEST_F(LaneFixture, EditingAidsKeepTheCacheCurrent) {
    auto& lane = MakeLane(false);
    lane.SwapStartAndEndPositions();
    EXPECT_EQ(lane.GetPoint(0), glm::vec3(100, 0, 0));
    EXPECT_EQ(lane.GetPoint(3), glm::vec3(0, 0, 0));

    Transform* added = lane.AddBezierPoint();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->gameObject().name(), "Bezier 0");
    // After the swap the lane runs from x 100 to x 0, so its midpoint is x 50.
    EXPECT_EQ(added->position(), glm::vec3(50, 0, 0));  // placed on the current curve
    EXPECT_EQ(lane.curve().controlCount, 1);
    lane.AddBezierPoint();
    EXPECT_EQ(lane.AddBezierPoint(), nullptr);  // two controls at most
    lane.RemoveBezierPoint(0);
    lane.RemoveBezierPoint(5);
    // Two controls less the one at index 0 leaves one; index 5 is out of range and changes
    // nothing.
    EXPECT_EQ(lane.curve().controlCount, 1);

    // Snapping: markers above a road at height 2 land on it; a miss leaves the marker alone.
    lane.SnapPointsToRoadSurface([](const glm::vec3& origin, float) -> std::optional<glm::vec3> {
        // The swap left the start at x 100, so its probe misses and y stays 0, while the end at x
        // 0 is hit and rises to 2.
        if (origin.x > 90.0f) return std::nullopt;
        return glm::vec3(origin.x, 2.0f, origin.z);
    });
    EXPECT_EQ(lane.GetPoint(3).y, 2.0f);
    EXPECT_EQ(lane.GetPoint(0).y, 0.0f);
}

}  // namespace
}  // namespace hv

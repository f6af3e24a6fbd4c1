#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/ui_rect.h"
#include "hud/minimap/lane_route.h"
#include "hud/minimap/minimap_fixture.h"
#include "hud/minimap/minimap_manager.h"
#include "hud/minimap/minimap_marker_graphic.h"

namespace hv::hud {
namespace {

TEST(MinimapPins, BorderPointFollowsTheDirection) {
    struct Case {
        glm::vec2 in, out;
    };
    const Case cases[] = {
        {{0, 5}, {0, 1}},    {{0, -5}, {0, -1}},    {{3, 0}, {1, 0}}, {{-3, 0}, {-1, 0}},
        {{2, 1}, {1, 0.5f}}, {{1, -2}, {0.5f, -1}}, {{4, 4}, {1, 1}}, {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec2 e = PushOntoUnitSquare(c.in);
        EXPECT_NEAR(e.x, c.out.x, 1e-5f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(e.y, c.out.y, 1e-5f) << c.in.x << "," << c.in.y;
    }
}

TEST(MinimapPins, TurningMapPutsWhatLiesAheadAtTheTop) {
    // The truck heads east (yaw 90): a target east of it lies ahead, one to the north on its left.
    const glm::vec2 ahead = PushOntoUnitSquare(TurnIntoMapFrame({1000, 0}, 90.0f, 1.0f));
    EXPECT_NEAR(ahead.y, 1.0f, 1e-5f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    const glm::vec2 left = PushOntoUnitSquare(TurnIntoMapFrame({0, 1000}, 90.0f, 1.0f));
    EXPECT_NEAR(left.x, -1.0f, 1e-5f);
    // North up (yaw 0): east is simply right.
    const glm::vec2 east = PushOntoUnitSquare(TurnIntoMapFrame({1000, 0}, 0.0f, 1.0f));
    EXPECT_NEAR(east.x, 1.0f, 1e-5f);
    // Negative yaw is taken modulo a turn.
    const glm::vec2 wrapped = PushOntoUnitSquare(TurnIntoMapFrame({1000, 0}, -270.0f, 1.0f));
    EXPECT_NEAR(wrapped.y, 1.0f, 1e-5f);
}

TEST(MinimapPins, EdgeOfTheBoundsCountsAsOffTheMap) {
    const MapRect r = MapBoundsFor(260, 260);
    EXPECT_EQ(r.x, 10.0f);
    EXPECT_EQ(r.y, 48.0f);
    EXPECT_EQ(r.width, 240.0f);
    EXPECT_EQ(r.height, 207.0f);
    EXPECT_TRUE(r.ContainsStrict({100, 100}));
    EXPECT_FALSE(r.ContainsStrict({10, 100}));
    EXPECT_FALSE(r.ContainsStrict({250, 100}));
    EXPECT_FALSE(r.ContainsStrict({100, 48}));
    EXPECT_FALSE(r.ContainsStrict({100, 255}));
    EXPECT_EQ(CullRadius(1.0f, 260, 100), 260.0f);
    EXPECT_EQ(CullRadius(2.0f, 100, 260), 1040.0f);
}

TEST_F(MinimapTest, FarTargetIsPinnedOnItsSideAndNearOneSitsWhereItProjects) {
    manager_->doMinimapRotation = true;
    const int far =
        manager_->CreateMarker(kTargetMarkerType, {5000, 0, 0}, glm::vec3(1), glm::vec4(1), true, false);
    const int near =
        manager_->CreateMarker(kYardMarkerType, {0, 0, 40}, glm::vec3(1), glm::vec4(1), true, false);
    manager_->LayoutPass({0, 0, 0}, 0.0f, 0);
    const MarkerData* pinned = manager_->Marker(kTargetMarkerType, far);
    EXPECT_EQ(pinned->state, MarkerStates::Visible);
    EXPECT_TRUE(pinned->pinned);
    EXPECT_EQ(pinned->miniSpriteComponent->spriteName(), "Pinned");
    EXPECT_NEAR(At(kTargetMarkerType, far).x, 10.0f + 120.0f + 100.0f, 1e-3f) << "right border";
    EXPECT_NEAR(At(kTargetMarkerType, far).y, 130.0f, 1e-3f);
    EXPECT_FALSE(manager_->Marker(kYardMarkerType, near)->pinned);

    // Turn the truck to face east: the same target now lies straight ahead, at the top.
    manager_->LayoutPass({0, 0, 0}, 90.0f, 0);
    EXPECT_NEAR(At(kTargetMarkerType, far).x, 130.0f, 1e-3f);
    EXPECT_NEAR(At(kTargetMarkerType, far).y, 130.0f + 100.0f, 1e-3f);
    EXPECT_EQ(manager_->Marker(kPlayerMarkerType, 0)->rotationOffset, 0.0f) << "the map turns, not the arrow";
}

TEST_F(MinimapTest, NorthUpTurnsTheArrowAndCullsDistantOrdinaryMarkers) {
    manager_->doMinimapRotation = false;
    camera_->orthographicSize = 2000.0f;  // everything near lies in the picture
    const int hidden = manager_->CreateMarker(
        kYardMarkerType, {0, 0, 600});          // beyond the 520 cull radius, though in the picture
    manager_->LayoutPass({0, 0, 0}, 30.0f, 0);  // the first pass makes the player marker
    manager_->LayoutPass({0, 0, 0}, 30.0f, 0);
    EXPECT_FLOAT_EQ(manager_->Marker(kPlayerMarkerType, 0)->rotationOffset, -30.0f);
    EXPECT_EQ(manager_->Marker(kYardMarkerType, hidden)->state, MarkerStates::Hidden);
    manager_->SetMarkerLocation(kYardMarkerType, hidden, {0, 0, 30});
    manager_->LayoutPass({0, 0, 0}, 30.0f, 0);
    EXPECT_EQ(manager_->Marker(kYardMarkerType, hidden)->state, MarkerStates::Visible);
}

TEST_F(MinimapTest, ClearingOneMarkerKeepsLaterIdsAndSettersIgnoreBadIds) {
    const int a = manager_->CreateMarker(kYardMarkerType, {0, 0, 0});
    const int b = manager_->CreateMarker(kYardMarkerType, {10, 0, 0});
    manager_->ClearMarker(kYardMarkerType, a);
    EXPECT_EQ(manager_->Marker(kYardMarkerType, a)->state, MarkerStates::Disabled);
    EXPECT_EQ(manager_->CreateMarker(kYardMarkerType, {0, 0, 0}), 2);
    manager_->SetMarkerColour(kYardMarkerType, b, {1, 0, 0, 1});
    EXPECT_EQ(manager_->Marker(kYardMarkerType, b)->colour, glm::vec4(1, 0, 0, 1));
    manager_->SetMarkerColour(kYardMarkerType, 9, {1, 0, 0, 1});
    manager_->SetMarkerColour(7, 0, {1, 0, 0, 1});
    manager_->ClearMarkers(kYardMarkerType);
    EXPECT_EQ(manager_->CreateMarker(kYardMarkerType, {0, 0, 0}), 0);
}

TEST_F(MinimapTest, ZoomBoundsApplyBeforeAddingButChangeZoomClamps) {
    manager_->zoomLevel = 2.9f;
    manager_->ZoomOut(0.4f);
    EXPECT_NEAR(manager_->zoomLevel, 3.3f, 1e-5f);
    EXPECT_NEAR(camera_->orthographicSize, 3.3f * 600.0f, 1e-2f);
    manager_->ZoomOut(0.4f);
    EXPECT_NEAR(manager_->zoomLevel, 3.3f, 1e-5f);
    manager_->ChangeZoom(-10.0f);
    EXPECT_EQ(manager_->zoomLevel, 0.5f);
    manager_->ChangeZoom(10.0f);
    EXPECT_EQ(manager_->zoomLevel, 3.0f);
}

// The route kept between plans: points behind the truck go, the distance says when it has left the route,
// and a wrap-around jump across the map is never where the truck is.
TEST(MinimapRoute, TrimsPassedPointsAndIgnoresTheWrapJump) {
    struct Case {
        const char* name;
        glm::vec3 truck;
        std::size_t pointsLeft;
        float distance;
    };
    const Case cases[] = {
        {"before the first lane point", {0, 0, -5}, 5, 5.0f},
        {"between the second and third", {0, 0, 25}, 3, 0.0f},
        {"beside the road", {30, 0, 15}, 4, 30.0f},
        // The jump from z = 40 to the far edge passes right by this spot; the truck is still short of it.
        {"next to the jump", {-2100, 0, 40}, 2, 2100.0f},
    };
    for (const Case& c : cases) {
        std::vector<glm::vec3> route{c.truck, {0, 0, 0}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}, {-4400, 0, 40}};
        const float d = TrimPassedRoutePoints(route, c.truck);
        EXPECT_EQ(route.size(), c.pointsLeft + 1) << c.name;
        EXPECT_NEAR(d, c.distance, 0.01f) << c.name;
        EXPECT_EQ(route.back(), glm::vec3(-4400, 0, 40)) << c.name;
    }
}

TEST(MinimapDistance, Readout) {
    EXPECT_EQ(MinimapManager::FormatDistance(3218.7f), "2.0 mi");
    EXPECT_EQ(MinimapManager::FormatDistance(100.0f), "109 yd");
}

// Lanes as start/end markers: a one-way loop A→B→C→A of 100 m sides, plus a spur from B to D.
class LaneRouteTest : public ::testing::Test {
protected:
    Transform* Point(glm::vec3 p) {
        GameObject& o = world_.CreateObject("Lane Point");
        o.transform().SetPosition(p);
        return &o.transform();
    }
    void AddLane(glm::vec3 a, glm::vec3 b, std::vector<JointLaneData> next) {
        Road road;
        Lane lane;
        lane.startLane = Point(a);
        lane.endLane = Point(b);
        lane.jointLanes = std::move(next);
        road.lanes.push_back(lane);
        road.laneCount = 1;
        map_.roadData.push_back(road);
        map_.roadCount = static_cast<int>(map_.roadData.size());
    }
    World world_;
    MapTrafficData map_;
};

TEST_F(LaneRouteTest, FollowsTheDrivingDirectionAroundTheLoop) {
    const glm::vec3 A{0, 0, 0}, B{100, 0, 0}, C{100, 0, 100}, D{200, 0, 0};
    AddLane(A, B, {{1, 0}, {3, 0}});
    AddLane(B, C, {{2, 0}});
    AddLane(C, A, {{0, 0}});
    AddLane(B, D, {});
    const LaneRoutePlanner planner(map_, 4);
    // From just after A to near A again: the only way is all the way round.
    const LaneRoute round = planner.FindRoute({10, 0, 2}, {0, 0, 50}, {1, 0, 0});
    ASSERT_TRUE(round.found);
    EXPECT_GT(round.length, 250.0f);
    // From A to D: along A→B then the spur, not round the loop.
    const LaneRoute spur = planner.FindRoute({0, 0, 1}, {200, 0, 5}, {1, 0, 0});
    ASSERT_TRUE(spur.found);
    EXPECT_NEAR(spur.length, 206.0f, 2.0f);
    EXPECT_EQ(spur.points.back(), glm::vec3(200, 0, 5));
}

}  // namespace
}  // namespace hv::hud

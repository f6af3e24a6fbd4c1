/*
 * Checks the path from the yard manager to the minimap: highlighting puts one marker at the yard's
 * centre point, a repeat adds no second one, and removal takes it away. The test calls only the
 * yard manager, with a MinimapYardMarker present in the world, and reads the result from the
 * minimap's manager.
 */
#include <gtest/gtest.h>

#include "driving/yard/minimap_yard_marker.h"
#include "driving/yard/yard_depot_manager.h"
#include "hud/minimap/minimap_fixture.h"
#include "hud/minimap/minimap_types.h"

namespace hv::driving {
namespace {

using hud::kYardMarkerType;
using hud::MarkerData;
using hud::MinimapTest;

TEST_F(MinimapTest, YardHighlightMarksTheYardOnceAndItsRemovalClearsIt) {
    world_.CreateObject("YardMarker").AddComponent<MinimapYardMarker>();
    auto& yard = world_.CreateObject("Yard").AddComponent<YardDepotManager>();
    GameObject& centre = world_.CreateObject("YardCentre");
    // The centre is placed before the highlight, since the marker's x and z are compared with
    // these coordinates.
    centre.transform().SetPosition({120, 0, -40});
    yard.yards.push_back({});
    yard.yards.back().yardCenterPoint = &centre.transform();

    yard.HighlightYard();
    yard.HighlightYard();  // every job that ends highlights it again
    ASSERT_EQ(manager_->MarkerCount(kYardMarkerType), 1);
    const MarkerData* mark = manager_->Marker(kYardMarkerType, 0);
    EXPECT_EQ(mark->position.x, 120.0f);
    EXPECT_EQ(mark->position.z, -40.0f);
    EXPECT_TRUE(mark->alwaysVisible) << "pinned to the border when the yard is far away";
    EXPECT_EQ(mark->colour, yard.yards.back().markerColor);

    yard.RemoveHighlightYard();
    EXPECT_EQ(manager_->MarkerCount(kYardMarkerType), 0);
}

}  // namespace
}  // namespace hv::driving

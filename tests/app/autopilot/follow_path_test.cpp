#include <gtest/gtest.h>

#include "app/autopilot/autopilot.h"

namespace hv::app {
namespace {

TEST(AutopilotPath, SteersTowardsThePathAndSlowsAtItsEnd) {
    const std::vector<glm::vec3> straight = {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}};
    // Heading +Z, the path 5 m to the right (+X): steer right.
    const DriveCommand right = FollowPath(straight, {-5, 0, 10}, {0, 0, 1}, 5.0f, 12.0f, 12.0f);
    EXPECT_GT(right.steer, 0.2f);
    EXPECT_GT(right.throttle, 0.0f);
    const DriveCommand left = FollowPath(straight, {5, 0, 10}, {0, 0, 1}, 5.0f, 12.0f, 12.0f);
    EXPECT_LT(left.steer, -0.2f);
    // Fast, two metres from the end: brake.
    const DriveCommand stop = FollowPath(straight, {0, 0, 198}, {0, 0, 1}, 10.0f, 12.0f, 12.0f);
    EXPECT_GT(stop.brake, 0.0f);
    EXPECT_EQ(stop.throttle, 0.0f);
    EXPECT_EQ(FollowPath({}, {0, 0, 0}, {0, 0, 1}, 0.0f, 12.0f, 12.0f).brake, 1.0f);
}

}  // namespace
}  // namespace hv::app

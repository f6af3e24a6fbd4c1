#include "core/game/game_manager_fixture.h"

namespace hv::core::testing {
namespace {

TEST_F(GameManagerTest, SafeAreaInsetsAreClampedToThirtyPercent) {
    GameManager& gm = Create();
    device_.safeArea = ScreenRect{640, 36, 600, 648};  // half the width lost on the left
    gm.Fitting().UpdateSafeArea(0.0f, 0.1f);
    const glm::vec4 insets = gm.Fitting().LastSafeAreaInsets();  // left, right, top, bottom
    EXPECT_FLOAT_EQ(insets.x, 0.3f);
    EXPECT_NEAR(insets.y, 40.0f / 1280.0f, 1e-6f);
    EXPECT_NEAR(insets.z, 0.05f, 1e-6f);
    EXPECT_NEAR(insets.w, 0.15f, 1e-6f);
}

}  // namespace
}  // namespace hv::core::testing

#include "core/game/game_manager_fixture.h"
#include "core/seams/click_lock_manager_seam.h"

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

// A lock shown by a wait the game is still on (the review flow, a reward check) outlives the re-layout a
// screen change starts, so its skip control can still come up.
TEST_F(GameManagerTest, UiReloadLeavesAnotherWaitsClickLockUp) {
    test::FakeClickLockManager lock;
    test::TestContext context;
    context.Provide<ClickLockManagerSeam>(&lock);
    GameManager& gm = Create();
    Frames(30);  // the start-up re-layout
    lock.ShowClickLock("HOLD ON!");
    gm.Fitting().UpdateSafeArea(0.0f, 0.1f);
    Frames(30);
    EXPECT_FALSE(gm.Fitting().IsReloadingUI());
    EXPECT_EQ(lock.depth, 1);
}

}  // namespace
}  // namespace hv::core::testing

/*
 * Checks the stack of click locks that covers the game, the banner hidden beneath it and the skip
 * option that appears after a wait. The lock reaches the banner only through three hooks, so
 * counters stand in for an ad manager.
 */
#include <gtest/gtest.h>

#include "ads/click_lock_manager.h"
#include "engine/core/world.h"

namespace hv::ads {
namespace {

struct ClickLockFixture : ::testing::Test {
    World world;
    ClickLockManager* lock = nullptr;
    bool bannerWanted = true;
    int hides = 0, shows = 0;
    void SetUp() override {
        lock = &world.CreateObject("lock").AddComponent<ClickLockManager>();
        // The hooks are, in order, whether a banner is wanted, how to hide it and how to show it
        // again.
        lock->SetBannerHooks({[this] { return bannerWanted; }, [this] { ++hides; }, [this] { ++shows; }});
        world.Frame(0.0);
    }
    void Run(double seconds) {
        // Steps of 0.1 s, with a small margin so that rounding does not add a frame.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.1) world.Frame(0.1);
    }
};

// The hide hook runs for both locks, but the show hook runs once, when the count is back at zero.
TEST_F(ClickLockFixture, LocksStackAndTheBannerReturnsWithTheLast) {
    lock->ShowClickLock("LOADING");
    lock->ShowClickLock("HOLD ON!");
    EXPECT_EQ(lock->CenterText(), "HOLD ON!");
    EXPECT_EQ(hides, 2);
    lock->HideClickLock();
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(shows, 0);  // one lock is still up: the banner stays hidden
    lock->HideClickLock();
    EXPECT_FALSE(lock->isVisible());
    EXPECT_EQ(shows, 1);
}

TEST_F(ClickLockFixture, CloseAllPreviousForgetsEarlierLocks) {
    lock->ShowClickLock("one");
    lock->ShowClickLock("two");
    // The last argument drops the two earlier locks, so the count is 1 rather than 3 and a single
    // release clears the layer.
    lock->ShowClickLock("three", true, true);
    EXPECT_EQ(lock->activeClickLockCount(), 1);
    lock->HideClickLock();
    EXPECT_FALSE(lock->isVisible());
}

TEST_F(ClickLockFixture, SkipAppearsAfterTwentySecondsInTheForeground) {
    lock->ShowClickLock("LOADING", true);
    lock->ShowClickLock("no skip", false);
    Run(19.5);
    EXPECT_FALSE(lock->SkipVisible());
    // A minute away from the game restarts the count.
    lock->OnApplicationFocus(false);
    Run(60.0);
    lock->OnApplicationFocus(true);
    // By now 39 s have passed in the foreground, so the skip would be up if the count had not
    // restarted. It appears after 20 s without a break, within the next second.
    Run(19.5);
    EXPECT_FALSE(lock->SkipVisible());
    Run(1.0);
    EXPECT_TRUE(lock->SkipVisible());
    // Releasing the top lock shows the skip of the one below, which has been up long enough.
    lock->HideClickLock();
    EXPECT_TRUE(lock->SkipVisible());
    lock->SkipClickLock();
    EXPECT_FALSE(lock->isVisible());
    EXPECT_FALSE(lock->SkipVisible());
}

TEST_F(ClickLockFixture, ReleaseWithoutALockKeepsTheLayerHidden) {
    lock->HideClickLock();
    EXPECT_FALSE(lock->isVisible());
    // A release without a lock must not push the hide depth below zero, or the next lock's hide
    // would be cancelled out.
    EXPECT_EQ(lock->adMobBannerHideDepth(), 0);
}

}  // namespace
}  // namespace hv::ads

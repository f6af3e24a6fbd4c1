/*
 * Checks how centred notices replace one another, queue, fade and end. ShowMessage either starts a
 * notice at once or, while a radio message shows, puts it in messageQueue, and Step advances the
 * notice on screen and brings up the queued one when it ends. Most tests call Step directly, so
 * their times are exact sums; the pause test goes through World::Frame instead, because the time
 * scale acts there.
 */
#include <gtest/gtest.h>

#include "hud/messages/ingame_message_manager.h"
#include "hud/messages/radio_message_manager.h"
#include "support/fakes/fake_sound_manager.h"

namespace hv::hud {
namespace {

// The notice manager alone, stepped by hand; a radio manager only to say whether a radio message shows.
class NoticeTest : public ::testing::Test {
protected:
    World world;
    test::FakeSoundManager sound;
    // Members are built in order, so the fake is installed before the managers exist and is
    // removed again before the fake itself is destroyed.
    ScopedInstance<core::SoundManagerSeam> soundScope{&sound};
    IngameMessageManager& notices = world.CreateObject("notices").AddComponent<IngameMessageManager>();
    IngameRadioMessageManager& radio = world.CreateObject("radio").AddComponent<IngameRadioMessageManager>();
};

TEST_F(NoticeTest, SecondNoticeReplacesTheFirstAtOnceWithoutRadio) {
    notices.ShowMessage("first", 5.0f, "UI-load");
    notices.Step(1.0f);
    notices.ShowMessage("second", 5.0f, "UI-target");
    EXPECT_TRUE(notices.messageQueue.empty());
    EXPECT_EQ(sound.Beeps(), 2);
    // The second notice starts its own clock at 0 and fades in from nothing, though the first had
    // already been up for 1 s.
    EXPECT_FLOAT_EQ(notices.activeMessageDisplayTime, 0.0f);
    EXPECT_FLOAT_EQ(notices.BannerAlpha(), 0.0f);
}

TEST_F(NoticeTest, WhileRadioShowsSameTextIsQueuedOnceAndShownWhenTheBannerIsFree) {
    notices.ShowMessage("on screen", 1.0f, 0.5f, false, "UI-load");
    // Set after the first notice, which therefore shows at once; from here on unforced notices
    // have to queue.
    radio.isNotificationVisible = true;
    for (int i = 0; i < 3; ++i) notices.ShowMessage("Load The Truck", 3.0f, 1.0f, false, "UI-load");
    ASSERT_EQ(notices.messageQueue.size(), 1u);
    // Queued notices are silent; the second beep comes when the waiting one is shown.
    EXPECT_EQ(sound.Beeps(), 1);

    // 1 s shown + 0.5 s of fade: gone, and the queued notice takes over with its own times.
    for (int i = 0; i < 16; ++i) notices.Step(0.1f);
    // Sixteen steps make 1.6 s, one more than the 1.5 s needed, so rounding in the sum cannot
    // leave the old notice up.
    EXPECT_TRUE(notices.messageQueue.empty());
    EXPECT_TRUE(notices.isMessageVisible);
    // Despite its name this field holds the first number passed, the time until the fade starts
    // (3), not the length of the fade (1).
    EXPECT_FLOAT_EQ(notices.activeMessageFadeTime, 3.0f);
    EXPECT_EQ(sound.Beeps(), 2);
}

TEST_F(NoticeTest, ForcedNoticeReplacesEvenWhileRadioShows) {
    notices.ShowMessage("on screen", 5.0f, 1.0f, false, "");
    radio.isNotificationVisible = true;
    notices.ShowMessage("Trailer detached!", 2.0f, 0.1f, true, "UI-trailer-unlinked");
    EXPECT_TRUE(notices.messageQueue.empty());
    EXPECT_FLOAT_EQ(notices.activeMessageFadeTime, 2.0f);
}

TEST_F(NoticeTest, FadesInAtOneUnitPerSecondAndOutAfterTimeUntilFade) {
    notices.ShowMessage("x", 2.0f, 1.0f, false, "");
    notices.Step(0.25f);
    EXPECT_NEAR(notices.BannerAlpha(), 0.25f, 1e-5f);
    for (int i = 0; i < 6; ++i) notices.Step(0.25f);  // t = 1.75
    EXPECT_NEAR(notices.BannerAlpha(), 1.0f, 1e-5f);
    notices.Step(0.25f);  // t = 2: fading out starts
    // The step that reaches t = 2 already fades by its own 0.25 s: 1 - 0.25 = 0.75.
    EXPECT_NEAR(notices.BannerAlpha(), 0.75f, 1e-5f);
    for (int i = 0; i < 3; ++i) notices.Step(0.25f);  // t = 2.75
    EXPECT_TRUE(notices.isMessageVisible);
    notices.Step(0.25f);  // t = 3 = fade start + fade time
    EXPECT_FALSE(notices.isMessageVisible);
}

TEST_F(NoticeTest, ZeroTimeUntilFadeFadesFromTheFirstFrameAndGoesAfterTheFadeTime) {
    notices.ShowMessage("Your reward is multiplied!", 0.0f, 1.0f, false, "UI-average-price");
    notices.Step(0.5f);
    // With no time before the fade the alpha never rises from 0, yet the notice counts as visible
    // until its 1 s of fade has passed.
    EXPECT_FLOAT_EQ(notices.BannerAlpha(), 0.0f);
    EXPECT_TRUE(notices.isMessageVisible);
    notices.Step(0.5f);
    EXPECT_FALSE(notices.isMessageVisible);
}

TEST_F(NoticeTest, PausedClockHoldsTheFade) {
    notices.ShowMessage("x", 2.0f, 1.0f, false, "");
    world.Frame(0.5);
    const float alpha = notices.BannerAlpha();
    world.SetTimeScale(0.0f);
    // Thirty frames are 3 s of real time, as long as the whole notice lasts (2 + 1), so a clock
    // that ignored the pause would have ended it.
    for (int i = 0; i < 30; ++i) world.Frame(0.1);
    EXPECT_FLOAT_EQ(notices.BannerAlpha(), alpha);
    EXPECT_TRUE(notices.isMessageVisible);
}

}  // namespace
}  // namespace hv::hud

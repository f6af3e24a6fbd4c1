/*
 * Checks the radio message panel: waiting for a centred notice, choosing buttons, timing out,
 * replacing and answering. A message is held back while a notice shows, then takes the panel and
 * stores its callbacks; an answer, a timeout or a newer message ends it. Waiting and timers
 * advance with world frames, so tests let time pass with RunFor and then look at the visible flag,
 * the buttons and the fakes. The last test covers the flashing radio button separately.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tween.h"
#include "hud/messages/ingame_message_manager.h"
#include "hud/messages/radio_message_manager.h"
#include "run_for.h"
#include "support/fakes/fake_ad_manager.h"
#include "support/fakes/fake_sound_manager.h"

namespace hv::hud {
namespace {

class RadioTest : public ::testing::Test {
protected:
    World world;
    test::FakeSoundManager sound;
    test::FakeAdManager ads;
    ScopedInstance<core::SoundManagerSeam> soundScope{&sound};
    ScopedInstance<core::AdManagerSeam> adsScope{&ads};
    // Needed by the tests in which a centred notice makes the radio wait.
    IngameMessageManager& notices = world.CreateObject("notices").AddComponent<IngameMessageManager>();
    IngameRadioMessageManager& radio = world.CreateObject("radio").AddComponent<IngameRadioMessageManager>();
    GameObject& panel = world.CreateObject("panel");
    GameObject& yes = world.CreateObject("yes");
    GameObject& no = world.CreateObject("no");
    GameObject& ok = world.CreateObject("ok");

    void SetUp() override {
        radio.container = &panel;
        radio.yesContainer = &yes;
        radio.noContainer = &no;
        radio.okContainer = &ok;
        panel.SetActive(false);
    }
};

TEST_F(RadioTest, WaitsForTheCentredNoticeToGo) {
    notices.ShowMessage("notice", 1.0f, 0.5f, false, "");
    radio.ShowMessage("Radio Transmission", "hello");
    EXPECT_FALSE(radio.isNotificationVisible);
    // At 1.0 s the notice is just starting its 0.5 s fade and still counts as showing; by 1.7 s it
    // has gone and the radio message follows.
    test::RunFor(world, 1.0f);
    EXPECT_FALSE(radio.isNotificationVisible);
    test::RunFor(world, 0.7f);
    EXPECT_TRUE(radio.isNotificationVisible);
    EXPECT_TRUE(panel.activeSelf());
}

TEST_F(RadioTest, QuestionShowsTheAnswerPairAndStandardTheConfirmButton) {
    // Passing both a yes and a no callback makes it a question, even when both do nothing; the
    // short form below has neither and gets the confirm button.
    radio.ShowMessage(
        "Special Delivery!", "A new delivery job is available at the yard!", [] {}, [] {}, "Accept",
        "Decline");
    EXPECT_TRUE(yes.activeSelf());
    EXPECT_TRUE(no.activeSelf());
    EXPECT_FALSE(ok.activeSelf());
    radio.ShowMessage("t", "b");
    EXPECT_FALSE(yes.activeSelf());
    EXPECT_FALSE(no.activeSelf());
    EXPECT_TRUE(ok.activeSelf());
    EXPECT_EQ(sound.Beeps(), 2);
}

TEST_F(RadioTest, ReplacedQuestionNeverCallsBackAndItsTimerNoLongerCloses) {
    int oldCalls = 0, newYes = 0;
    radio.ShowMessage(
        2.0f, "old", "question", [&] { ++oldCalls; }, [&] { ++oldCalls; });
    test::RunFor(world, 1.0f);
    radio.ShowMessage(
        5.0f, "new", "question", [&] { ++newYes; }, [] {});
    // Now 3 s after the old message and 2 s into the new one's 5 s, so only a leftover timer could
    // have closed the panel.
    test::RunFor(world, 2.0f);  // past the old message's 2 s
    EXPECT_TRUE(radio.isNotificationVisible);
    radio.OnYesClick();
    EXPECT_EQ(newYes, 1);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_FALSE(radio.isNotificationVisible);
    EXPECT_FALSE(panel.activeSelf());
    // Closing the panel asks for the banner to be shown again.
    EXPECT_EQ(ads.calls().back(), "show banner 0");
}

TEST_F(RadioTest, TimedOutQuestionCallsNeither) {
    int calls = 0;
    radio.ShowMessage(
        1.0f, "t", "b", [&] { ++calls; }, [&] { ++calls; });
    test::RunFor(world, 1.2f);
    EXPECT_FALSE(radio.isNotificationVisible);
    // A timeout clears both slots, so the late click below finds nothing to call and must cope
    // with an empty function.
    EXPECT_FALSE(radio.storedYesFunction);
    EXPECT_FALSE(radio.storedNoFunction);
    radio.OnNoClick();
    EXPECT_EQ(calls, 0);
}

TEST_F(RadioTest, ConfirmCallsItsCallbackOnce) {
    int calls = 0;
    radio.ShowMessage(
        "t", "b", [&] { ++calls; }, "Got it");
    radio.OnYesClick();
    // The first click has closed the message and emptied its slot, so the second one has no
    // effect.
    radio.OnYesClick();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(radio.isNotificationVisible);
}

TEST_F(RadioTest, DelayedMessageRunsOnRealTimeThroughAPauseAndStaysFourSeconds) {
    // With the time scale at 0 scaled time stands still, so whatever still happens below runs on
    // real time.
    world.SetTimeScale(0.0f);
    radio.ShowMessageDelayed("t", "b", 1.0f);
    // Times add up from the request: 0.8 s is before the 1 s delay, 1.2 s after it, 4.8 s still
    // within the four seconds on screen, and 5.3 s past their end at about 5 s.
    test::RunFor(world, 0.8f);
    EXPECT_FALSE(radio.isNotificationVisible);
    test::RunFor(world, 0.4f);
    EXPECT_TRUE(radio.isNotificationVisible);
    test::RunFor(world, 3.6f);
    EXPECT_TRUE(radio.isNotificationVisible);
    test::RunFor(world, 0.5f);
    EXPECT_FALSE(radio.isNotificationVisible);
}

TEST_F(RadioTest, OfSeveralWaitingMessagesOnlyTheFirstToResumeShows) {
    notices.ShowMessage("notice", 0.5f, 0.5f, false, "");
    int firstYes = 0, secondYes = 0;
    // Both messages wait for the same notice, which ends after 0.5 + 0.5 = 1 s; the one that
    // resumes first shows and the other is dropped, not shown later.
    radio.ShowMessage("first", "b", [&] { ++firstYes; });
    radio.ShowMessage("second", "b", [&] { ++secondYes; });
    test::RunFor(world, 1.5f);
    ASSERT_TRUE(radio.isNotificationVisible);
    radio.OnYesClick();
    // The sum is checked because the test does not depend on which of the two came through.
    EXPECT_EQ(firstYes + secondYes, 1);
    EXPECT_EQ(sound.Beeps(), 2);  // the notice and one radio message
}

TEST_F(RadioTest, FlashOffResetsTheButtonToWhite) {
    GameObject& button = world.CreateObject("radio button");
    button.AddComponent<ui::UiRect>();
    auto& image = button.AddComponent<ui::UiImage>();
    auto& tween = button.AddComponent<ui::UiTween>();
    tween.property = ui::TweenProperty::Color;
    tween.from = glm::vec4(1.0f);
    tween.to = glm::vec4(1.0f, 0.5f, 0.0f, 1.0f);
    tween.loop = ui::TweenLoop::PingPong;
    // The tween must stay idle until the flash is switched on, or the button would change colour
    // by itself.
    tween.playOnStart = false;
    radio.radioButtonFlash = &tween;
    radio.radioButtonGraphic = &image;
    radio.SetIngameRadioButtonFlashState(true);
    test::RunFor(world, 0.2f);
    // The colour has left white, which shows that the tween really ran before the reset is tested.
    EXPECT_NE(image.color, glm::vec4(1.0f));
    radio.SetIngameRadioButtonFlashState(false);
    // Frames run after the switch-off, so a tween still at work would have tinted the button again
    // by the check.
    test::RunFor(world, 0.2f);
    EXPECT_EQ(image.color, glm::vec4(1.0f));
    EXPECT_FALSE(tween.enabled());
}

}  // namespace
}  // namespace hv::hud

/*
 * Checks the modal popup: which callbacks an answer runs, what a replacing popup takes over, and
 * how delayed popups arrive. ShowMessage stores the callbacks and shows the container, OnYesClick
 * and OnNoClick answer it, and ShowMessageDelayed does the showing after a wait in real time. The
 * fakes for sound and ads record the side effects of showing.
 */
#include <gtest/gtest.h>

#include "hud/messages/message_popup_manager.h"
#include "run_for.h"
#include "support/fakes/fake_ad_manager.h"
#include "support/fakes/fake_sound_manager.h"

namespace hv::hud {
namespace {

class PopupTest : public ::testing::Test {
protected:
    World world;
    test::FakeSoundManager sound;
    test::FakeAdManager ads;
    ScopedInstance<core::SoundManagerSeam> soundScope{&sound};
    ScopedInstance<core::AdManagerSeam> adsScope{&ads};
    MessagePopupManager& popup = world.CreateObject("popup").AddComponent<MessagePopupManager>();
    GameObject& container = world.CreateObject("container");
    void SetUp() override {
        popup.container = &container;
        // Starts hidden, so visibility in a test comes from the popup and not from the new
        // object's default.
        container.SetActive(false);
    }
};

TEST_F(PopupTest, QuestionReplacesStandardAndNoCallsOnlyTheQuestionsCallback) {
    std::vector<std::string> calls;
    popup.ShowMessage("Vehicle Repaired!", "", [&] { calls.push_back("standard yes"); });
    popup.ShowMessage(
        "You Are Not At Yard!", "?", [&] { calls.push_back("question yes"); },
        [&] { calls.push_back("question no"); });
    popup.OnNoClick();
    // The first popup's yes callback is dropped when the question takes its place; it is not
    // called on replacement.
    EXPECT_EQ(calls, std::vector<std::string>{"question no"});
    EXPECT_FALSE(popup.IsPopupVisible());
    EXPECT_EQ(sound.Beeps(), 2);
    // One banner request for each popup shown; answering adds none.
    EXPECT_EQ(ads.calls(), (test::Calls{"hide banner overlay", "hide banner overlay"}));
}

TEST_F(PopupTest, StandardPopupLeavesTheNoSlotAlone) {
    int oldNo = 0;
    popup.ShowMessage(
        "q", "b", [] {}, [&] { ++oldNo; });
    popup.ShowMessage("s", "b");
    // A standard popup does not set the no slot, so the question's callback stays stored until the
    // yes click clears it, uncalled.
    EXPECT_TRUE(static_cast<bool>(popup.storedNoFunction));
    popup.OnYesClick();
    EXPECT_FALSE(popup.storedNoFunction);
    EXPECT_EQ(oldNo, 0);
}

TEST_F(PopupTest, FollowUpPopupNeedsTheDelayedForm) {
    // The click closes the popup after its callback has run, so a follow-up shown inside the
    // callback is closed with it.
    popup.ShowMessage("first", "b", [&] { popup.ShowMessage("follow-up", "b"); });
    popup.OnYesClick();
    EXPECT_FALSE(popup.IsPopupVisible());

    popup.ShowMessage("first", "b", [&] { popup.ShowMessageDelayed("follow-up", "b", 0.2f); });
    popup.OnYesClick();
    EXPECT_FALSE(popup.IsPopupVisible());
    // The delayed form shows its popup after the click has finished closing; 0.3 s leaves room
    // past the 0.2 s delay.
    test::RunFor(world, 0.3f);
    EXPECT_TRUE(popup.IsPopupVisible());
}

TEST_F(PopupTest, DelayedPopupsRunOnRealTimeThroughAPauseEachOnItsOwn) {
    world.SetTimeScale(0.0f);
    int firstYes = 0, secondYes = 0;
    popup.ShowMessageDelayed(
        "a", "b", [&] { ++firstYes; }, "Ok", 0.5f);
    popup.ShowMessageDelayed(
        "c", "d", [&] { ++secondYes; }, [] {}, "Yes", "No", 1.0f);
    // At 0.6 s the first popup is up (due at 0.5). By 1.1 s the second, due at 1.0, has replaced
    // it, so the click answers the second.
    test::RunFor(world, 0.6f);
    EXPECT_TRUE(popup.IsPopupVisible());
    test::RunFor(world, 0.5f);
    popup.OnYesClick();
    EXPECT_EQ(firstYes, 0);  // replaced by the later one before it was answered
    EXPECT_EQ(secondYes, 1);
}

}  // namespace
}  // namespace hv::hud

/*
 * Tests the mission result screen: its title rules, the texts it fills in and the timing of its
 * reward buttons. Activating the screen makes the behaviour read the last mission from the fake
 * missions manager, so a test sets missions_.last first and then switches the screen on; a new
 * result needs it off and on again. The fixture builds bare labels and buttons under the names the
 * tests look up, and world frames drive the button delay.
 */
#include <gtest/gtest.h>

#include "core/screens/level_completed_screen_behaviour.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "support/fakes/fake_missions_manager.h"
#include "support/fakes/fake_reward_ads_manager.h"

namespace hv::core {
namespace {

CompletedMissionResult Mission(bool success, float damage, float load) {
    CompletedMissionResult m;
    m.isSuccess = success;
    m.damageAmountPercent = damage;
    m.loadPercent = load;
    return m;
}

TEST(LevelCompletedTest, TitleLaterRulesWin) {
    using L = LevelCompletedScreenBehaviour;
    EXPECT_EQ(L::TitleFor(Mission(true, 10, 100)), "Mission Completed");
    EXPECT_EQ(L::TitleFor(Mission(false, 10, 100)), "Mission Failed");
    EXPECT_EQ(L::TitleFor(Mission(true, 89, 100)), "Mission Completed");
    EXPECT_EQ(L::TitleFor(Mission(true, 90, 100)), "Cargo Damaged");
    // Both rules match here, damage of at least 90 and a load of 0, and the lost cargo wins.
    EXPECT_EQ(L::TitleFor(Mission(true, 95, 0)), "Cargo Lost");
}

class LevelCompletedScreenTest : public ::testing::Test {
protected:
    LevelCompletedScreenTest() {
        screen_ = &world_.CreateObject("result");
        // Kept inactive while the children and the behaviour are added, so the first activation
        // happens in the test, after its result is set.
        screen_->SetActive(false);
        for (const char* name : {"title", "time", "time_bonus", "load", "load_penalty", "damage",
                                 "damage_penalty", "reward", "base_pay"})
            world_.CreateObject(name, &screen_->transform()).AddComponent<ui::UiLabel>();
        for (const char* name : {"reward_button", "reward5x_button"})
            world_.CreateObject(name, &screen_->transform()).AddComponent<ui::UiRect>().placement =
                ui::RectPlacement::At(ui::Anchor::Bottom, {300, 84}, {-166, 28});
        behaviour_ = &screen_->AddComponent<LevelCompletedScreenBehaviour>();
    }
    // A missing child gives "?", which no expectation asks for, so a mistyped name fails the
    // comparison. The name must belong to a label, not to a button.
    std::string Text(const char* name) const {
        for (Transform* child : screen_->transform().children())
            if (child->gameObject().name() == name)
                return child->gameObject().GetComponent<ui::UiLabel>()->text();
        return "?";
    }
    GameObject& Child(const char* name) const {
        for (Transform* child : screen_->transform().children())
            if (child->gameObject().name() == name) return child->gameObject();
        throw std::runtime_error(name);
    }
    void Seconds(double s) {
        // Steps of 0.1 s: Seconds(0.5) runs five frames, and 0.7 more takes the total to 1.2 s,
        // clear of the one-second mark.
        for (double t = 0; t < s; t += 0.1) world_.Frame(0.1);
    }

    World world_;
    test::FakeRewardAdsManager ads_;
    ScopedInstance<RewardAdsManagerSeam> adsInstance_{&ads_};
    test::FakeMissionsManager missions_;
    ScopedInstance<MissionsManagerScreensSeam> missionsInstance_{&missions_};
    GameObject* screen_ = nullptr;
    LevelCompletedScreenBehaviour* behaviour_ = nullptr;
};

TEST_F(LevelCompletedScreenTest, FillsTheResultFromTheLastMission) {
    missions_.last = CompletedMissionResult{true, 75.0f, 0.0f, 100.0f, 0.0f, 1000.0f, 0.0f};
    screen_->SetActive(true);
    EXPECT_EQ(Text("title"), "[b]Mission Completed[/b]");
    EXPECT_EQ(Text("time"), "01:15");
    EXPECT_EQ(Text("time_bonus"), "");
    EXPECT_EQ(Text("load"), "100%");
    EXPECT_EQ(Text("damage"), "0%");
    EXPECT_EQ(Text("reward"), "1000");

    behaviour_->SetTime(3725, 40);
    // 3725 s is 62 * 60 + 5; the minutes run past 59 because there is no hours part.
    EXPECT_EQ(Text("time"), "62:05");
    EXPECT_EQ(Text("time_bonus"), "[228C22](40 time bonus)[-]");
    behaviour_->SetLoad(37.6f, 120);
    EXPECT_EQ(Text("load"), "38%");
    EXPECT_EQ(Text("load_penalty"), "[F01E2C](120 lost cargo penalty)[-]");
    // A penalty of 0 leaves the text empty, even with damage at 12 %.
    behaviour_->SetDamage(12.0f, 0);
    EXPECT_EQ(Text("damage_penalty"), "");
}

TEST_F(LevelCompletedScreenTest, PenaltyTextsShowTheResultsFiguresAndOnlyWhatWasLost) {
    // 5000 base pay, everything delivered undamaged: pay 5000 plus a 500 time bonus.
    missions_.last =
        CompletedMissionResult{true, 60.0f, 500.0f, 100.0f, 0.0f, 5500.0f, 5000.0f, 0, 0, 0, 500};
    screen_->SetActive(true);
    EXPECT_EQ(Text("time_bonus"), "[228C22](500 time bonus)[-]");
    EXPECT_EQ(Text("load_penalty"), "");
    EXPECT_EQ(Text("damage_penalty"), "");

    // 80 % delivered, 10 % damaged: 5000 - 1000 - 400 + 500 = 4100.
    missions_.last =
        CompletedMissionResult{true, 60.0f, 500.0f, 80.0f, 10.0f, 4100.0f, 5000.0f, 1000, 400, 0, 500};
    // The damage counts on what arrived: 20 % of 5000 is the 1000 lost, and 10 % of the remaining
    // 4000 is 400.
    screen_->SetActive(false);
    screen_->SetActive(true);
    EXPECT_EQ(Text("load"), "80%");
    EXPECT_EQ(Text("load_penalty"), "[F01E2C](1000 lost cargo penalty)[-]");
    EXPECT_EQ(Text("damage"), "10%");
    EXPECT_EQ(Text("damage_penalty"), "[F01E2C](400 damaged penalty)[-]");
    EXPECT_EQ(Text("reward"), "4100");
    EXPECT_EQ(Text("base_pay"), "from the job's pay of 5000");

    // Nothing arrived: the minimum pay stands in for the lost base pay, and says so.
    missions_.last = CompletedMissionResult{true, 90.0f, 0.0f, 0.0f, 20.0f, 200.0f, 1500.0f, 1500, 0, 200, 0};
    screen_->SetActive(false);
    screen_->SetActive(true);
    // The damage is 20 % but its penalty is 0, as no pay was left to cut, so this label carries
    // the minimum pay alone.
    EXPECT_EQ(Text("damage_penalty"), "[228C22](+200 minimum pay)[-]");
    behaviour_->SetDamage(100.0f, 1500, 200);
    EXPECT_EQ(Text("damage_penalty"), "[F01E2C](1500 damaged penalty)[-] [228C22](+200 minimum pay)[-]");
}

TEST_F(LevelCompletedScreenTest, RewardButtonsWaitASecondAndTheX5NeedsAnAd) {
    screen_->SetActive(true);
    EXPECT_FALSE(Child("reward_button").activeSelf());
    EXPECT_FALSE(Child("reward5x_button").activeSelf());
    Seconds(0.5);
    EXPECT_FALSE(Child("reward_button").activeSelf());
    Seconds(0.7);
    EXPECT_TRUE(Child("reward_button").activeSelf());
    EXPECT_FALSE(Child("reward5x_button").activeSelf());
    // The button's placement starts at x -166, so shifting it by 166 puts it at 0 while the other
    // is hidden.
    EXPECT_FLOAT_EQ(Child("reward_button").GetComponent<ui::UiRect>()->translation.x,
                    166.0f);  // centred alone

    screen_->SetActive(false);
    ads_.ready = true;
    screen_->SetActive(true);
    Seconds(1.2);
    EXPECT_TRUE(Child("reward_button").activeSelf());
    EXPECT_TRUE(Child("reward5x_button").activeSelf());
    // Reopening with both buttons has to take back the 166 shift left from the first opening.
    EXPECT_FLOAT_EQ(Child("reward_button").GetComponent<ui::UiRect>()->translation.x, 0.0f);
}

}  // namespace
}  // namespace hv::core

/*
 * Exercises the screen manager on bare objects, with no screen files involved. Showing or hiding a
 * screen has three effects that the tests watch: which objects are active, the order list whose
 * last entry is the topmost screen, and the calls made to analytics and ads. Both fakes write into
 * one shared list of strings, so the tests can compare the calls and their order across the two
 * services. Tests clear that list just before the step they are about.
 */
#include <gtest/gtest.h>

#include "core/screens/screen_manager.h"
#include "core/screens/screen_table.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "support/fakes/fake_ad_manager.h"
#include "support/fakes/fake_analytics.h"

namespace hv::core {
namespace {

using Calls = std::vector<std::string>;

class ScreenManagerTest : public ::testing::Test {
protected:
    // Creates one empty, inactive object per known screen under the interface root, so a screen is
    // active only once a test has shown it.
    ScreenManagerTest() {
        GameObject& root = world_.CreateObject("interface");
        screens_ = &root.AddComponent<ScreenManager>();
        // The list is indexed by the numeric value of ScreenType, so it has to be long enough
        // before the loop writes into it. The Unknown slot stays null.
        screens_->screenObj.assign(15, nullptr);
        for (const ScreenInfo& info : AllScreens()) {
            if (info.type == ScreenType::Unknown) continue;
            GameObject& screen = world_.CreateObject(std::string(info.name), &root.transform());
            screen.SetActive(false);
            screens_->screenObj[static_cast<std::size_t>(info.type)] = &screen;
        }
    }
    // A copy, oldest first and topmost last; it may include screens that were closed when another
    // was shown.
    std::vector<ScreenType> Order() const { return screens_->activeScreens; }

    World world_;
    // Must stay above the fakes, which take a reference to it, just as the fakes must stay above
    // the scopes that point at them: members are built in this order and destroyed in reverse.
    Calls calls_;
    test::FakeAdManager ads_{calls_};
    test::FakeAnalytics analytics_{calls_};
    // The same ad fake stands behind two interfaces, so calls made through either land in the one
    // list.
    ScopedInstance<AdManagerSeam> adInstance_{&ads_};
    ScopedInstance<AdManagerScreensSeam> adScreensInstance_{&ads_};
    ScopedInstance<AnalyticsManagerScreensSeam> analyticsInstance_{&analytics_};
    ScreenManager* screens_ = nullptr;
};

// One row: the screen to show, the exact calls expected in order, and the banner position
// afterwards.
struct ScreenRule {
    ScreenType screen;
    Calls expected;
    BannerPosition bannerPos;
};

TEST_F(ScreenManagerTest, EachScreenReportsItsNameAndAppliesItsBannerRule) {
    // OutOfFuel makes no banner call at all, so it keeps the position it inherits. The last five
    // rows share the fallback name and hide the banner.
    const std::vector<ScreenRule> table{
        {ScreenType::Loading, {"screen Loading", "banner bottom"}, BannerPosition::Bottom},
        {ScreenType::Menu, {"screen Main Menu", "banner bottom"}, BannerPosition::Bottom},
        {ScreenType::Ingame, {"screen Ingame", "banner top"}, BannerPosition::Top},
        {ScreenType::Pause, {"screen Pause", "banner bottom"}, BannerPosition::Bottom},
        {ScreenType::Backscreen, {"screen Backscreen", "hide banner overlay"}, BannerPosition::Top},
        {ScreenType::ControlSelect, {"screen Control Select", "hide banner overlay"}, BannerPosition::Top},
        {ScreenType::OutOfFuel, {"screen Out of Fuel"}, BannerPosition::Top},
        {ScreenType::LevelSelect, {"screen Level Selection", "banner bottom"}, BannerPosition::Bottom},
        {ScreenType::TruckSelect, {"screen Bike Selection", "hide banner overlay"}, BannerPosition::Bottom},
        {ScreenType::AdPersonalisation, {"screen Unknown Screen", "hide banner"}, BannerPosition::Bottom},
        {ScreenType::LRHandedScreen, {"screen Unknown Screen", "hide banner"}, BannerPosition::Bottom},
        {ScreenType::LevelCompleted, {"screen Unknown Screen", "hide banner"}, BannerPosition::Bottom},
        {ScreenType::ClickLock, {"screen Unknown Screen", "hide banner"}, BannerPosition::Bottom},
        {ScreenType::Rating, {"screen Unknown Screen", "hide banner"}, BannerPosition::Bottom},
    };
    // Hiding keeps the position the banner was last asked for; the table runs in order so each row starts
    // from the position the previous one left.
    screens_->bannerPosField = BannerPosition::Top;
    for (const ScreenRule& row : table) {
        calls_.clear();
        // The Pause row has just left Bottom. Starting again from Top shows that hiding the
        // overlay leaves the position alone, and ControlSelect and OutOfFuel then inherit Top
        // until LevelSelect asks for the bottom.
        if (row.screen == ScreenType::Backscreen) screens_->bannerPosField = BannerPosition::Top;
        screens_->SetScreen(row.screen, true);
        EXPECT_EQ(calls_, row.expected) << InfoOf(row.screen).name;
        EXPECT_EQ(screens_->BannerPos(), row.bannerPos) << InfoOf(row.screen).name;
        EXPECT_TRUE(screens_->IsScreenActive(row.screen));
        EXPECT_TRUE(screens_->IsScreenTopmost(row.screen));
    }
}

TEST_F(ScreenManagerTest, PauseOverTheGameAndBackRelogsTheGame) {
    screens_->SetScreen(ScreenType::Ingame, true);
    // True as the second argument closes the other screens, but their entries stay in the order
    // list; that is how the game can be found again below.
    screens_->SetScreen(ScreenType::Pause, true);
    EXPECT_FALSE(screens_->IsIngame());  // closing the others hid the game
    EXPECT_EQ(Order(), (std::vector{ScreenType::Ingame, ScreenType::Pause}));

    calls_.clear();
    screens_->HideScreen(ScreenType::Pause);
    // Hiding the top screen announces the one beneath it again, including its banner rule.
    EXPECT_EQ(calls_, (Calls{"screen Ingame", "banner top"}));
    EXPECT_EQ(Order(), (std::vector{ScreenType::Ingame}));
    EXPECT_EQ(screens_->GetTopmostScreen(), ScreenType::Ingame);
}

TEST_F(ScreenManagerTest, ShownOrderKeepsEachScreenOnceAndClosingDoesNotForget) {
    screens_->SetScreen(ScreenType::Menu, true);
    screens_->SetScreen(ScreenType::LevelSelect, true);
    // The list goes from Menu, to Menu and LevelSelect, to LevelSelect and Menu: showing a listed
    // screen moves its entry to the end instead of adding a second.
    screens_->SetScreen(ScreenType::Menu, true);
    EXPECT_EQ(Order(), (std::vector{ScreenType::LevelSelect, ScreenType::Menu}));
    EXPECT_FALSE(screens_->IsScreenActive(ScreenType::LevelSelect));
}

TEST_F(ScreenManagerTest, HidingAScreenThatIsNotShownChangesNothing) {
    screens_->SetScreen(ScreenType::Menu, true);
    calls_.clear();
    screens_->HideScreen(ScreenType::Pause);
    // Not even the menu, still on top, is announced again.
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(Order(), (std::vector{ScreenType::Menu}));
}

TEST_F(ScreenManagerTest, HidingAScreenUnderAnotherRemovesItsOwnEntry) {
    screens_->SetScreen(ScreenType::Ingame, true);
    screens_->SetScreen(ScreenType::Pause, false);
    screens_->SetScreen(ScreenType::OutOfFuel, false);
    // The entry removed is in the middle of three. Simply dropping the last one would lose
    // OutOfFuel and leave the hidden Pause on top.
    screens_->HideScreen(ScreenType::Pause);
    EXPECT_EQ(Order(), (std::vector{ScreenType::Ingame, ScreenType::OutOfFuel}));
    EXPECT_TRUE(screens_->IsScreenTopmost(ScreenType::OutOfFuel));
}

TEST_F(ScreenManagerTest, HidingTheOnlyScreenReportsUnknownWithoutListingIt) {
    screens_->SetScreen(ScreenType::Menu, true);
    calls_.clear();
    screens_->HideScreen(ScreenType::Menu);
    // With the list empty the topmost screen is Unknown; it is announced like any other but gets
    // no entry.
    EXPECT_EQ(calls_, (Calls{"screen Unknown Screen", "hide banner"}));
    EXPECT_TRUE(Order().empty());
    EXPECT_EQ(screens_->GetTopmostScreen(), ScreenType::Unknown);
}

TEST_F(ScreenManagerTest, ScreensOutsideTheListAreNeverActive) {
    // Leaves only indices 0 to 2, so Rating's index lies past the end and must be range-checked
    // before it is used.
    screens_->screenObj.resize(3);
    EXPECT_FALSE(screens_->IsScreenActive(ScreenType::Rating));
    screens_->SetScreen(ScreenType::Rating, false);  // logged, nothing shown
    EXPECT_FALSE(screens_->IsScreenActive(ScreenType::Rating));
    EXPECT_TRUE(Order().empty());
}

TEST_F(ScreenManagerTest, WithoutAdsOrAnalyticsScreensStillShow) {
    // These replace the fixture's fakes with null until the test ends; the empty call list then
    // proves that nothing reached the fakes.
    ScopedInstance<AdManagerSeam> noAds(nullptr);
    ScopedInstance<AdManagerScreensSeam> noAdScreens(nullptr);
    ScopedInstance<AnalyticsManagerScreensSeam> noAnalytics(nullptr);
    screens_->SetScreen(ScreenType::Ingame, true);
    screens_->SetScreen(ScreenType::Pause, true);
    screens_->HideScreen(ScreenType::Pause);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(screens_->GetTopmostScreen(), ScreenType::Ingame);
}

TEST_F(ScreenManagerTest, TopBarMovesBetweenItsTwoHeightsKeepingItsSize) {
    GameObject& bar = world_.CreateObject("top bar");
    auto& rect = bar.AddComponent<ui::UiRect>();
    rect.placement.anchorMin = {0.0f, 0.05f};
    rect.placement.anchorMax = {1.0f, 0.15f};
    screens_->ingameTopContainer = &rect;
    screens_->MoveTopContainerDown();
    // Both anchors move by 0.1, from 0.05-0.15 to 0.15-0.25, so the height stays 0.1. The
    // comparison has a tolerance because these decimals have no exact float form.
    EXPECT_NEAR(rect.placement.anchorMin.y, 0.15f, 1e-6f);
    EXPECT_NEAR(rect.placement.anchorMax.y, 0.25f, 1e-6f);
    screens_->MoveTopContainerUp();
    EXPECT_NEAR(rect.placement.anchorMin.y, 0.05f, 1e-6f);
    EXPECT_NEAR(rect.placement.anchorMax.y, 0.15f, 1e-6f);
}

}  // namespace
}  // namespace hv::core

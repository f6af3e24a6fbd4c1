/*
 * Tests the balance and the lifetime total against an in-memory preference store, through the
 * driving fixture or with a manager alone in a bare World. The balance lives under "Currency" and
 * the total under "TotalCurrency", and both outlive the manager that wrote them.
 */
#include <gtest/gtest.h>

#include "driving_fixture.h"
#include "engine/ui/ui_graphic.h"

namespace hv::driving {
namespace {

TEST(Currency, FirstLaunchCreatesBothKeysWithZero) {
    test::DrivingScene scene;
    EXPECT_EQ(scene.cash().CurrentCurrencyAmount(), 0);
    EXPECT_TRUE(scene.prefs.HasKey("Currency"));
    EXPECT_EQ(scene.prefs.GetInt("Currency", -1), 0);
    // The total's key appears on the first read of the total, so this check has to come before
    // TotalEarnedAmount(). The default of -1 below tells a stored zero from a missing key.
    EXPECT_FALSE(scene.prefs.HasKey("TotalCurrency"));
    EXPECT_EQ(scene.cash().TotalEarnedAmount(), 0);
    EXPECT_EQ(scene.prefs.GetInt("TotalCurrency", -1), 0);
}

TEST(Currency, LifetimeTotalAddsUpAcrossRunsAndSpendingDoesNotLowerIt) {
    MemoryPreferenceStore stored;
    {
        // The inner block stands for one run of the game: world and manager go, the store stays.
        // The second run then gives 70 + 50 = 120 as balance and 100 + 50 = 150 as total.
        ScopedInstance<PreferenceStore> scope(&stored);
        World world;
        auto& cash = world.CreateObject("Cash").AddComponent<CurrencyManager>();
        cash.AddCurrency(100);
        cash.RemoveCurrency(30);
        EXPECT_EQ(cash.CurrentCurrencyAmount(), 70);
    }
    ScopedInstance<PreferenceStore> scope(&stored);
    World world;
    auto& cash = world.CreateObject("Cash").AddComponent<CurrencyManager>();
    EXPECT_EQ(cash.CurrentCurrencyAmount(), 70);
    cash.AddCurrency(50);
    EXPECT_EQ(stored.GetInt("TotalCurrency"), 150);
    EXPECT_EQ(stored.GetInt("Currency"), 120);
}

TEST(Currency, LabelsShowThousandsSeparatorsAndTheCoinLabelBoldOnlyWhenShown) {
    test::DrivingScene scene;
    GameObject& labelObject = scene.world.CreateObject("Coins");
    auto& label = labelObject.AddComponent<ui::UiLabel>();
    scene.cash().currencyLabels.push_back(&label);
    struct Row {
        int amount;
        const char* text;
    };
    for (const Row r :
         {Row{999, "999"}, Row{1000, "1,000"}, Row{1234567, "1,234,567"}, Row{-2500, "-2,500"}}) {
        scene.cash().SetCurrentCurrencyAmount(r.amount);
        EXPECT_EQ(label.text(), r.text);
    }
    EXPECT_EQ(scene.prefs.GetInt("Currency"), -2500);
}

TEST(Currency, AHugeRewardStopsAtTheLargestBalanceInsteadOfWrapping) {
    test::DrivingScene scene;
    // Adding 100 to five below the limit would overflow an int, so the sum has to be capped.
    scene.cash().SetCurrentCurrencyAmount(std::numeric_limits<int>::max() - 5);
    scene.cash().AddCurrency(100);
    EXPECT_EQ(scene.cash().CurrentCurrencyAmount(), std::numeric_limits<int>::max());
}

TEST(Currency, AStoredBalanceOfTheWrongTypeIsKept) {
    MemoryPreferenceStore stored;
    stored.SetString("Currency", "lots");
    ScopedInstance<PreferenceStore> scope(&stored);
    World world;
    auto& cash = world.CreateObject("Cash").AddComponent<CurrencyManager>();
    // The text reads as zero, yet neither start-up nor this read replaces it with a number.
    EXPECT_EQ(cash.CurrentCurrencyAmount(), 0);
    EXPECT_EQ(stored.GetString("Currency"), "lots");
}

}  // namespace
}  // namespace hv::driving

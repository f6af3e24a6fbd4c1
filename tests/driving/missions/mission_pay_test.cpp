/*
 * Checks the pure calculations around a delivery: pay, cargo share, countdown text and the choice
 * of rating prompt. Each takes plain values and returns a result, so no World or manager is
 * needed. The pay tables look at the same calculation twice, first as cargo pay plus time reward,
 * then as the separate figures for the player.
 */
#include <gtest/gtest.h>

#include "driving/missions/mission_reward.h"
#include "driving/missions/missions_manager.h"
#include "driving/missions/timer_behaviour.h"

namespace hv::driving {
namespace {

// Load and damage are percentages and `seconds` is the time the delivery took. The last three
// fields are the expected results.
struct PayCase {
    const char* what;
    int coin, minimum;
    float load, damage, seconds;
    int cargoPay;
    float timeReward, total;
};

TEST(MissionPay, FormulaTable) {
    // The time bonus is 25 for each second under 80, so 40 s earns 1000. The cargo rows fit a
    // count in whole hundreds: 1999 gives 19, half of that is cut to 9, and 900 is paid. With a
    // base of 150 there is one hundred, so a 99 % load leaves none and the minimum applies.
    const PayCase cases[] = {
        {"the worked example", 5000, 200, 100, 10, 40, 4500, 1000, 5500},
        {"instant delivery earns the whole time bonus", 5000, 200, 100, 0, 0, 5000, 2000, 7000},
        {"80 s and later earn no time bonus", 5000, 200, 100, 0, 80, 5000, 0, 5000},
        {"slow delivery never pays a negative bonus", 5000, 200, 100, 0, 500, 5000, 0, 5000},
        {"no cargo still pays the minimum", 5000, 200, 0, 0, 40, 200, 1000, 1200},
        {"full damage falls to the minimum", 5000, 200, 100, 100, 90, 200, 0, 200},
        {"half the cargo, truncated steps", 1999, 0, 50, 0, 90, 900, 0, 900},
        {"small base pay: full load pays its share", 150, 10, 100, 25, 90, 75, 0, 75},
        {"small base pay: any less falls to the minimum", 150, 10, 99, 0, 90, 10, 0, 10},
        {"fractional bonus seconds", 1000, 0, 100, 0, 79.5f, 1000, 12.5f, 1012.5f},
    };
    for (const PayCase& c : cases) {
        const MissionPay pay = CalculatePay(c.coin, c.minimum, c.load, c.damage, c.seconds);
        EXPECT_EQ(pay.cargoPay, c.cargoPay) << c.what;
        EXPECT_FLOAT_EQ(pay.timeReward, c.timeReward) << c.what;
        // The total is the cargo pay, already raised to the minimum, plus the time reward with its
        // fraction.
        EXPECT_FLOAT_EQ(pay.relativeReward, c.total) << c.what;
    }
}

// The result screen shows the penalties, the minimum-pay top-up and the time bonus; with the base pay
// they must make exactly the pay that is paid, however loss, damage, the minimum and rounding combine.
TEST(MissionPay, ShownFiguresAddUpToThePaidReward) {
    // The inputs are those of PayCase; the last five fields are the whole-number figures expected
    // from them.
    struct Case {
        const char* what;
        int coin, minimum;
        float load, damage, seconds;
        int lost, damaged, topUp, bonus, total;
    };
    // In the row with loss and damage under the minimum, 33 % of 3000 arrives as 900, so 2100 is
    // lost. Damage of 90 % takes 810 of it, and 310 lifts the remaining 90 to 400.
    const Case cases[] = {
        {"perfect and quick", 5000, 200, 100, 0, 40, 0, 0, 0, 1000, 6000},
        {"damage alone", 5000, 200, 100, 10, 80, 0, 500, 0, 0, 4500},
        {"loss alone", 5000, 200, 80, 0, 80, 1000, 0, 0, 0, 4000},
        {"loss and damage: damage only costs what arrived", 5000, 200, 80, 10, 80, 1000, 400, 0, 0, 3600},
        {"nothing arrived: the minimum pay", 1500, 200, 0, 0, 60, 1500, 0, 200, 500, 700},
        {"wrecked: damage to the minimum", 3000, 400, 100, 100, 90, 0, 3000, 400, 0, 400},
        {"loss and damage under the minimum", 3000, 400, 33, 90, 90, 2100, 810, 310, 0, 400},
        {"minimum above the base pay", 100, 500, 100, 0, 90, 0, 0, 400, 0, 500},
        {"odd base pay: its rounding counts as lost", 1999, 0, 50, 0, 90, 1099, 0, 0, 0, 900},
        {"small base pay below a full load", 150, 10, 99, 0, 90, 150, 0, 10, 0, 10},
        {"fractional bonus", 1000, 0, 100, 0, 79.5f, 0, 0, 0, 12, 1012},
        {"a bonus under one unit pays nothing", 1000, 0, 100, 0, 79.97f, 0, 0, 0, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MissionPay pay = CalculatePay(c.coin, c.minimum, c.load, c.damage, c.seconds);
        EXPECT_EQ(pay.lostCargoPenalty, c.lost);
        EXPECT_EQ(pay.damagedPenalty, c.damaged);
        EXPECT_EQ(pay.minimumPayTopUp, c.topUp);
        EXPECT_EQ(pay.timeBonus, c.bonus);
        EXPECT_EQ(pay.paidTotal, c.total);
        // The fraction is dropped, not rounded: 1012.5 pays 1012.
        EXPECT_EQ(pay.paidTotal, static_cast<int>(pay.relativeReward));
        // The sum starts from the full base pay, so what rounding takes away has to appear in one
        // of the penalties.
        EXPECT_EQ(c.coin - pay.lostCargoPenalty - pay.damagedPenalty + pay.minimumPayTopUp + pay.timeBonus,
                  pay.paidTotal);
    }
}

TEST(MissionPay, CargoShareTruncatesAndNeverDividesByZero) {
    EXPECT_EQ(CargoPercent(3, 3), 100.0f);
    // The total comes first, then what arrived: 2 of 3 is 66.67 % and is cut to 66.
    EXPECT_EQ(CargoPercent(3, 2), 66.0f);
    EXPECT_EQ(CargoPercent(7, 1), 14.0f);
    EXPECT_EQ(CargoPercent(3, 0), 0.0f);
    EXPECT_EQ(CargoPercent(0, 0), 0.0f);
}

TEST(MissionCountdown, Text) {
    EXPECT_EQ(TimerBehaviour::Format(65.4f), "1:05");
    // Seconds are cut down, so 59.99 does not show as a full minute; below zero the text stays at
    // 0:00.
    EXPECT_EQ(TimerBehaviour::Format(59.99f), "0:59");
    EXPECT_EQ(TimerBehaviour::Format(600.0f), "10:00");
    EXPECT_EQ(TimerBehaviour::Format(0.2f), "0:00");
    EXPECT_EQ(TimerBehaviour::Format(-3.0f), "0:00");
}

TEST(MissionRatingPrompt, WhichPromptAfterADelivery) {
    struct Case {
        const char* what;
        // The rows fill this by position: deliveries made, countdown left, first session, first
        // prompt seen, second prompt seen, rated high. The four flags are all bool, so swapping
        // two of them would still compile.
        RatingPromptInputs in;
        RatingPromptKind expected;
    };
    const Case cases[] = {
        {"first delivery, countdown over", {1, -1.0f, true, false, false, false}, RatingPromptKind::First},
        {"countdown still running", {1, 5.0f, true, false, false, false}, RatingPromptKind::None},
        {"already rated high", {3, -1.0f, false, false, false, true}, RatingPromptKind::None},
        {"prompted once, later session", {2, -1.0f, false, true, false, false}, RatingPromptKind::Repeated},
        {"prompted once, same first session", {2, -1.0f, true, true, false, false}, RatingPromptKind::None},
        {"both prompts seen", {5, -1.0f, false, true, true, false}, RatingPromptKind::None},
        {"no delivery yet", {0, -1.0f, false, false, false, false}, RatingPromptKind::None},
    };
    for (const Case& c : cases) EXPECT_EQ(RatingPromptToOffer(c.in), c.expected) << c.what;
}

}  // namespace
}  // namespace hv::driving

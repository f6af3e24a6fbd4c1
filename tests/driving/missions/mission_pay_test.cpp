#include <gtest/gtest.h>

#include "driving/missions/mission_reward.h"
#include "driving/missions/missions_manager.h"
#include "driving/missions/timer_behaviour.h"

namespace hv::driving {
namespace {

struct PayCase {
    const char* what;
    int coin, minimum;
    float load, damage, seconds;
    int cargoPay;
    float timeReward, total;
};

TEST(MissionPay, FormulaTable) {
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
        EXPECT_EQ(pay.CargoPay, c.cargoPay) << c.what;
        EXPECT_FLOAT_EQ(pay.TimeReward, c.timeReward) << c.what;
        EXPECT_FLOAT_EQ(pay.RelativeReward, c.total) << c.what;
    }
}

TEST(MissionPay, CargoShareTruncatesAndNeverDividesByZero) {
    EXPECT_EQ(CargoPercent(3, 3), 100.0f);
    EXPECT_EQ(CargoPercent(3, 2), 66.0f);
    EXPECT_EQ(CargoPercent(7, 1), 14.0f);
    EXPECT_EQ(CargoPercent(3, 0), 0.0f);
    EXPECT_EQ(CargoPercent(0, 0), 0.0f);
}

TEST(MissionCountdown, Text) {
    EXPECT_EQ(TimerBehaviour::Format(65.4f), "1:05");
    EXPECT_EQ(TimerBehaviour::Format(59.99f), "0:59");
    EXPECT_EQ(TimerBehaviour::Format(600.0f), "10:00");
    EXPECT_EQ(TimerBehaviour::Format(0.2f), "0:00");
    EXPECT_EQ(TimerBehaviour::Format(-3.0f), "0:00");
}

TEST(MissionRatingPrompt, WhichPromptAfterADelivery) {
    struct Case {
        const char* what;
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

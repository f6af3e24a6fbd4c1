#pragma once

namespace hv::driving {

// The pay of a finished delivery. Cash amounts are whole units where the game truncates them.
struct MissionPay {
    float timeReward = 0.0f;      // quick-delivery bonus
    int cargoPay = 0;             // cargo share of the base pay after damage, at least the minimum
    float relativeReward = 0.0f;  // timeReward + cargoPay

    // The figures the result screen shows. They add up exactly to what is paid:
    // base pay - lostCargoPenalty - damagedPenalty + minimumPayTopUp + timeBonus == paidTotal.
    int lostCargoPenalty = 0;  // the base pay's share for cargo that did not arrive (and its rounding)
    int damagedPenalty = 0;    // what damage took off the cargo that did arrive
    int minimumPayTopUp = 0;   // what the minimum pay added on top of a smaller cargo pay
    int timeBonus = 0;         // the whole units of timeReward that are paid
    int paidTotal = 0;         // relativeReward truncated, as it is paid
};

// 25 cash for every second under 80 s, never negative.
float TimeRewardFor(float missionSeconds);

// coinReward is the base pay, loadPercent and damagePercent are 0-100. Integer steps truncate toward
// zero, so a small base pay only pays its cargo share for a full load.
MissionPay CalculatePay(int coinReward, int minReward, float loadPercent, float damagePercent,
                        float missionSeconds);

// Share of the starting cargo that arrived, truncated to a whole percent; 0 when nothing arrived.
float CargoPercent(int itemsAtStart, int itemsAtEnd);

}  // namespace hv::driving

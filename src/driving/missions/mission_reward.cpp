#include "driving/missions/mission_reward.h"

#include <algorithm>
#include <cmath>

namespace hv::driving {

float TimeRewardFor(float missionSeconds) {
    return std::clamp((80.0f - missionSeconds) * 25.0f, 0.0f, 10000.0f);
}

MissionPay CalculatePay(int coinReward, int minReward, float loadPercent, float damagePercent,
                        float missionSeconds) {
    MissionPay pay;
    pay.timeReward = TimeRewardFor(missionSeconds);
    const int perPercent = coinReward / 100;
    const int loadPart = static_cast<int>(std::trunc(loadPercent * static_cast<float>(perPercent))) / 100;
    const int cargoPay =
        static_cast<int>(std::trunc((100.0f - damagePercent) * static_cast<float>(loadPart)));
    pay.cargoPay = std::max(cargoPay, minReward);
    pay.relativeReward = pay.timeReward + static_cast<float>(pay.cargoPay);

    // Each figure is the difference between two steps of the pay above, so they cannot drift apart
    // from it: the undamaged pay of what arrived, then damage, then the minimum, then the time bonus.
    const int undamaged = 100 * loadPart;
    pay.lostCargoPenalty = coinReward - undamaged;
    pay.damagedPenalty = undamaged - cargoPay;
    pay.minimumPayTopUp = pay.cargoPay - cargoPay;
    pay.paidTotal = static_cast<int>(pay.relativeReward);
    // Taken from the paid total rather than truncated alone, so a float sum that rounds up still adds up.
    pay.timeBonus = pay.paidTotal - pay.cargoPay;
    return pay;
}

float CargoPercent(int itemsAtStart, int itemsAtEnd) {
    if (itemsAtEnd <= 0 || itemsAtStart <= 0) return 0.0f;
    return std::trunc(static_cast<float>(itemsAtEnd) / static_cast<float>(itemsAtStart) * 100.0f);
}

}  // namespace hv::driving

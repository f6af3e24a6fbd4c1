#pragma once

#include <string>

#include "core/seams/missions_manager_screens_seam.h"
#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv {
class GameObject;
}
namespace hv::ui {
class UiLabel;
}

namespace hv::core {

// Fills the delivery result screen from the last finished mission. Its widgets are found by name on the
// screen ("title", "time", "time_bonus", "load", "load_penalty", "damage", "damage_penalty", "reward",
// "base_pay", "reward_button", "reward5x_button").
class LevelCompletedScreenBehaviour : public Component, public WorldInstance<LevelCompletedScreenBehaviour> {
public:
    ui::UiLabel* screenTitleLabel = nullptr;
    ui::UiLabel* timeLabel = nullptr;
    ui::UiLabel* loadLabel = nullptr;
    ui::UiLabel* damageLabel = nullptr;
    ui::UiLabel* timeRewardAdditionText = nullptr;
    ui::UiLabel* loadRewardAdditionText = nullptr;
    ui::UiLabel* damageRewardAdditionText = nullptr;
    ui::UiLabel* rewardLabel = nullptr;
    ui::UiLabel* basePayLabel = nullptr;  // the job's pay the penalties and the bonus are counted from
    GameObject* rewardButton = nullptr;
    GameObject* reward5xButton = nullptr;

    // Seconds of real time before the reward buttons appear, so a tap meant for the game cannot take one.
    static constexpr float kButtonDelay = 1.0f;

    ~LevelCompletedScreenBehaviour() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void UpdateScreen(const CompletedMissionResult& mission);
    void SetTitle(const std::string& title);
    void SetTime(int time, int timeReward);
    void SetLoad(float loadPercent, int loss);
    // A minimum pay that lifted a smaller cargo pay is shown beside the damage.
    void SetDamage(float damagePercent, int dmg, int minimumTopUp = 0);
    void SetRewardText(int rewardAmount);
    void SetBasePay(int basePay);

    // Text forms, shared with tests.
    static std::string TitleFor(const CompletedMissionResult& mission);
    static std::string TimeText(int seconds);
    static std::string PercentText(float percent);

private:
    Routine ShowButtonsAfterDelay();
    void ShowOfferButtons(bool withX5);
    bool registered_ = false;
};

}  // namespace hv::core

#include "core/screens/level_completed_screen_behaviour.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/screens/screen_builder.h"
#include "core/seams/ad_manager_seam.h"
#include "core/seams/reward_ads_manager_seam.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace hv::core {
namespace {

void Set(ui::UiLabel* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

bool RewardAdReady() {
    const RewardAdsManagerSeam* rewards = RewardAdsManagerSeam::Instance();
    return rewards != nullptr && rewards->IsRewardAdReady();
}

}  // namespace

LevelCompletedScreenBehaviour::~LevelCompletedScreenBehaviour() {
    if (registered_) Unregister(this);
}

void LevelCompletedScreenBehaviour::Awake() {
    registered_ = RegisterFirst(this);
    auto label = [this](const char* name) -> ui::UiLabel* {
        GameObject* o = FindWidget(gameObject(), name);
        return o != nullptr ? o->GetComponentInChildren<ui::UiLabel>(true) : nullptr;
    };
    if (ScreenTitleLabel == nullptr) ScreenTitleLabel = label("title");
    if (TimeLabel == nullptr) TimeLabel = label("time");
    if (LoadLabel == nullptr) LoadLabel = label("load");
    if (DamageLabel == nullptr) DamageLabel = label("damage");
    if (TimeRewardAdditionText == nullptr) TimeRewardAdditionText = label("time_bonus");
    if (LoadRewardAdditionText == nullptr) LoadRewardAdditionText = label("load_penalty");
    if (DamageRewardAdditionText == nullptr) DamageRewardAdditionText = label("damage_penalty");
    if (RewardLabel == nullptr) RewardLabel = label("reward");
    if (BasePayLabel == nullptr) BasePayLabel = label("base_pay");
    if (RewardButtonHandler == nullptr) RewardButtonHandler = FindWidget(gameObject(), "reward_button");
    if (Reward5XButtonHandler == nullptr) Reward5XButtonHandler = FindWidget(gameObject(), "reward5x_button");
}

void LevelCompletedScreenBehaviour::OnDestroy() {
    if (registered_) Unregister(this);
    registered_ = false;
}

void LevelCompletedScreenBehaviour::OnEnable() {
    StartRoutine(ShowButtonsAfterDelay());
    if (AdManagerSeam* ads = AdManagerSeam::Instance()) ads->ShowBannerAd(0, false);
    const MissionsManagerScreensSeam* missions = MissionsManagerScreensSeam::Instance();
    if (missions == nullptr) return;
    if (const auto last = missions->GetLastCompletedMission()) UpdateScreen(*last);
}

Routine LevelCompletedScreenBehaviour::ShowButtonsAfterDelay() {
    if (RewardButtonHandler != nullptr) RewardButtonHandler->SetActive(false);
    if (Reward5XButtonHandler != nullptr) Reward5XButtonHandler->SetActive(false);
    co_await WaitForSecondsRealtime{kButtonDelay};
    if (RewardButtonHandler != nullptr) RewardButtonHandler->SetActive(true);
    // The x5 offer only appears with an ad to back it; otherwise it would pay nothing extra.
    ShowOfferButtons(RewardAdReady());
}

void LevelCompletedScreenBehaviour::ShowOfferButtons(bool withX5) {
    if (Reward5XButtonHandler != nullptr) Reward5XButtonHandler->SetActive(withX5);
    // Alone, the regular button moves to the middle of its row.
    if (RewardButtonHandler == nullptr) return;
    if (auto* rect = RewardButtonHandler->GetComponent<ui::UiRect>();
        rect != nullptr && rect->placement.anchorMin.x == 0.5f && rect->placement.anchorMax.x == 0.5f)
        rect->translation.x =
            withX5 ? 0.0f : -(rect->placement.offsetMin.x + rect->placement.offsetMax.x) * 0.5f;
}

std::string LevelCompletedScreenBehaviour::TitleFor(const CompletedMissionResult& m) {
    std::string title = m.Success ? "Mission Completed" : "Mission Failed";
    if (m.DamageAmountPercent > 89.0f) title = "Cargo Damaged";
    if (m.LoadPercent == 0.0f) title = "Cargo Lost";
    return title;
}

std::string LevelCompletedScreenBehaviour::TimeText(int seconds) {
    if (seconds < 0) seconds = 0;
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

std::string LevelCompletedScreenBehaviour::PercentText(float percent) {
    return fmt::format("{}%", static_cast<long>(std::lround(percent)));
}

void LevelCompletedScreenBehaviour::UpdateScreen(const CompletedMissionResult& m) {
    SetTitle(TitleFor(m));
    // The figures come with the result, worked out with the pay itself, so together they make the pay.
    SetTime(static_cast<int>(m.MissionTimer), m.TimeBonus);
    SetLoad(m.LoadPercent, m.LostCargoPenalty);
    SetDamage(m.DamageAmountPercent, m.DamagedPenalty, m.MinimumPayTopUp);
    SetRewardText(static_cast<int>(m.RelativeReward));
    SetBasePay(static_cast<int>(m.CoinRewardAmount));
    if (Reward5XButtonHandler != nullptr && Reward5XButtonHandler->activeSelf())
        ShowOfferButtons(RewardAdReady());
}

void LevelCompletedScreenBehaviour::SetTitle(const std::string& title) {
    Set(ScreenTitleLabel, "[b]" + title + "[/b]");
}

void LevelCompletedScreenBehaviour::SetTime(int time, int timeReward) {
    Set(TimeRewardAdditionText, timeReward == 0 ? "" : fmt::format("[228C22]({} time bonus)[-]", timeReward));
    Set(TimeLabel, TimeText(time));
}

void LevelCompletedScreenBehaviour::SetLoad(float loadPercent, int loss) {
    Set(LoadRewardAdditionText, loss == 0 ? "" : fmt::format("[F01E2C]({} lost cargo penalty)[-]", loss));
    Set(LoadLabel, PercentText(loadPercent));
}

void LevelCompletedScreenBehaviour::SetDamage(float damagePercent, int dmg, int minimumTopUp) {
    std::string text = dmg == 0 ? "" : fmt::format("[F01E2C]({} damaged penalty)[-]", dmg);
    if (minimumTopUp != 0)
        text += fmt::format("{}[228C22](+{} minimum pay)[-]", text.empty() ? "" : " ", minimumTopUp);
    Set(DamageRewardAdditionText, text);
    Set(DamageLabel, PercentText(damagePercent));
}

void LevelCompletedScreenBehaviour::SetBasePay(int basePay) {
    Set(BasePayLabel, fmt::format("from the job's pay of {}", basePay));
}

void LevelCompletedScreenBehaviour::SetRewardText(int rewardAmount) {
    Set(RewardLabel, std::to_string(rewardAmount));
}

}  // namespace hv::core

/*
 * Fills the end-of-mission screen from the last completed mission and controls when its reward
 * buttons appear. Awake finds the labels and buttons by widget name; each OnEnable starts the
 * delayed reveal of the buttons and writes the result through UpdateScreen and the setters. The x5
 * button depends on a reward ad being ready, which is checked when the delay ends and again when a
 * new result arrives while the button is showing.
 */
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

// Labels are optional: a screen without one of the widgets skips that text.
void Set(ui::UiLabel* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

bool RewardAdReady() {
    const RewardAdsManagerSeam* rewards = RewardAdsManagerSeam::Instance();
    return rewards != nullptr && rewards->IsRewardAdReady();
}

}  // namespace

LevelCompletedScreenBehaviour::~LevelCompletedScreenBehaviour() {
    // OnDestroy clears the flag, so the registration is given up only once, whichever of the two
    // runs first.
    if (registered_) Unregister(this);
}

void LevelCompletedScreenBehaviour::Awake() {
    registered_ = RegisterFirst(this);
    auto label = [this](const char* name) -> ui::UiLabel* {
        GameObject* o = FindWidget(gameObject(), name);
        return o != nullptr ? o->GetComponentInChildren<ui::UiLabel>(true) : nullptr;
    };
    // Fields that are already set are kept; only empty ones are looked up.
    if (screenTitleLabel == nullptr) screenTitleLabel = label("title");
    if (timeLabel == nullptr) timeLabel = label("time");
    if (loadLabel == nullptr) loadLabel = label("load");
    if (damageLabel == nullptr) damageLabel = label("damage");
    if (timeRewardAdditionText == nullptr) timeRewardAdditionText = label("time_bonus");
    if (loadRewardAdditionText == nullptr) loadRewardAdditionText = label("load_penalty");
    if (damageRewardAdditionText == nullptr) damageRewardAdditionText = label("damage_penalty");
    if (rewardLabel == nullptr) rewardLabel = label("reward");
    if (basePayLabel == nullptr) basePayLabel = label("base_pay");
    if (rewardButton == nullptr) rewardButton = FindWidget(gameObject(), "reward_button");
    if (reward5xButton == nullptr) reward5xButton = FindWidget(gameObject(), "reward5x_button");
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

// Hides both buttons, waits, then brings back the regular one whether or not an ad is ready.
Routine LevelCompletedScreenBehaviour::ShowButtonsAfterDelay() {
    if (rewardButton != nullptr) rewardButton->SetActive(false);
    if (reward5xButton != nullptr) reward5xButton->SetActive(false);
    co_await WaitForSecondsRealtime{kButtonDelay};
    if (rewardButton != nullptr) rewardButton->SetActive(true);
    // The x5 offer only appears with an ad to back it; otherwise it would pay nothing extra.
    ShowOfferButtons(RewardAdReady());
}

void LevelCompletedScreenBehaviour::ShowOfferButtons(bool withX5) {
    if (reward5xButton != nullptr) reward5xButton->SetActive(withX5);
    // Alone, the regular button moves to the middle of its row.
    if (rewardButton == nullptr) return;
    // Only a button anchored to the horizontal middle is moved. The shift cancels the centre of
    // its offsets: -300 and -20 have their centre at -160, so it moves by 160. With the x5 button
    // beside it the shift returns to 0.
    if (auto* rect = rewardButton->GetComponent<ui::UiRect>();
        rect != nullptr && rect->placement.anchorMin.x == 0.5f && rect->placement.anchorMax.x == 0.5f)
        rect->translation.x =
            withX5 ? 0.0f : -(rect->placement.offsetMin.x + rect->placement.offsetMax.x) * 0.5f;
}

// Later checks override earlier ones: lost cargo beats damaged cargo, and both beat the success
// flag. Damage of exactly 89 does not count as damaged.
std::string LevelCompletedScreenBehaviour::TitleFor(const CompletedMissionResult& m) {
    std::string title = m.isSuccess ? "Mission Completed" : "Mission Failed";
    if (m.damageAmountPercent > 89.0f) title = "Cargo Damaged";
    if (m.loadPercent == 0.0f) title = "Cargo Lost";
    return title;
}

// Minutes are not carried into hours: 125 seconds give 02:05 and 3725 give 62:05. Negative times
// show as 00:00.
std::string LevelCompletedScreenBehaviour::TimeText(int seconds) {
    if (seconds < 0) seconds = 0;
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

// Rounds to the nearest whole number, halves away from zero, so 89.5 shows as 90%.
std::string LevelCompletedScreenBehaviour::PercentText(float percent) {
    return fmt::format("{}%", static_cast<long>(std::lround(percent)));
}

void LevelCompletedScreenBehaviour::UpdateScreen(const CompletedMissionResult& m) {
    SetTitle(TitleFor(m));
    // The figures come with the result, worked out with the pay itself, so together they make the pay.
    SetTime(static_cast<int>(m.missionTimer), m.timeBonus);
    SetLoad(m.loadPercent, m.lostCargoPenalty);
    SetDamage(m.damageAmountPercent, m.damagedPenalty, m.minimumPayTopUp);
    SetRewardText(static_cast<int>(m.relativeReward));
    SetBasePay(static_cast<int>(m.coinRewardAmount));
    // While the delay still hides the x5 button this is skipped, so a new result cannot reveal it
    // early.
    if (reward5xButton != nullptr && reward5xButton->activeSelf()) ShowOfferButtons(RewardAdReady());
}

void LevelCompletedScreenBehaviour::SetTitle(const std::string& title) {
    Set(screenTitleLabel, "[b]" + title + "[/b]");
}

void LevelCompletedScreenBehaviour::SetTime(int time, int timeReward) {
    // An empty text at zero also clears what an earlier mission left in the label.
    Set(timeRewardAdditionText, timeReward == 0 ? "" : fmt::format("[228C22]({} time bonus)[-]", timeReward));
    Set(timeLabel, TimeText(time));
}

void LevelCompletedScreenBehaviour::SetLoad(float loadPercent, int loss) {
    Set(loadRewardAdditionText, loss == 0 ? "" : fmt::format("[F01E2C]({} lost cargo penalty)[-]", loss));
    Set(loadLabel, PercentText(loadPercent));
}

// Penalty and top-up share one label, with a space between them only when both are there: 40 and
// 15 read "(40 damaged penalty) (+15 minimum pay)".
void LevelCompletedScreenBehaviour::SetDamage(float damagePercent, int dmg, int minimumTopUp) {
    std::string text = dmg == 0 ? "" : fmt::format("[F01E2C]({} damaged penalty)[-]", dmg);
    if (minimumTopUp != 0)
        text += fmt::format("{}[228C22](+{} minimum pay)[-]", text.empty() ? "" : " ", minimumTopUp);
    Set(damageRewardAdditionText, text);
    Set(damageLabel, PercentText(damagePercent));
}

void LevelCompletedScreenBehaviour::SetBasePay(int basePay) {
    Set(basePayLabel, fmt::format("from the job's pay of {}", basePay));
}

void LevelCompletedScreenBehaviour::SetRewardText(int rewardAmount) {
    Set(rewardLabel, std::to_string(rewardAmount));
}

}  // namespace hv::core

/*
 * Runs a countdown one frame at a time. ResetTimer arms it with a start time and a job, Update
 * subtracts the frame time, and Show(false) puts it back to idle, where a negative currentTime
 * makes Update return early. The job is held weakly, so the countdown does not keep it alive and
 * can go on without it.
 */
#include "driving/missions/timer_behaviour.h"

#include <cmath>
#include <cstdio>

#include "core/seams/sound_manager_seam.h"
#include "driving/missions/mission_data.h"
#include "driving/missions/missions_manager.h"
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"

namespace hv::driving {

std::string TimerBehaviour::Format(float seconds) {
    if (seconds < 0.0f) return "0:00";
    // Both parts round down: 125.9 seconds gives 2 and 5, so "2:05". Minutes are not wrapped into
    // hours, so 3600 gives "60:00".
    const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
    const int secs = static_cast<int>(std::floor(seconds)) % 60;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", minutes, secs);
    return buffer;
}

void TimerBehaviour::ResetTimer(float startTime, const std::shared_ptr<MissionData>& mission) {
    Show(true);
    currentTime = startTime;
    isTimerBeingUsed = true;
    lastTrailerWithTimer = mission;
    // No real second is -1, so the first counting Update draws the text and beeps at once.
    lastSecond = -1;
}

void TimerBehaviour::Show(bool visible) {
    shown_ = visible;
    // A hidden countdown must not keep eating the interrupted job's remaining time.
    if (!visible) {
        isTimerBeingUsed = false;
        currentTime = -1.0f;
    }
    if (background != nullptr) background->SetActive(visible);
    if (timerText != nullptr) timerText->gameObject().SetActive(visible);
}

void TimerBehaviour::SetText(std::string text) {
    text_ = std::move(text);
    if (timerText != nullptr) timerText->SetText(text_);
}

void TimerBehaviour::Update() {
    MissionsManager* missions = MissionsManager::Instance();
    if (shown_ && (missions == nullptr || missions->GetCurrentActiveMission() == nullptr)) {
        // A countdown left over from a job that was dropped.
        Show(false);
        currentTime = -1.0f;
        return;
    }
    if (currentTime < 0.0f) return;
    currentTime -= time().deltaTime;
    // Written before the expiry check, so a job that runs out holds a negative remainder when
    // MissionTimerEnded is called.
    if (auto mission = lastTrailerWithTimer.lock()) mission->remainingTime = currentTime;
    if (currentTime < 0.0f) {
        isTimerBeingUsed = false;
        if (missions != nullptr) missions->MissionTimerEnded();
        Show(false);
        return;
    }
    const int second = static_cast<int>(std::floor(currentTime)) % 60;
    if (second != lastSecond) {
        // The limit is 21, not 20, because the display rounds down: 20.9 already reads 0:20.
        if (core::SoundManagerSeam* sound = core::SoundManagerSeam::Instance())
            sound->PlaySound(currentTime < 21.0f ? core::SoundList::RushBeep : core::SoundList::NormalBeep,
                             1.0f, 1.0f, false);
        SetText(Format(currentTime));
        lastSecond = second;
        lastMinutes = static_cast<int>(std::floor(currentTime / 60.0f));
    }
}

}  // namespace hv::driving

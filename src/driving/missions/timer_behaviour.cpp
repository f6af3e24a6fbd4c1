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
    const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
    const int secs = static_cast<int>(std::floor(seconds)) % 60;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", minutes, secs);
    return buffer;
}

void TimerBehaviour::ResetTimer(float startTime, const std::shared_ptr<MissionData>& mission) {
    Show(true);
    CurrentTime = startTime;
    TimerIsBeingUsed = true;
    LastTrailerWithTimer = mission;
    lastSecond = -1;
}

void TimerBehaviour::Show(bool visible) {
    shown_ = visible;
    // A hidden countdown must not keep eating the interrupted job's remaining time.
    if (!visible) {
        TimerIsBeingUsed = false;
        CurrentTime = -1.0f;
    }
    if (BG != nullptr) BG->SetActive(visible);
    if (TimerText != nullptr) TimerText->gameObject().SetActive(visible);
}

void TimerBehaviour::SetText(std::string text) {
    text_ = std::move(text);
    if (TimerText != nullptr) TimerText->SetText(text_);
}

void TimerBehaviour::Update() {
    MissionsManager* missions = MissionsManager::Instance();
    if (shown_ && (missions == nullptr || missions->GetCurrentActiveMission() == nullptr)) {
        // A countdown left over from a job that was dropped.
        Show(false);
        CurrentTime = -1.0f;
        return;
    }
    if (CurrentTime < 0.0f) return;
    CurrentTime -= time().deltaTime;
    if (auto mission = LastTrailerWithTimer.lock()) mission->RemainingTime = CurrentTime;
    if (CurrentTime < 0.0f) {
        TimerIsBeingUsed = false;
        if (missions != nullptr) missions->MissionTimerEnded();
        Show(false);
        return;
    }
    const int second = static_cast<int>(std::floor(CurrentTime)) % 60;
    if (second != lastSecond) {
        if (core::SoundManagerSeam* sound = core::SoundManagerSeam::Instance())
            sound->PlaySound(CurrentTime < 21.0f ? core::SoundList::RushBeep : core::SoundList::NormalBeep,
                             1.0f, 1.0f, false);
        SetText(Format(CurrentTime));
        lastSecond = second;
        lastMinutes = static_cast<int>(std::floor(CurrentTime / 60.0f));
    }
}

}  // namespace hv::driving

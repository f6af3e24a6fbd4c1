#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace hv::ui {
class UiLabel;
}

namespace hv::driving {

struct MissionData;

// The delivery countdown on the HUD: counts down in game time, beeps every second (faster sounding in
// the last 20), writes what is left into the job so an interrupted delivery keeps its deadline, and
// tells the missions manager when time is up.
class TimerBehaviour : public Component {
public:
    ui::UiLabel* timerText = nullptr;
    GameObject* background = nullptr;
    float currentTime = -1.0f;  // seconds; negative: idle
    int lastSecond = -1;
    int lastMinutes = -1;
    bool isTimerBeingUsed = false;
    // The job whose countdown runs (the active trailer's job).
    std::weak_ptr<MissionData> lastTrailerWithTimer;

    void ResetTimer(float startTime, const std::shared_ptr<MissionData>& mission);
    void Show(bool visible);
    bool IsShown() const { return shown_; }
    const std::string& Text() const { return text_; }

    void Update() override;

    // "m:ss" with at least one minute digit; "0:00" for a negative time.
    static std::string Format(float seconds);

private:
    void SetText(std::string text);
    bool shown_ = false;
    std::string text_;
};

}  // namespace hv::driving

#include "driving/siren_handler.h"

#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/state_hash.h"

namespace hv::driving {

void SirenHandler::Awake() {
    SirenCounters.assign(SirenLights.size(), 0.0f);
}

void SirenHandler::SetSirenState(bool active) {
    SirenActive = active;
    if (!active)
        for (std::size_t i = 0; i < SirenLights.size(); ++i) SetLight(i, false);
}

bool SirenHandler::ShouldBeLit(std::size_t i, float counter) const {
    const float start = Timing(SirenTimingsStart, i);
    return counter >= start && counter <= start + Timing(SirenTimingsEnd, i);
}

void SirenHandler::Update() {
    if (!SirenActive) return;
    if (SirenCounters.size() != SirenLights.size()) SirenCounters.resize(SirenLights.size(), 0.0f);
    const float dt = time().deltaTime;
    for (std::size_t i = 0; i < SirenLights.size(); ++i) {
        const float period =
            Timing(SirenTimingsStart, i) + Timing(SirenTimingsEnd, i) + Timing(SirenTimingsWait, i);
        if (SirenCounters[i] >= period)
            SirenCounters[i] = 0.0f;
        else
            SirenCounters[i] += dt;
        SetLight(i, ShouldBeLit(i, SirenCounters[i]));
    }
}

void SirenHandler::SetLight(std::size_t i, bool lit) {
    GameObject* light = SirenLights[i];
    if (light != nullptr && light->activeSelf() != lit) light->SetActive(lit);
}

void SirenHandler::HashState(StateHash& hash) const {
    hash.Add(SirenActive);
    for (float c : SirenCounters) hash.Add(c);
}

}  // namespace hv::driving

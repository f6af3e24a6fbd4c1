/*
 * Gives each light its own clock, which Update advances while the siren is on and compares with
 * that light's timings. Switching off darkens the lights but keeps the clocks, so the cycles
 * resume where they stopped.
 */
#include "driving/siren_handler.h"

#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/state_hash.h"

namespace hv::driving {

void SirenHandler::Awake() {
    sirenCounters.assign(sirenLights.size(), 0.0f);
}

void SirenHandler::SetSirenState(bool active) {
    isSirenActive = active;
    if (!active)
        for (std::size_t i = 0; i < sirenLights.size(); ++i) SetLight(i, false);
}

bool SirenHandler::ShouldBeLit(std::size_t i, float counter) const {
    const float start = Timing(sirenTimingsStart, i);
    // The second list holds a duration, not an end time: start 0.2 and end 0.3 light it from 0.2
    // to 0.5, both included.
    return counter >= start && counter <= start + Timing(sirenTimingsEnd, i);
}

void SirenHandler::Update() {
    if (!isSirenActive) return;
    if (sirenCounters.size() != sirenLights.size()) sirenCounters.resize(sirenLights.size(), 0.0f);
    const float dt = time().deltaTime;
    for (std::size_t i = 0; i < sirenLights.size(); ++i) {
        // Missing entries count as 0, so a light with no timings has a period of 0 and stays lit.
        const float period =
            Timing(sirenTimingsStart, i) + Timing(sirenTimingsEnd, i) + Timing(sirenTimingsWait, i);
        if (sirenCounters[i] >= period)
            sirenCounters[i] = 0.0f;
        else
            sirenCounters[i] += dt;
        SetLight(i, ShouldBeLit(i, sirenCounters[i]));
    }
}

void SirenHandler::SetLight(std::size_t i, bool lit) {
    GameObject* light = sirenLights[i];
    if (light != nullptr && light->activeSelf() != lit) light->SetActive(lit);
}

void SirenHandler::HashState(StateHash& hash) const {
    hash.Add(isSirenActive);
    for (float c : sirenCounters) hash.Add(c);
}

}  // namespace hv::driving

/*
 * Stands in for the sound and ad services in HUD tests and drives the world's clock. Both fakes
 * append the calls they record to public vectors in call order, which a test reads afterwards; the
 * remaining overrides do nothing or answer false. RunFor steps the world so that timers and fades
 * can play out between a request and its check.
 */
#pragma once

#include <string>
#include <vector>

#include "core/seams/ad_manager_seam.h"
#include "core/seams/sound_manager_seam.h"
#include "engine/core/world.h"

namespace hv::test {

// Counts what the HUD asks of the sound table.
class FakeSound : public core::SoundManagerSeam {
public:
    // Keeps just the sound; the two numbers and the flag are dropped, so a test cannot check them
    // here.
    void PlaySound(core::SoundList sound, float, float, bool) override { played.push_back(sound); }
    void StopSound(core::SoundList) override {}
    void PauseSound(core::SoundList) override {}
    void UnPauseSound(core::SoundList) override {}
    void PlaySoundDelayed(core::SoundList, float, float, bool, float) override {}
    void FadeOutAudio(core::SoundList, bool) override {}
    void FadeInAudio(core::SoundList, float, float, bool) override {}
    int Beeps() const {
        int n = 0;
        // The comparison adds 1 for a beep and 0 for another sound.
        for (auto s : played) n += s == core::SoundList::NotificationBeep;
        return n;
    }
    std::vector<core::SoundList> played;
};

// Records banner requests.
class FakeAds : public core::AdManagerSeam {
public:
    bool isGrantedPersonalisation() const override { return false; }
    bool bannerWantedVisible(int) const override { return false; }
    void ShowBannerAd(int slot, bool forced) override {
        log.push_back("show " + std::to_string(slot) + (forced ? " forced" : ""));
    }
    void HideBannerAd(bool isOverlay) override { log.push_back(isOverlay ? "hide overlay" : "hide"); }
    void DestroyBanners(bool) override {}
    void SetAdsDisabled(bool) override {}
    void LoadInterstitialAd(bool, bool) override {}
    void CancelInterstitialAd() override {}
    bool intIsReady(int) const override { return false; }
    bool intIsLoading(int) const override { return false; }
    bool intWantedVisible(int) const override { return false; }
    void LoadRewardedAd(bool) override {}
    void LoadRewardedInterstitialAd(bool) override {}
    std::vector<std::string> log;
};

// Runs frames of `seconds` real time each until `total` seconds have passed.
inline void RunFor(World& world, float total, float frame = 0.1f) {
    // The small slack absorbs float error in the sum: 0.3 s at 0.1 s runs three frames, not four.
    // A total of 0.25 also runs three, overshooting to 0.3, and a total of 0 runs none. The frame
    // length must be positive or the loop does not end.
    for (float t = 0.0f; t < total - 1e-4f; t += frame) world.Frame(frame);
}

}  // namespace hv::test

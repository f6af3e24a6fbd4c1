#include "driving/truck_sounds.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/content_sound.h"

namespace hv::driving {

namespace {

constexpr int kRate = 22050;

// One looped second of a tone whose frequency follows `pitch` over time (0..1 of the loop).
AudioClipId Tone(AudioDevice& device, float seconds, const std::function<float(float)>& pitch, float level) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<std::int16_t> pcm(frames);
    double phase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        phase += 2.0 * std::numbers::pi * pitch(static_cast<float>(i) / static_cast<float>(frames)) / kRate;
        pcm[i] = static_cast<std::int16_t>(std::sin(phase) * level * 32767.0);
    }
    return device.CreateClip(pcm.data(), frames, 1, kRate);
}

// The clip from the content's sound folder, or the tone made in code when the folder lacks it.
AudioClipId FileOr(AudioDevice& device, std::string_view stem, const std::function<AudioClipId()>& make) {
    const AudioClipId clip = LoadContentSound(device, stem);
    return clip != 0 ? clip : make();
}

const VehicleSoundSet& ClipsFor(AudioDevice* device) {
    if (device == nullptr) {
        static const VehicleSoundSet kNoDevice = {1, 2, 3, {4, 5, 6}, 7, 8, 9, 10, 11};
        return kNoDevice;
    }
    // Kept by the device that made the clips: a later device never gets this one's ids.
    constexpr std::string_view kKey = "truck-sounds";
    if (const VehicleSoundSet* known = device->issued().Find<VehicleSoundSet>(kKey)) return *known;
    VehicleSoundSet all{};
    const float pi2 = 2.0f * std::numbers::pi_v<float>;
    all.engine = FileOr(*device, "engine_loop", [&] {
        return Tone(
            *device, 1.0f, [](float) { return 55.0f; }, 0.3f);
    });
    all.skid = FileOr(*device, "tyre_skid", [&] {
        return Tone(
            *device, 0.5f, [](float t) { return 900.0f + 150.0f * std::sin(t * 40.0f); }, 0.2f);
    });
    all.horn = FileOr(*device, "truck_horn", [&] {
        return Tone(
            *device, 1.0f, [](float) { return 330.0f; }, 0.4f);
    });
    all.reverseBeeper = LoadContentSound(*device, "reverse_beeper");
    all.airBrake = LoadContentSound(*device, "air_brake");
    all.impactLight = LoadContentSound(*device, "impact_light");
    all.impactHeavy = LoadContentSound(*device, "impact_heavy");
    all.repair = LoadContentSound(*device, "repair");
    // Stinger: a short rising whoop; wail: a slow rise and fall; yelp: a fast warble.
    all.sirens[0] = Tone(
        *device, 0.6f, [](float t) { return 500.0f + 900.0f * t; }, 0.4f);
    all.sirens[1] = Tone(
        *device, 4.0f, [pi2](float t) { return 950.0f - 450.0f * std::cos(t * pi2); }, 0.4f);
    all.sirens[2] = Tone(
        *device, 1.0f, [pi2](float t) { return 950.0f - 450.0f * std::cos(t * pi2 * 3.0f); }, 0.4f);
    // A device that could not make the engine tone is asked again next time, as before.
    if (all.engine == 0) return device->issued().Put(std::string(kKey) + "/unfinished", all);
    return device->issued().Put(std::string(kKey), all);
}

}  // namespace

VehicleSoundSet TruckSounds(bool stinger, bool wail, bool yelp) {
    VehicleSoundSet set = ClipsFor(AudioDevice::Instance());
    if (!stinger) set.sirens[0] = 0;
    if (!wail) set.sirens[1] = 0;
    if (!yelp) set.sirens[2] = 0;
    return set;
}

}  // namespace hv::driving

/*
 * Plays clips through AudioSource and AudioSystem on a silent device and checks what reaches that
 * device. A test acts on a source or on the World, steps frames of a chosen length by hand, then
 * reads the result from the source or the device. Clip time is therefore simple arithmetic on
 * frame lengths and time scale, with no real waiting. The last test leaves out the fixture and the
 * system, and installs a device only halfway through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer_math.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/world.h"

namespace hv {
namespace {

// A world with the silent device in place and a one-second mono clip.
struct AudioFixture : ::testing::Test {
    World world;
    // Not owned here: the AudioSystem takes the device over, and this pointer is for looking at it
    // afterwards. It has to be taken before the move, which leaves the unique_ptr null.
    SilentAudioDevice* device = nullptr;
    std::unique_ptr<AudioSystem> system;
    AudioClipId oneSecond = 0;

    void SetUp() override {
        auto owned = std::make_unique<SilentAudioDevice>();
        device = owned.get();
        system = std::make_unique<AudioSystem>(std::move(owned));
        world.AddSystem(system.get());
        // 8000 samples at 8000 Hz in one channel make exactly 1 s, the length the frame sums in
        // the tests count against.
        std::vector<std::int16_t> samples(8000, 0);
        oneSecond = device->CreateClip(samples.data(), samples.size(), 1, 8000);
    }
    void TearDown() override {
        // Objects go first, while the system and its device still exist. The system must then
        // leave the world, which was given only a raw pointer: members are destroyed in reverse
        // order, so the system dies before the world does.
        world.Clear();
        world.RemoveSystem(system.get());
    }
    AudioSource& MakeSource(AudioClipId clip, bool loop = false) {
        auto& source = world.CreateObject("speaker").AddComponent<AudioSource>();
        source.SetClip(clip);
        source.SetLoop(loop);
        return source;
    }
};

// Each reading follows a frame, so the test does not demand that SetTimeScale reach the device at
// once.
TEST_F(AudioFixture, MasterPitchFollowsTimeScale) {
    world.Frame(0.1);
    EXPECT_FLOAT_EQ(device->MasterPitch(), 1.0f);
    world.SetTimeScale(0.0f);  // pause
    world.Frame(0.1);
    EXPECT_FLOAT_EQ(device->MasterPitch(), 0.0f);
    world.SetTimeScale(0.25f);
    world.Frame(0.1);
    EXPECT_FLOAT_EQ(device->MasterPitch(), 0.25f);
    world.SetTimeScale(1.0f);
    world.Frame(0.1);
    EXPECT_FLOAT_EQ(device->MasterPitch(), 1.0f);
}

// One frame of 0.2 s plays, ten frames at scale 0 add nothing, three more bring 0.8 s, and the
// last 0.3 s makes 1.1 s, past the end of the clip.
TEST_F(AudioFixture, PausedClockHoldsOneShotSoundsUntilItRunsAgain) {
    AudioSource& source = MakeSource(oneSecond);
    source.Play();
    world.Frame(0.2);
    world.SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) world.Frame(0.2);  // far longer than the clip, but the clock is stopped
    EXPECT_TRUE(source.isPlaying());
    world.SetTimeScale(1.0f);
    for (int i = 0; i < 3; ++i) world.Frame(0.2);
    EXPECT_TRUE(source.isPlaying());  // 0.8 s of the clip played
    world.Frame(0.3);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioFixture, LoopingSoundKeepsPlaying) {
    AudioSource& source = MakeSource(oneSecond, true);
    source.Play();
    // 3 s of frames, three times the clip's length, so a sound that did not loop would have ended.
    for (int i = 0; i < 10; ++i) world.Frame(0.3);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioFixture, MuteRestoresThePlayersLevel) {
    // Set on the device and not through the system, so the -6 dB restored below can only come from
    // what the device held before the mute.
    device->SetMasterVolumeDb(-6.0f);
    system->SetMuted(true);
    EXPECT_FLOAT_EQ(device->MasterVolumeDb(), audio::kMutedDb);
    system->SetMuted(true);  // twice must not remember the muted level as the player's
    system->SetMuted(false);
    EXPECT_FLOAT_EQ(device->MasterVolumeDb(), -6.0f);
}

TEST(MixerMath, DecibelsToGain) {
    EXPECT_FLOAT_EQ(audio::DbToGain(0.0f), 1.0f);
    // The plain formula, 10^(dB/20), gives 0.0001 here, which EXPECT_FLOAT_EQ does not accept as
    // 0. The floor has to become zero explicitly.
    EXPECT_FLOAT_EQ(audio::DbToGain(-80.0f), 0.0f);   // the mixer's mute is true silence
    EXPECT_FLOAT_EQ(audio::DbToGain(-200.0f), 0.0f);  // below the floor clamps to it
    EXPECT_NEAR(audio::DbToGain(-6.0f), 0.501f, 1e-3f);
    // NaN would otherwise spread through the arithmetic, so it gets an answer of its own: unity
    // gain.
    EXPECT_FLOAT_EQ(audio::DbToGain(NAN), 1.0f);
    EXPECT_FLOAT_EQ(audio::ClampPitch(-1.0f), 0.0f);
}

TEST_F(AudioFixture, PauseResumesWhereItStoodAndPlayRestarts) {
    AudioSource& source = MakeSource(oneSecond);
    // Frames stay under the clock's 1/3 s cap on a single frame.
    source.Play();
    world.Frame(0.3);
    world.Frame(0.3);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    world.Frame(0.3);
    source.UnPause();
    // 0.6 s before the pause plus 0.3 s now is 0.9 s, still inside the clip. Had the paused frame
    // counted, the total would be 1.2 s and the next check would fail.
    world.Frame(0.3);
    EXPECT_TRUE(source.isPlaying());
    world.Frame(0.2);  // 0.6 + 0.3 + 0.2 > 1 s of clip
    EXPECT_FALSE(source.isPlaying());

    source.Play();
    world.Frame(0.3);
    world.Frame(0.3);
    // Without a restart the four frames would add up to 1.2 s and the clip would be over; counted
    // from here only 0.6 s has played.
    source.Play();  // starts over
    world.Frame(0.3);
    world.Frame(0.3);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioFixture, DisablingTheSourceStopsIt) {
    AudioSource& source = MakeSource(oneSecond, true);
    source.Play();
    // The clip loops and no frame follows, so the stop has to come from SetEnabled itself.
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioFixture, SpatialSourceFollowsItsObjectAndListenerFollowsCamera) {
    AudioSource& source = MakeSource(oneSecond, true);
    source.SetSpatial(true);
    source.Play();
    auto& camera = world.CreateObject("camera");
    camera.AddComponent<AudioListener>();
    // Both objects move after Play, so the positions read below must have been carried over later
    // than the start of the voice.
    source.transform().SetPosition({3.0f, 0.0f, 4.0f});
    camera.transform().SetPosition({0.0f, 2.0f, 0.0f});
    world.Frame(0.1);
    // Voice 1 is the first one started on a fresh device; another Play earlier in this test would
    // shift the number.
    const auto* voice = device->FindVoice(1);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->spatial);
    EXPECT_EQ(voice->position, glm::vec3(3.0f, 0.0f, 4.0f));
    EXPECT_EQ(device->listener().position, glm::vec3(0.0f, 2.0f, 0.0f));
}

TEST(AudioSourceWithoutDevice, KeepsSettingsAndPlaysOnceADeviceAppears) {
    ScopedInstance<AudioDevice> none(nullptr);
    World world;
    auto& source = world.CreateObject("speaker").AddComponent<AudioSource>();
    source.SetVolume(0.5f);
    source.SetLoop(true);
    source.Play();  // nothing to play on: no crash, not playing
    EXPECT_FALSE(source.isPlaying());

    SilentAudioDevice device;
    ScopedInstance<AudioDevice> real(&device);
    std::vector<std::int16_t> samples(100, 0);
    // Volume and loop are not set again: the voice must get them from what the source kept while
    // there was no device.
    source.SetClip(device.CreateClip(samples.data(), samples.size(), 1, 100));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    const auto* voice = device.FindVoice(1);
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->volume, 0.5f);
    EXPECT_TRUE(voice->loop);
    // The device is declared after the world and so is destroyed before it. Clearing here removes
    // the source while its device still exists.
    world.Clear();
}

}  // namespace
}  // namespace hv

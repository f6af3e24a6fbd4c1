/*
 * Drives a SoundManager over a silent audio device and checks what arrives at the music source and
 * at the device. The tests call the manager's play, fade, delay and mute methods, then move time
 * themselves through world.Frame or RunFor, so fades and delays progress only as frames are run.
 * Results are read back as source volume, playing state, fade direction, master pitch and master
 * decibels.
 */
#include <gtest/gtest.h>

#include "core/game/audio_levels.h"
#include "engine/audio/audio_device_factory.h"
#include "engine/audio/audio_source.h"
#include "engine/prefs/memory_preference_store.h"
#include "hud/sound/sound_manager.h"
#include "run_for.h"

namespace hv::hud {
namespace {

using core::SoundList;

// A sound table with one real (silent-device) source, the menu music, and every other entry empty.
class SoundTest : public ::testing::Test {
protected:
    // Declaration order matters: the device, its scope and the world are built in this order and
    // destroyed in reverse, so the world's components go while the device still exists.
    std::unique_ptr<AudioDevice> device = CreateSilentAudioDevice();
    ScopedInstance<AudioDevice> deviceScope{device.get()};
    World world;
    AudioSource* music = nullptr;
    SoundManager* sound = nullptr;

    void SetUp() override {
        GameObject& root = world.CreateObject("sound");
        // The root stays inactive until sourceList is filled, so the manager never becomes active
        // with an incomplete table.
        root.SetActive(false);
        music = &world.CreateObject("music", &root.transform()).AddComponent<AudioSource>();
        std::vector<std::int16_t> samples(22050 * 20, 1000);  // 20 s, longer than any test
        music->SetClip(device->CreateClip(samples.data(), samples.size(), 1, 22050));
        sound = &root.AddComponent<SoundManager>();
        // Sizes the list to kSoundCount null slots, which keeps the indexed write below in range
        // and leaves the other entries without a source.
        sound->sourceList.assign(core::kSoundCount, nullptr);
        sound->sourceList[std::size_t(SoundList::MenuMusic)] = music;
        root.SetActive(true);
    }
};

// The first call has no expectation of its own: getting past a null source is the check. The fade
// must also leave no direction recorded.
TEST_F(SoundTest, EmptyEntriesAreNoOps) {
    sound->PlaySound(SoundList::Explosion, 1, 1, false);
    sound->FadeInAudio(SoundList::Explosion, 1, 1, false);
    EXPECT_EQ(sound->GetWantedFadeDirection(SoundList::Explosion), Directions::None);
}

// One real second at 0.3 per second takes 1.0 down to 0.7; the 0.04 tolerance covers one 0.1 s
// frame (0.03) more or less. Three more seconds exceed the roughly 3.3 s that the whole fade
// needs.
TEST_F(SoundTest, FadeOutRunsOnRealTimeWhilePausedAndStopsWhenAsked) {
    sound->PlaySound(SoundList::MenuMusic, 1, 1, true);
    world.SetTimeScale(0.0f);
    world.Frame(0.1);
    EXPECT_FLOAT_EQ(device->MasterPitch(), 0.0f);
    sound->FadeOutAudio(SoundList::MenuMusic, true);
    test::RunFor(world, 1.0f);
    EXPECT_NEAR(music->volume(), 0.7f, 0.04f);  // 0.3 per real second
    test::RunFor(world, 3.0f);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(sound->GetWantedFadeDirection(SoundList::MenuMusic), Directions::None);
    world.SetTimeScale(1.0f);
    world.Frame(0.1);
    EXPECT_FLOAT_EQ(device->MasterPitch(), 1.0f);
}

TEST_F(SoundTest, FadeOutOfASilentSoundDoesNothing) {
    sound->FadeOutAudio(SoundList::MenuMusic, true);
    EXPECT_EQ(sound->GetWantedFadeDirection(SoundList::MenuMusic), Directions::None);
}

TEST_F(SoundTest, FadeInOfAPlayingSoundRaisesItWithoutRestarting) {
    sound->PlaySound(SoundList::MenuMusic, 1, 0.5f, true);
    test::RunFor(world, 1.0f);
    sound->FadeInAudio(SoundList::MenuMusic, 1, 1, true);
    test::RunFor(world, 2.0f);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    EXPECT_TRUE(music->isPlaying());
}

// No frame runs between the two requests, so the fade-in has to win over a pending fade-out,
// including its request to stop the source at the end.
TEST_F(SoundTest, FadeOutThenFadeInEndsAtFullVolumeAndKeepsPlaying) {
    sound->PlaySound(SoundList::MenuMusic, 1, 1, true);
    sound->FadeOutAudio(SoundList::MenuMusic, true);
    sound->FadeInAudio(SoundList::MenuMusic, 1, 1, true);
    test::RunFor(world, 4.0f);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(sound->GetWantedFadeDirection(SoundList::MenuMusic), Directions::None);
}

TEST_F(SoundTest, DelayedPlayWaitsForGameTimeAndStopCancelsIt) {
    world.SetTimeScale(0.0f);
    sound->PlaySoundDelayed(SoundList::MenuMusic, 1, 1, false, 0.5f);
    test::RunFor(world, 2.0f);
    EXPECT_FALSE(music->isPlaying());  // the paused clock holds the delay
    world.SetTimeScale(1.0f);
    // 0.7 s of running clock passes the 0.5 s delay with two frames to spare.
    test::RunFor(world, 0.7f);
    EXPECT_TRUE(music->isPlaying());

    sound->StopSound(SoundList::MenuMusic);
    sound->PlaySoundDelayed(SoundList::MenuMusic, 1, 1, false, 0.5f);
    // Stopped before the delay is up. The 1 s that follows is twice the delay, so a request that
    // survived would have started the music.
    sound->StopSound(SoundList::MenuMusic);
    test::RunFor(world, 1.0f);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundTest, MuteAndTheSoundSettingDriveMasterVolume) {
    sound->TempMuteSound();
    EXPECT_FLOAT_EQ(device->MasterVolumeDb(), -80.0f);
    sound->TempUnmuteSound();
    EXPECT_FLOAT_EQ(device->MasterVolumeDb(), 0.0f);
}

TEST_F(SoundTest, ThePlayersLevelsScaleTheMusicAndAreWhatUnmutingRestores) {
    MemoryPreferenceStore prefs;
    ScopedInstance<PreferenceStore> prefsScope(&prefs);
    core::SetPlayerSoundVolume(0.5f);
    sound->TempMuteSound();
    sound->TempUnmuteSound();
    // A linear level of 0.5 is 20 * log10(0.5) = -6.0206 dB, so unmuting must return to the
    // player's level and not to 0 dB.
    EXPECT_NEAR(device->MasterVolumeDb(), -6.0206f, 1e-3f);

    core::SetPlayerMusicVolume(0.4f);
    sound->PlaySound(SoundList::MenuMusic, 1, 1, true);
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
    sound->SetMusicVolume(0.5f);  // a change while it plays is heard at once
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    // A fade runs on the asked-for volume, so it still ends, at the player's level.
    sound->FadeOutAudio(SoundList::MenuMusic, false);
    sound->FadeInAudio(SoundList::MenuMusic, 1, 1, true);
    test::RunFor(world, 4.0f);
    // The asked-for 1 times the player's 0.5 gives the 0.5 heard. A fade that compared the heard
    // volume with its target of 1 would never finish, and the direction would not return to None.
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    EXPECT_EQ(sound->GetWantedFadeDirection(SoundList::MenuMusic), Directions::None);
}

}  // namespace
}  // namespace hv::hud

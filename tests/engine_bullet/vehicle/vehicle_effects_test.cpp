/*
 * Checks what the truck's motion and knocks cause: dented panels, skid marks and sounds. Most
 * tests drive the rig in a PhysicsScene and read the component afterwards; a few call the
 * component directly to reach exact thresholds and bad values. The sound tests install a FakeAudio
 * as the current AudioDevice, so what the truck plays can be read back from the fake's voices. The
 * device must be in place before the scene is built and must outlive it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "engine/vehicle/tyre_effects.h"
#include "engine/vehicle/vehicle_audio.h"
#include "engine/vehicle/vehicle_damage.h"
#include "engine_bullet/truck_rig.h"

namespace hv::test {
namespace {

// The panel centres sit on the two ends of the truck's 7 m box, at z = 3.5 and -3.5. The last
// number of each is the furthest it may be pushed in, 0.3 m, read back as maxOffset.
VehicleDamage& AddPanels(GameObject& truck) {
    auto& damage = truck.AddComponent<VehicleDamage>();
    damage.SetPanels({{"front", {0, 0.6f, 3.5f}, 1.5f, 0.3f}, {"rear", {0, 0.6f, -3.5f}, 1.5f, 0.3f}});
    return damage;
}

TEST(VehicleDamage, WallCrashDentsTheFrontAndRepairRestoresIt) {
    PhysicsScene s;
    s.Ground();
    auto& wall = s.world.CreateObject("Wall");
    wall.transform().SetPosition({0, 1.5f, 30});
    wall.AddComponent<BoxCollider>().SetSize({10, 3, 1});
    auto& truck = MakeTruck(s);
    auto& damage = AddPanels(truck);
    auto& vc = *truck.GetComponent<VehicleController>();
    s.RunSeconds(1.0f);
    vc.SetInput({0, 1, 0, 0});
    // The wall's near face is at z = 29.5 and the truck's nose starts at 3.5, leaving 26 m. At 40
    // kN on 8 t, 5 m/s², that takes a little over 3 s, so the crash falls well within the six.
    s.RunSeconds(6.0f);

    const auto& panels = damage.panels();
    EXPECT_GT(damage.damage(), 0.0f);
    EXPECT_LT(panels[0].offset.z, -0.01f);  // pushed back into the cab
    EXPECT_LE(glm::length(panels[0].offset), panels[0].maxOffset + 1e-5f);
    EXPECT_EQ(panels[1].offset, glm::vec3(0.0f));

    // The test vertices lie exactly on the panel centres, where the full offset applies, so the
    // results can be compared without a tolerance.
    std::vector<glm::vec3> rest = {{0, 0.6f, 3.5f}, {0, 0.6f, -3.5f}}, bent(2);
    damage.DeformVertices(rest, bent);
    EXPECT_EQ(bent[0], rest[0] + panels[0].offset);
    EXPECT_EQ(bent[1], rest[1]);

    const auto before = damage.revision();
    damage.Repair();
    // Repairing is a change of shape too, so the revision must rise for a reader that compares
    // numbers to notice it.
    EXPECT_GT(damage.revision(), before);
    EXPECT_EQ(damage.damage(), 0.0f);
    // Vertices are worked out from the rest positions each time, so the earlier bend in the output
    // does not linger.
    damage.DeformVertices(rest, bent);
    EXPECT_EQ(bent[0], rest[0]);
}

TEST(VehicleDamage, SoftBumpsAndBadInputLeaveNoMark) {
    PhysicsScene s;
    auto& truck = s.world.CreateObject("Truck");
    auto& damage = AddPanels(truck);
    // Three impacts that must be ignored: one just under the threshold, one with no direction and
    // one with a NaN impulse.
    damage.ApplyImpact({0, 0.6f, 3.5f}, {0, 0, -1}, damage.impulseThreshold() * 0.9f);
    damage.ApplyImpact({0, 0.6f, 3.5f}, {0, 0, 0}, 1.0e6f);
    damage.ApplyImpact({0, 0.6f, 3.5f}, {0, 0, -1}, NAN);
    EXPECT_EQ(damage.damage(), 0.0f);
    damage.ApplyImpact({0, 0.6f, 3.5f}, {0, 0, -1}, 1.0e9f);
    EXPECT_NEAR(glm::length(damage.panels()[0].offset), 0.3f, 1e-5f);  // capped
}

TEST(TyreEffects, HandbrakeTurnSkidsAndLeavesMarksStraightDrivingDoesNot) {
    PhysicsScene s;
    s.Ground();
    auto& truck = MakeTruck(s);
    auto& tyres = truck.AddComponent<TyreEffects>();
    auto& vc = *truck.GetComponent<VehicleController>();
    s.RunSeconds(1.0f);
    vc.SetInput({0, 1, 0, 0});
    s.RunSeconds(5.0f);
    EXPECT_FALSE(tyres.IsSkidding());
    EXPECT_EQ(tyres.totalMarks(), 0u);

    // Full lock with the handbrake on and no throttle.
    vc.SetInput({1, 0, 0, 1});
    bool skidded = false;
    for (int i = 0; i < 90; ++i) {
        s.Run(1);
        // A skid may come and go within the 1.5 s, so one skidding frame is enough to count.
        skidded = skidded || tyres.IsSkidding();
    }
    EXPECT_TRUE(skidded);
    ASSERT_GT(tyres.totalMarks(), 3u);
    const SkidMark& last = tyres.marks().back();
    // Marks lie about 2 cm above the road, whose top is at y = 0.
    EXPECT_NEAR(last.position.y, 0.02f, 0.01f);
    EXPECT_GT(last.intensity, 0.0f);
    EXPECT_TRUE(std::any_of(tyres.marks().begin(), tyres.marks().end(),
                            [](const SkidMark& m) { return m.continues; }));
    // Lowering the capacity has to trim the stored marks at once, not just limit new ones.
    tyres.SetCapacity(2);
    EXPECT_EQ(tyres.marks().size(), 2u);
}

// Remembers what each voice was told.
class FakeAudio : public AudioDevice {
public:
    struct Voice {
        AudioClipId clip = 0;
        bool playing = false;
        float pitch = 1.0f;
        float volume = 1.0f;
    };
    // Holds the voices created and not yet destroyed, so an empty map means that all were handed
    // back.
    std::map<AudioVoiceId, Voice> voices;
    // Ids start at 1 and are not reused, so a destroyed voice cannot be mistaken for a newer one.
    AudioVoiceId next = 1;

    const char* BackendName() const override { return "fake"; }
    AudioClipId CreateClip(const std::int16_t*, std::size_t, int, int) override { return 1; }
    AudioClipId LoadClip(const std::filesystem::path&) override { return 1; }
    float ClipLength(AudioClipId) const override { return 1.0f; }
    AudioVoiceId CreateVoice() override {
        voices[next] = {};
        return next++;
    }
    void DestroyVoice(AudioVoiceId v) override { voices.erase(v); }
    // Indexing adds an entry for an unknown id. A call on a voice after its destruction would
    // therefore leave it in the map and fail the check that the map is empty.
    void SetClip(AudioVoiceId v, AudioClipId c) override { voices[v].clip = c; }
    // Nothing ends by itself here: even a one-shot sound counts as playing until it is paused,
    // stopped or given up, so tests can look for it well after it began.
    void Play(AudioVoiceId v) override { voices[v].playing = true; }
    void Pause(AudioVoiceId v) override { voices[v].playing = false; }
    void Stop(AudioVoiceId v) override { voices[v].playing = false; }
    bool IsPlaying(AudioVoiceId v) const override { return voices.count(v) && voices.at(v).playing; }
    void SetLoop(AudioVoiceId, bool) override {}
    void SetVolume(AudioVoiceId v, float vol) override { voices[v].volume = vol; }
    void SetPitch(AudioVoiceId v, float p) override { voices[v].pitch = p; }
    void SetSpatial(AudioVoiceId, bool, const glm::vec3&) override {}
    void SetListener(const glm::vec3&, const glm::vec3&, const glm::vec3&) override {}
    void SetMasterVolumeDb(float) override {}
    float MasterVolumeDb() const override { return 0.0f; }
    void SetMasterPitch(float) override {}
    float MasterPitch() const override { return 1.0f; }

    // Finds the first voice, in id order, that is playing the clip, or null. The pointer follows
    // later changes to that voice and is valid until the voice is destroyed, so tests copy out a
    // pitch or volume they want to compare later.
    const Voice* Playing(AudioClipId clip) const {
        for (const auto& [id, v] : voices)
            if (v.clip == clip && v.playing) return &v;
        return nullptr;
    }
};

// The values just have to differ from each other and from 0, which stands for no clip.
constexpr AudioClipId kEngine = 10, kHorn = 11, kWail = 21, kYelp = 22;
constexpr AudioClipId kBeeper = 30, kAirBrake = 31, kKnock = 32, kCrash = 33;

VehicleSoundSet DrivingSounds() {
    VehicleSoundSet set{kEngine, 0, kHorn, {}};
    set.reverseBeeper = kBeeper;
    set.airBrake = kAirBrake;
    set.impactLight = kKnock;
    set.impactHeavy = kCrash;
    return set;
}

TEST(VehicleAudio, EngineRisesWithRevsAndSirensPlayOneAtATime) {
    FakeAudio device;
    // Declared before the scene, so it is undone after it: the truck's voices are released while
    // the device is still installed.
    ScopedInstance<AudioDevice> scoped(&device);
    PhysicsScene s;
    s.Ground();
    auto& truck = MakeTruck(s);
    auto& audio = truck.AddComponent<VehicleAudio>();
    // The siren clips are listed in the order of SirenSource; the 0 leaves Stinger unfitted.
    audio.SetSounds({kEngine, 0, kHorn, {0, kWail, kYelp}});
    s.RunSeconds(1.0f);
    ASSERT_NE(device.Playing(kEngine), nullptr);
    const float idle = device.Playing(kEngine)->pitch;

    truck.GetComponent<VehicleController>()->SetInput({0, 1, 0, 0});
    s.RunSeconds(1.5f);
    EXPECT_GT(device.Playing(kEngine)->pitch, idle);
    EXPECT_EQ(audio.enginePitch(), device.Playing(kEngine)->pitch);

    EXPECT_FALSE(audio.HasSiren(SirenSource::Stinger));
    EXPECT_TRUE(audio.HasSiren(SirenSource::Wail));
    audio.PlaySiren(SirenSource::Stinger);  // not fitted: nothing
    s.Run(1);
    EXPECT_FALSE(audio.IsSirenPlaying(SirenSource::Stinger));
    audio.PlaySiren(SirenSource::Wail);
    audio.SetHorn(true);
    s.Run(1);
    EXPECT_NE(device.Playing(kWail), nullptr);
    EXPECT_NE(device.Playing(kHorn), nullptr);
    // Starting a second siren must silence the first without a StopSirens call. The horn is
    // separate and may sound along with either.
    audio.PlaySiren(SirenSource::Yelp);
    s.Run(1);
    EXPECT_EQ(device.Playing(kWail), nullptr);
    EXPECT_NE(device.Playing(kYelp), nullptr);
    audio.StopSirens();
    audio.SetHorn(false);
    s.Run(1);
    EXPECT_EQ(device.Playing(kYelp), nullptr);
    EXPECT_EQ(device.Playing(kHorn), nullptr);

    s.world.Destroy(truck);
    s.Run(1);
    EXPECT_TRUE(device.voices.empty());  // voices handed back
}

TEST(VehicleAudio, EngineWorksLouderUnderThePedalAndTheBeeperSoundsOnlyWhileBackingUp) {
    FakeAudio device;
    ScopedInstance<AudioDevice> scoped(&device);
    PhysicsScene s;
    s.Ground();
    auto& truck = MakeTruck(s);
    auto& vc = *truck.GetComponent<VehicleController>();
    auto& audio = truck.AddComponent<VehicleAudio>();
    audio.SetSounds(DrivingSounds());
    s.RunSeconds(1.0f);
    const float idle = device.Playing(kEngine)->volume;
    EXPECT_EQ(device.Playing(kBeeper), nullptr);

    vc.SetInput({0, -1, 0, 0});
    s.RunSeconds(1.5f);
    EXPECT_LT(vc.speed(), -1.0f);
    EXPECT_TRUE(audio.reverseBeeping());
    EXPECT_NE(device.Playing(kBeeper), nullptr);
    // The volume must rise by at least 0.2 over idle, so a tiny flutter does not pass for load.
    EXPECT_GT(device.Playing(kEngine)->volume, idle + 0.2f);

    vc.SetInput({0, 1, 0, 0});
    // The truck is still rolling backwards, so the pedal brakes it first; four seconds cover both
    // the stop and the drive off.
    s.RunSeconds(4.0f);
    EXPECT_GT(vc.speed(), 1.0f);
    EXPECT_EQ(device.Playing(kBeeper), nullptr);
}

TEST(VehicleAudio, AirBrakesHissOnceEachTimeTheTruckStops) {
    FakeAudio device;
    ScopedInstance<AudioDevice> scoped(&device);
    PhysicsScene s;
    s.Ground();
    auto& truck = MakeTruck(s);
    auto& vc = *truck.GetComponent<VehicleController>();
    auto& audio = truck.AddComponent<VehicleAudio>();
    audio.SetSounds(DrivingSounds());
    s.RunSeconds(1.0f);
    EXPECT_EQ(audio.airBrakeHisses(), 0);  // settling on the wheels is no stop
    // The count runs on over both rounds, so it has to equal the number of stops so far: a hiss
    // repeated while standing, or one missed, fails the check.
    for (int stop = 1; stop <= 2; ++stop) {
        vc.SetInput({0, 1, 0, 0});
        s.RunSeconds(3.0f);
        vc.SetInput({0, 0, 1, 0});
        // Braking ends at 0.2 m/s and the handbrake takes over, since holding the brake any longer
        // would send the truck into reverse and set off other sounds.
        for (int i = 0; i < 600 && vc.speed() > 0.2f; ++i) s.Run(1);
        vc.SetInput({0, 0, 0, 1});
        s.RunSeconds(2.0f);
        EXPECT_EQ(audio.airBrakeHisses(), stop);
    }
    EXPECT_NE(device.Playing(kAirBrake), nullptr);
}

// Needs no scene or device: ImpactSoundFor works from the sounds and settings alone and returns
// the clip and its volume.
TEST(VehicleAudio, KnocksSoundByTheirImpulse) {
    VehicleAudio audio;
    audio.SetSounds(DrivingSounds());
    const ImpactSoundSettings& k = audio.impactSettings;
    struct Case {
        float impulse;
        AudioClipId clip;
    };
    // Each threshold belongs to the louder side: exactly minImpulse already knocks and exactly
    // heavyImpulse already crashes, while 1% less does not. NaN gives no clip.
    const Case cases[] = {
        {k.minImpulse * 0.99f, 0}, {k.minImpulse, kKnock}, {k.heavyImpulse * 0.99f, kKnock},
        {k.heavyImpulse, kCrash},  {1e9f, kCrash},         {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impulse);
        EXPECT_EQ(audio.ImpactSoundFor(c.impulse).first, c.clip);
    }
    EXPECT_LT(audio.ImpactSoundFor(k.minImpulse).second, audio.ImpactSoundFor(k.heavyImpulse).second);
    // However hard the knock, the volume stops at 1.
    EXPECT_EQ(audio.ImpactSoundFor(1e9f).second, 1.0f);
    // A truck with one knock clip uses it for every knock.
    VehicleSoundSet lightOnly = DrivingSounds();
    lightOnly.impactHeavy = 0;
    audio.SetSounds(lightOnly);
    EXPECT_EQ(audio.ImpactSoundFor(1e9f).first, kKnock);
}

TEST(VehicleAudio, AWallCrashPlaysTheHeavyKnock) {
    FakeAudio device;
    ScopedInstance<AudioDevice> scoped(&device);
    PhysicsScene s;
    s.Ground();
    auto& wall = s.world.CreateObject("Wall");
    // The same wall and run-up as in the damage test, so the hit comes about halfway through the
    // six seconds.
    wall.transform().SetPosition({0, 1.5f, 30});
    wall.AddComponent<BoxCollider>().SetSize({10, 3, 1});
    auto& truck = MakeTruck(s);
    auto& audio = truck.AddComponent<VehicleAudio>();
    audio.SetSounds(DrivingSounds());
    s.RunSeconds(1.0f);
    truck.GetComponent<VehicleController>()->SetInput({0, 1, 0, 0});
    s.RunSeconds(6.0f);
    EXPECT_GE(audio.impactsPlayed(), 1);
    EXPECT_NE(device.Playing(kCrash), nullptr);
}

TEST(VehicleAudio, WithoutADeviceItKeepsStateQuietly) {
    // Installs a null device for the length of the test. The siren state and engine pitch must
    // still be kept up, so code that asks for them works without sound.
    ScopedInstance<AudioDevice> none(nullptr);
    PhysicsScene s;
    s.Ground();
    auto& truck = MakeTruck(s);
    auto& audio = truck.AddComponent<VehicleAudio>();
    audio.SetSounds({kEngine, 0, 0, {0, kWail, 0}});
    audio.PlaySiren(SirenSource::Wail);
    s.RunSeconds(0.5f);
    EXPECT_TRUE(audio.IsSirenPlaying(SirenSource::Wail));
    EXPECT_GT(audio.enginePitch(), 0.0f);
}

}  // namespace
}  // namespace hv::test

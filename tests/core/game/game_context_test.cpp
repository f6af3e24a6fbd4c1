/*
 * Checks how managers enter and leave a world's registry and how GameContext looks them up. A
 * Jukebox registers itself under its own type and under the AudioSeam interface in Awake and lets
 * go in OnDestroy, so the tests steer registration by creating, activating and destroying objects.
 * The two entries are separate and can point at different objects.
 */
#include <gtest/gtest.h>

#include "core/game/game_context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace hv::core {
namespace {

struct AudioSeam : WorldInstance<AudioSeam> {
    virtual ~AudioSeam() = default;
};

// The keepFirst flag is read in Awake, so it has to be set before the object becomes active.
struct Jukebox : Component, AudioSeam, WorldInstance<Jukebox> {
    ManagerRegistration registration;
    bool keepFirst = true;
    void Awake() override {
        if (keepFirst)
            registration.KeepFirst<Jukebox, AudioSeam>(this);
        else
            registration.Replace<Jukebox, AudioSeam>(this);
    }
    void OnDestroy() override { registration.Release(); }
};

// Has an entry type but is never created here, so it serves as the missing manager.
struct Radio : Component, WorldInstance<Radio> {};

TEST(ManagerRegistration, KeepsTheFirstOrLetsTheNewestWinAndLeavesWithItsManager) {
    World world;
    const GameContext context(world);
    Jukebox& first = world.CreateObject("a").AddComponent<Jukebox>();
    Jukebox& second = world.CreateObject("b").AddComponent<Jukebox>();
    EXPECT_TRUE(first.registration.registered());
    EXPECT_FALSE(second.registration.registered());  // the first keeps both entries
    EXPECT_EQ(context.Find<AudioSeam>(), &first);

    GameObject& newest = world.CreateObject("c");
    // AddComponent on an active object runs Awake at once, with keepFirst still true. Keeping the
    // object inactive leaves time to change the flag.
    newest.SetActive(false);
    Jukebox& third = newest.AddComponent<Jukebox>();
    third.keepFirst = false;
    newest.SetActive(true);
    EXPECT_EQ(context.Find<Jukebox>(), &third);

    world.Destroy(newest);
    world.Frame(0.01);
    // Nothing falls back to an earlier holder: the first jukebox is still alive, yet both entries
    // are empty.
    EXPECT_EQ(context.Find<Jukebox>(), nullptr);  // released, not left pointing at freed memory
    EXPECT_EQ(context.Find<AudioSeam>(), nullptr);
    {
        ManagerRegistration scoped;
        scoped.Replace<AudioSeam>(static_cast<AudioSeam*>(&first));
    }  // freed without Release: its entry goes with it
    EXPECT_EQ(context.Find<AudioSeam>(), nullptr);
}

// Keeping the first everywhere leaves an interface that is already served where it is, and a manager
// that is not the first takes nothing; released, it takes back only what it took.
TEST(ManagerRegistration, KeepFirstEverywhereTakesOnlyEmptyEntries) {
    World world;
    const GameContext context(world);
    Jukebox& seamHolder = world.CreateObject("a").AddComponent<Jukebox>();
    GameObject& object = world.CreateObject("b");
    object.SetActive(false);
    // Its object stays inactive, so Awake does not run and this jukebox holds no entry of its own.
    Jukebox& second = object.AddComponent<Jukebox>();
    WorldInstance<Jukebox>::Unregister(&seamHolder);  // the interface stays with the first one
    ManagerRegistration everywhere;
    // True because it took the empty Jukebox entry, even though the interface was already served.
    EXPECT_TRUE((everywhere.KeepFirstEverywhere<Jukebox, AudioSeam>(&second)));
    EXPECT_EQ(context.Find<Jukebox>(), &second);
    EXPECT_EQ(context.Find<AudioSeam>(), &seamHolder);

    ManagerRegistration late;
    // The seam holder already has the interface but is not the first Jukebox any more, so it is
    // refused and nothing is recorded for release.
    EXPECT_FALSE((late.KeepFirstEverywhere<Jukebox, AudioSeam>(&seamHolder)));
    EXPECT_FALSE(late.registered());

    everywhere.Release();
    EXPECT_EQ(context.Find<Jukebox>(), nullptr);
    EXPECT_EQ(context.Find<AudioSeam>(), &seamHolder);
}

TEST(GameContext, AMissingRequiredManagerIsAnErrorThatNamesIt) {
    World world;
    world.CreateObject("a").AddComponent<Jukebox>();
    const GameContext context(world);
    EXPECT_EQ(context.Find<Radio>(), nullptr);
    try {
        context.Require<Radio>("the radio button");
        FAIL() << "no error for a missing manager";
    } catch (const MissingManager& e) {
        EXPECT_STREQ(
            e.what(),
            "the radio button needs the core::(anonymous namespace)::Radio, which is not in the scene");
    }
    EXPECT_NO_THROW(context.Require<Jukebox>("the menu"));
    // Only the absent type is listed; the registered Jukebox is left out.
    EXPECT_EQ((MissingManagers<Jukebox, Radio>(world)),
              std::vector<std::string>{"core::(anonymous namespace)::Radio"});
}

}  // namespace
}  // namespace hv::core

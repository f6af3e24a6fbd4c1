#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/static_instance.h"
#include "engine/core/world.h"

namespace hv {
namespace {

struct Seam : WorldInstance<Seam> {
    virtual ~Seam() = default;
};

struct Manager : Component, Seam, WorldInstance<Manager> {
    void Awake() override {
        WorldInstance<Manager>::RegisterFirst(this);
        Seam::Replace(this);
    }
    void OnDestroy() override {
        WorldInstance<Manager>::Unregister(this);
        Seam::Unregister(this);
    }
};

struct Fake : Seam {};

TEST(WorldInstance, EachWorldHasItsOwnManagersAndAFreedOneIsNeverFound) {
    auto first = std::make_unique<World>();
    Manager& inFirst = first->CreateObject("m").AddComponent<Manager>();
    EXPECT_EQ(WorldInstance<Manager>::Instance(), &inFirst);
    {
        World second;  // the newest World is the current one, and it has no manager of its own
        EXPECT_EQ(WorldInstance<Manager>::Instance(), nullptr);
        Manager& inSecond = second.CreateObject("m").AddComponent<Manager>();
        EXPECT_EQ(WorldInstance<Manager>::Instance(), &inSecond);
        // The first World's frame sees its own manager, not the newest one.
        struct Probe : Component {
            Manager* seen = nullptr;
            void Update() override { seen = WorldInstance<Manager>::Instance(); }
        };
        Probe& probe = first->CreateObject("p").AddComponent<Probe>();
        first->Frame(0.01);
        EXPECT_EQ(probe.seen, &inFirst);
        EXPECT_EQ(WorldInstance<Manager>::Instance(), &inSecond);
    }
    EXPECT_EQ(Seam::Instance(), &inFirst);
    first.reset();
    EXPECT_EQ(WorldInstance<Manager>::Instance(), nullptr);
    EXPECT_EQ(Seam::Instance(), nullptr);
}

TEST(WorldInstance, AStandInPutInPlaceBeforeAWorldIsSeenInsideItAndRestoredAfter) {
    Fake fake, inner;
    {
        ScopedInstance<Seam> swap(&fake);
        World world;
        EXPECT_EQ(Seam::Instance(), &fake);
        {
            ScopedInstance<Seam> nested(&inner);
            EXPECT_EQ(Seam::Instance(), &inner);
        }
        EXPECT_EQ(Seam::Instance(), &fake);
        // A real manager that lets the newest win takes over from the stand-in inside its World only.
        Manager& real = world.CreateObject("m").AddComponent<Manager>();
        EXPECT_EQ(Seam::Instance(), &real);
    }
    EXPECT_EQ(Seam::Instance(), nullptr);
    EXPECT_TRUE(Seam::RegisterFirst(&fake));
    EXPECT_FALSE(Seam::RegisterFirst(&inner));
    Seam::Unregister(&inner);  // not the instance: no effect
    EXPECT_EQ(Seam::Instance(), &fake);
    Seam::Unregister(&fake);
    EXPECT_FALSE(Seam::HasInstance());
}

}  // namespace
}  // namespace hv

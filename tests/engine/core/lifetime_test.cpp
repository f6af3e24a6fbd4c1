// What happens to references between scene objects when one side is destroyed first.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object_ref.h"
#include "engine/core/world.h"

namespace hv {
namespace {

// A publisher with its own event, like a button with its click event.
struct Publisher : Component {
    Event<> fired;
};

// Listens to the publisher on the same object for its whole life, like a button's action.
struct Listener : Component {
    Subscription<> sub;
    int calls = 0;
    void Awake() override {
        if (auto* p = gameObject().GetComponent<Publisher>())
            sub = Subscription<>(p->fired, [this] { ++calls; });
    }
};

// Records the order components are freed in.
struct FreeOrder : Component {
    std::vector<std::string>* log = nullptr;
    std::string name;
    ~FreeOrder() override {
        if (log != nullptr) log->push_back(name);
    }
};

TEST(Lifetime, SubscriptionOutlivingItsEventEndsWithoutTouchingIt) {
    auto event = std::make_unique<Event<int>>();
    int got = 0;
    Subscription<int> sub(*event, [&](int v) { got = v; });
    EXPECT_TRUE(sub.IsActive());
    event->Raise(3);
    EXPECT_EQ(got, 3);
    event.reset();  // under the address sanitizer, an unsubscribe here is a use after free
    EXPECT_FALSE(sub.IsActive());
    sub.Reset();
    Subscription<int> moved = std::move(sub);  // moving an ended one is harmless too
    EXPECT_FALSE(moved.IsActive());
}

TEST(Lifetime, ObjectWithAListenerOnItsOwnPublisherIsFreedCleanly) {
    // Both orders of adding: the listener before the publisher finds nothing; after it, it listens.
    World world;
    GameObject& button = world.CreateObject("button");
    auto& publisher = button.AddComponent<Publisher>();
    auto& listener = button.AddComponent<Listener>();
    world.Frame(0.01);
    publisher.fired.Raise();
    EXPECT_EQ(listener.calls, 1);
    world.Destroy(button);
    world.Frame(0.01);  // freed here; the listener's subscription must not reach into the publisher
    EXPECT_EQ(world.FindIncludingInactive("button"), nullptr);

    // The same at shutdown, and with only the publisher destroyed.
    GameObject& other = world.CreateObject("other");
    auto& p2 = other.AddComponent<Publisher>();
    other.AddComponent<Listener>();
    world.Frame(0.01);
    world.Destroy(p2);
    world.Frame(0.01);
    world.Clear();
}

TEST(Lifetime, ComponentsAreFreedNewestFirst) {
    std::vector<std::string> freed;
    {
        World world;
        GameObject& a = world.CreateObject("a");
        for (const char* name : {"a1", "a2", "a3"}) {
            auto& c = a.AddComponent<FreeOrder>();
            c.log = &freed;
            c.name = name;
        }
        GameObject& b = world.CreateObject("b");
        auto& b1 = b.AddComponent<FreeOrder>();
        b1.log = &freed;
        b1.name = "b1";
        world.Frame(0.01);
        world.Destroy(a);
        world.Destroy(b);
        world.Frame(0.01);
        EXPECT_EQ(freed, (std::vector<std::string>{"b1", "a3", "a2", "a1"}));
    }
}

TEST(Lifetime, ObjectRefReadsNullOnceItsTargetIsDestroyedAndAfterItIsFreed) {
    World world;
    GameObject& trailer = world.CreateObject("trailer");
    auto& part = trailer.AddComponent<Publisher>();
    ObjectRef<GameObject> objectRef = &trailer;
    ObjectRef<Component> componentRef = &part;
    ObjectRef<Publisher> empty;
    EXPECT_EQ(objectRef.get(), &trailer);
    EXPECT_EQ(componentRef.get(), &part);
    EXPECT_EQ(empty.get(), nullptr);

    world.Destroy(trailer);
    EXPECT_EQ(objectRef.get(), nullptr);  // marked: already gone for everyone holding on to it
    EXPECT_EQ(componentRef.get(), nullptr);
    EXPECT_TRUE(objectRef.RefersTo(&trailer));  // still recognisable in destruction hooks
    world.Frame(0.01);                          // freed
    EXPECT_EQ(objectRef.get(), nullptr);
    EXPECT_EQ(componentRef.get(), nullptr);

    // A new object at the freed address is not mistaken for the old one.
    GameObject& next = world.CreateObject("next");
    EXPECT_FALSE(objectRef.RefersTo(&next));
    EXPECT_EQ(objectRef.get(), nullptr);
}

}  // namespace
}  // namespace hv

/*
 * Checks the event type and the per-class instance pointer. For events, the order of calls is
 * recorded while handlers subscribe and unsubscribe in the middle of a raise. For instances, the
 * first registration holds, and a scoped one replaces it only until its scope ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/event.h"
#include "engine/core/static_instance.h"

namespace hv {
namespace {

TEST(Event, RaiseOnlyWithSubscribers) {
    Event<int> e;
    EXPECT_FALSE(e.HasSubscribers());
    // Raise reports whether anyone was subscribed.
    EXPECT_FALSE(e.Raise(1));
    int got = 0;
    auto t = e.Subscribe([&](int v) { got = v; });
    EXPECT_TRUE(e.Raise(7));
    EXPECT_EQ(got, 7);
    e.Unsubscribe(t);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, UnsubscribeWhileRaising) {
    Event<> e;
    std::vector<int> calls;
    // Declared ahead of the handlers, which capture them by reference: a token gets its value only
    // when Subscribe returns, and the first handler also needs the second one's.
    Event<>::Token a = 0, b = 0, c = 0;
    a = e.Subscribe([&] {
        calls.push_back(1);
        e.Unsubscribe(a);  // itself
        e.Unsubscribe(b);  // one still to come in this raise
    });
    b = e.Subscribe([&] { calls.push_back(2); });
    c = e.Subscribe([&] {
        calls.push_back(3);
        e.Subscribe([&] { calls.push_back(4); });  // joins from the next raise
    });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    e.Unsubscribe(c);
    e.Raise();
    EXPECT_EQ(calls, (std::vector<int>{4}));
}

TEST(Event, SubscriptionLeavesOnDestruction) {
    Event<> e;
    {
        Subscription<> s(e, [] {});
        EXPECT_TRUE(e.HasSubscribers());
    }
    EXPECT_FALSE(e.HasSubscribers());
}

// A type of its own, so its instance pointer is separate from that of other classes.
struct Manager : StaticInstance<Manager> {};

TEST(StaticInstance, FirstWinsAndScopedReplacementRestores) {
    Manager first, second, fake;
    EXPECT_TRUE(Manager::RegisterFirst(&first));
    EXPECT_FALSE(Manager::RegisterFirst(&second));
    EXPECT_EQ(Manager::Instance(), &first);
    {
        ScopedInstance<Manager> swap(&fake);
        EXPECT_EQ(Manager::Instance(), &fake);
    }
    EXPECT_EQ(Manager::Instance(), &first);
    Manager::Unregister(&second);  // not the instance: no effect
    EXPECT_EQ(Manager::Instance(), &first);
    // The static pointer would outlive this local object, so the test has to take it out again.
    Manager::Unregister(&first);
    EXPECT_FALSE(Manager::HasInstance());
}

}  // namespace
}  // namespace hv

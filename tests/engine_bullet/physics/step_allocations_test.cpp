// A physics step of a busy scene allocates nothing once warm: contacts are gathered into reused pair
// slots and handed out through reused buffers. Counted by replacing the global allocator of this test
// binary (only while a test switches counting on).
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine_bullet/physics_scene.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

namespace {
// Out of line: inlined, the compiler would see free() under a new-expression and call it a mismatch.
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}
}  // namespace

// The nothrow forms too: the library's temporary buffers (a stable sort) take memory through them and
// give it back through the plain delete above, so all of them must come from the same malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}

namespace hv::test {
namespace {

// Hears every kind of report without keeping any.
class Counter : public Component {
public:
    void OnCollisionEnter(const Collision&) override { ++heard; }
    void OnCollisionStay(const Collision& c) override { heard += static_cast<int>(c.contacts.size()); }
    void OnCollisionExit(const Collision&) override { ++heard; }
    int heard = 0;
};

TEST(PhysicsStepAllocations, AStepOfRestingAndAwakeBodiesAllocatesNothing) {
    PhysicsScene s;
    s.Ground();
    std::vector<RigidBody*> awake;
    Counter* counter = nullptr;
    for (int i = 0; i < 40; ++i) {
        auto& box =
            s.Box("Crate", {static_cast<float>(i % 10) * 3.0f, 0.5f, static_cast<float>(i / 10) * 3.0f});
        if (i % 4 == 0) {
            awake.push_back(box.GetComponent<RigidBody>());
            counter = &box.AddComponent<Counter>();
        }
    }
    // A stack that keeps touching while it is kept awake.
    auto& top = s.Box("Top", {0, 1.5f, 0});
    awake.push_back(top.GetComponent<RigidBody>());
    s.RunSeconds(3.0f);
    const float step = s.physics->settings().fixedStep;
    for (int i = 0; i < 20; ++i) {  // warm: every buffer at its size
        for (RigidBody* b : awake) b->WakeUp();
        s.physics->FixedStep(s.world, step);
    }

    const int heardBefore = counter->heard;
    allocations = 0;
    counting = true;
    for (int i = 0; i < 50; ++i) {
        for (RigidBody* b : awake) b->WakeUp();
        s.physics->FixedStep(s.world, step);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(counter->heard, heardBefore);  // the awake pairs were reported all along
}

}  // namespace
}  // namespace hv::test

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/enabled_registry.h"

namespace hv {
namespace {

std::vector<Camera*> Listed(const World& world) {
    std::vector<Camera*> out;
    for (Camera* c : EnabledRegistry<Camera>::All(world)) out.push_back(c);
    return out;
}

// Each World lists only its own enabled cameras; switching one off, or freeing another World, leaves
// the rest as they were.
TEST(EnabledRegistry, EachWorldListsItsOwnEnabledComponents) {
    World first;
    auto second = std::make_unique<World>();
    Camera& a = first.CreateObject("A").AddComponent<Camera>();
    Camera& b = first.CreateObject("B").AddComponent<Camera>();
    Camera& other = second->CreateObject("Other").AddComponent<Camera>();
    EXPECT_EQ(Listed(first), (std::vector<Camera*>{&a, &b}));
    EXPECT_EQ(Listed(*second), (std::vector<Camera*>{&other}));

    a.gameObject().SetActive(false);
    EXPECT_EQ(Listed(first), (std::vector<Camera*>{&b}));
    second.reset();
    a.gameObject().SetActive(true);
    EXPECT_EQ(Listed(first), (std::vector<Camera*>{&b, &a})) << "in the order they were enabled";
}

}  // namespace
}  // namespace hv

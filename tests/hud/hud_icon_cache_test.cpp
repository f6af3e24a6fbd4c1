// GCC 12 reads the re-emplaced optional's hash table below as maybe uninitialised (inside libstdc++,
// with optimisation); it is constructed by emplace before any use.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/static_instance.h"
#include "engine/render/headless_texture_registry.h"
#include "hud/icons/hud_icons.h"

namespace hv::hud {
namespace {

// A registry made where a freed one stood must not be handed the freed one's texture ids: the icon is
// made again from the registry that is there now.
TEST(HudIconCache, ANewRegistryAtTheSameAddressGetsItsOwnTexture) {
    std::optional<HeadlessTextureRegistry> registry(std::in_place);
    HeadlessTextureRegistry* const address = &*registry;
    const std::vector<std::uint8_t> pixel(4, 255);
    {
        ScopedInstance<TextureRegistry> use(address);
        for (int i = 0; i < 5; ++i) registry->Create(1, 1, pixel.data());  // the icon's id is not 1
        const ui::Sprite first = HudIconSprite("speed-dial");
        ASSERT_NE(first.texture, 0u);
        EXPECT_EQ(HudIconSprite("speed-dial").texture, first.texture) << "made once per registry";
    }
    registry.reset();
    registry.emplace();
    ASSERT_EQ(&*registry, address);
    ScopedInstance<TextureRegistry> use(address);
    const ui::Sprite again = HudIconSprite("speed-dial");
    ASSERT_NE(again.texture, 0u);
    EXPECT_GT(registry->SizeOf(again.texture).width, 0) << "the id names a texture of the new registry";
    EXPECT_EQ(registry->LiveCount(), 1u);
}

}  // namespace
}  // namespace hv::hud

/*
 * Checks how a graphics preset is chosen at start, what applying it changes in the render
 * settings, and which words name it on the command line. StartGraphics both returns the preset and
 * applies it, so the tests look at the result and at RenderSettings::Current(). The device and the
 * render settings are shared by the whole process, while the preference store belongs to one test.
 */
#include <gtest/gtest.h>

#include "controls/graphics_preset.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/render/graphics_device.h"
#include "engine/render/layers.h"
#include "engine/render/render_settings.h"

namespace hv::controls {
namespace {

class GraphicsPresetTest : public ::testing::Test {
protected:
    GraphicsPresetTest() {
        Layers::SetName(9, "Obstacles");
        Layers::SetName(15, "Props");
        RenderSettings::Reset();
    }
    // Puts the shared settings and device back, or a Low preset or a made-up device would leak
    // into the next test.
    ~GraphicsPresetTest() override {
        RenderSettings::Reset();
        GraphicsDevice::Current() = {};
    }
    MemoryPreferenceStore prefs_;
};

TEST_F(GraphicsPresetTest, ForcedThenStoredThenPickedForTheDevice) {
    // llvmpipe renders on the CPU, so it gets Low; the Radeon further down gets High.
    GraphicsDevice::Current() = {"llvmpipe (LLVM 15.0.6, 256 bits)", "4.5", true};
    EXPECT_EQ(StartGraphics(&prefs_, std::nullopt), GraphicsPreset::Low);
    EXPECT_FALSE(RenderSettings::Current().shadows);
    GraphicsDevice::Current() = {"AMD Radeon RX 6600 (radeonsi)", "4.6", false};
    EXPECT_EQ(StartGraphics(&prefs_, std::nullopt), GraphicsPreset::High);
    EXPECT_FALSE(prefs_.HasKey(kGraphicsPresetKey)) << "picking by the device stores nothing";

    // The player's choice wins over the device; the command line wins over both and stores nothing.
    ChooseGraphicsPreset(GraphicsPreset::Low, &prefs_);
    EXPECT_EQ(prefs_.GetInt(kGraphicsPresetKey), 0);
    EXPECT_EQ(StartGraphics(&prefs_, std::nullopt), GraphicsPreset::Low);
    EXPECT_EQ(StartGraphics(&prefs_, GraphicsPreset::High), GraphicsPreset::High);
    EXPECT_EQ(CurrentGraphicsPreset(), GraphicsPreset::High);
    // Still the stored Low (0), although High is the preset now running.
    EXPECT_EQ(prefs_.GetInt(kGraphicsPresetKey), 0);

    // A stored value the game cannot read falls back to the device's pick and stays stored.
    for (const auto& bad : {std::string("7"), std::string("text")}) {
        // One value is a number outside the presets, the other is not a number at all. The device
        // is still the Radeon, so High shows that the Low stored earlier is not what was used.
        if (bad == "7")
            prefs_.SetInt(kGraphicsPresetKey, 7);
        else
            prefs_.SetString(kGraphicsPresetKey, bad);
        EXPECT_EQ(StartGraphics(&prefs_, std::nullopt), GraphicsPreset::High) << bad;
        EXPECT_TRUE(prefs_.HasKey(kGraphicsPresetKey)) << bad;
    }
}

TEST_F(GraphicsPresetTest, LowDrawsLessAndHighRestoresTheFullPicture) {
    RenderSettings& s = RenderSettings::Current();
    s.fogEnd = 333.0f;  // the map's look is not the preset's
    ApplyGraphicsPreset(GraphicsPreset::Low, s);
    EXPECT_FALSE(s.shadows);
    EXPECT_EQ(s.msaaSamples, 0);
    EXPECT_EQ(s.maxPointLights, 0);
    EXPECT_FALSE(s.blendMipLevels);
    EXPECT_LT(s.renderScale, 1.0f);
    EXPECT_GT(s.layerDrawDistanceCaps[15], 0.0f);
    EXPECT_GT(s.layerDrawDistanceCaps[9], s.layerDrawDistanceCaps[15]) << "buildings reach further";
    EXPECT_EQ(s.layerDrawDistanceCaps[0], 0.0f);

    ApplyGraphicsPreset(GraphicsPreset::High, s);
    // Default-constructed settings are the reference for High. fogEnd is compared with 333
    // instead, because neither preset may touch it.
    const RenderSettings full;
    EXPECT_TRUE(s.shadows);
    EXPECT_EQ(s.msaaSamples, full.msaaSamples);
    EXPECT_EQ(s.maxPointLights, full.maxPointLights);
    EXPECT_TRUE(s.blendMipLevels);
    EXPECT_EQ(s.renderScale, 1.0f);
    EXPECT_EQ(s.layerDrawDistanceCaps, full.layerDrawDistanceCaps);
    EXPECT_EQ(s.fogEnd, 333.0f);
}

// Case does not matter but the whole word does: "lowest" is refused although it starts with "low",
// and so is "0", the number under which Low is stored.
TEST(GraphicsPresetWords, CommandLineWords) {
    EXPECT_EQ(ParseGraphicsPreset("low"), GraphicsPreset::Low);
    EXPECT_EQ(ParseGraphicsPreset("HIGH"), GraphicsPreset::High);
    for (const char* bad : {"", "medium", "lowest", "0"}) EXPECT_FALSE(ParseGraphicsPreset(bad)) << bad;
}

}  // namespace
}  // namespace hv::controls

#include "controls/graphics_preset.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/graphics_device.h"
#include "engine/render/layers.h"
#include "engine/render/render_settings.h"

namespace hv::controls {
namespace {

GraphicsPreset& Current() {
    static GraphicsPreset preset = GraphicsPreset::High;
    return preset;
}

// Draw distances of the low preset, metres along the view: street lights, signs and trees go first,
// buildings later; the ground, roads, hills and vehicles are drawn as far as the camera sees.
struct LayerCap {
    const char* layer;
    float distance;
};
constexpr LayerCap kLowCaps[] = {{"Props", 250.0f}, {"Obstacles", 800.0f}};

}  // namespace

std::optional<GraphicsPreset> ParseGraphicsPreset(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "low") return GraphicsPreset::Low;
    if (lower == "high") return GraphicsPreset::High;
    return std::nullopt;
}

const char* GraphicsPresetName(GraphicsPreset preset) {
    return preset == GraphicsPreset::Low ? "Low" : "High";
}

GraphicsPreset AutomaticGraphicsPreset(const GraphicsDevice& device) {
    return device.software ? GraphicsPreset::Low : GraphicsPreset::High;
}

std::optional<GraphicsPreset> LoadGraphicsPreset(const PreferenceStore& prefs) {
    if (!prefs.HasKey(kGraphicsPresetKey)) return std::nullopt;
    if (prefs.TypeOf(kGraphicsPresetKey) == PreferenceStore::Type::Int) {
        const int value = prefs.GetInt(kGraphicsPresetKey, -1);
        if (value == 0 || value == 1) return static_cast<GraphicsPreset>(value);
    }
    log::Warn("The stored graphics preset {} is not 0 (low) or 1 (high); picking one for this device",
              kGraphicsPresetKey);
    return std::nullopt;
}

void SaveGraphicsPreset(PreferenceStore& prefs, GraphicsPreset preset) {
    prefs.SetInt(kGraphicsPresetKey, static_cast<int>(preset));
    prefs.Save();
}

void ApplyGraphicsPreset(GraphicsPreset preset, RenderSettings& settings) {
    const RenderSettings full;
    const bool low = preset == GraphicsPreset::Low;
    settings.shadows = low ? false : full.shadows;
    settings.msaaSamples = low ? 0 : full.msaaSamples;
    settings.renderScale = low ? 0.75f : full.renderScale;
    // The minimap's picture is drawn at 512 pixels for a window of about 220 at 720p: a quarter of the
    // pixels still shows every road, and it was a fifth of a software-rendered frame.
    settings.renderTextureScale = low ? 0.5f : full.renderTextureScale;
    // Each point light is a loop turn for every pixel; the lamps' glow and pools still show them.
    settings.maxPointLights = low ? 0 : full.maxPointLights;
    // Reading one mip level instead of blending two halves the texel reads of every textured pixel.
    settings.blendMipLevels = low ? false : full.blendMipLevels;
    settings.layerDrawDistanceCaps = full.layerDrawDistanceCaps;
    if (!low) return;
    for (const LayerCap& cap : kLowCaps) {
        const int layer = Layers::NameToLayer(cap.layer);
        if (layer < 0 || layer >= kLayerCount) {
            log::Warn("graphics: there is no layer \"{}\" to draw nearer", cap.layer);
            continue;
        }
        settings.layerDrawDistanceCaps[static_cast<std::size_t>(layer)] = cap.distance;
    }
}

GraphicsPreset StartGraphics(const PreferenceStore* prefs, std::optional<GraphicsPreset> forced) {
    const GraphicsDevice& device = GraphicsDevice::Current();
    std::optional<GraphicsPreset> stored = prefs != nullptr ? LoadGraphicsPreset(*prefs) : std::nullopt;
    const GraphicsPreset preset = forced.value_or(stored.value_or(AutomaticGraphicsPreset(device)));
    log::Info("graphics: {} preset ({}{})", GraphicsPresetName(preset),
              forced   ? "from the command line"
              : stored ? "the player's choice"
                       : "picked for ",
              forced || stored ? "" : (device.renderer.empty() ? "no renderer" : device.renderer));
    Current() = preset;
    ApplyGraphicsPreset(preset, RenderSettings::Current());
    return preset;
}

GraphicsPreset CurrentGraphicsPreset() {
    return Current();
}

void ChooseGraphicsPreset(GraphicsPreset preset, PreferenceStore* prefs) {
    Current() = preset;
    ApplyGraphicsPreset(preset, RenderSettings::Current());
    if (prefs != nullptr) SaveGraphicsPreset(*prefs, preset);
}

}  // namespace hv::controls

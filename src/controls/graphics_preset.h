#pragma once

#include <optional>
#include <string_view>

namespace hv {
class PreferenceStore;
struct GraphicsDevice;
struct RenderSettings;
}  // namespace hv

namespace hv::controls {

// How much the renderer draws. Low is for machines that rasterise on the CPU (no graphics driver):
// no shadows, no multisampling and no point lights, the world drawn at three quarters of the screen's
// pixels, and street furniture, trees and buildings drawn to shorter distances. High is the full
// picture.
enum class GraphicsPreset { Low = 0, High = 1 };

// The player's choice, an integer (0 low, 1 high); without it the game picks by the graphics device.
inline constexpr const char* kGraphicsPresetKey = "Graphics_Preset";

// "low" or "high" (the command line's words, any case); anything else is no preset.
std::optional<GraphicsPreset> ParseGraphicsPreset(std::string_view text);
const char* GraphicsPresetName(GraphicsPreset preset);  // "Low", "High"

// Low on a software rasteriser, High otherwise.
GraphicsPreset AutomaticGraphicsPreset(const GraphicsDevice& device);

// The stored choice; none when the key is absent. A value that is not 0 or 1 is logged and read as no
// choice (and left in the store until the player picks again).
std::optional<GraphicsPreset> LoadGraphicsPreset(const PreferenceStore& prefs);
void SaveGraphicsPreset(PreferenceStore& prefs, GraphicsPreset preset);

// Writes the preset's shadows, multisampling, point lights, render scale and draw-distance caps into
// `settings`; the rest of the look (light, fog, sky) is left as it is. The layers are found by name, so
// call it once the layers are named.
void ApplyGraphicsPreset(GraphicsPreset preset, RenderSettings& settings);

// The preset in use: a forced one (the command line), else the stored choice, else the automatic one;
// applied to the current render settings and remembered for the options screen.
GraphicsPreset StartGraphics(const PreferenceStore* prefs, std::optional<GraphicsPreset> forced);
GraphicsPreset CurrentGraphicsPreset();
// The player picked a preset: applied at once and stored (when there is a store).
void ChooseGraphicsPreset(GraphicsPreset preset, PreferenceStore* prefs);

}  // namespace hv::controls

/*
 * Builds the whole minimap and wires it together: an orthographic camera renders into a texture, a
 * framed window shows that texture, and a route line and distance label go with it. The window
 * goes into the HUD's reserved panel if that is usable, otherwise into a corner of the given
 * parent or of a canvas made here. The manager comes last, since it takes pointers to the camera,
 * window, line and label, and needs its camera and marker types before its caches are refreshed.
 */
#include "hud/minimap/minimap_scene.h"

#include <algorithm>

#include "core/screens/screen_builder.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/render_texture.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_sprite.h"
#include "hud/messages/hud_state.h"
#include "hud/minimap/minimap_manager.h"
#include "hud/minimap/minimap_marker_graphic.h"

namespace hv::hud {
namespace {

using namespace hv::ui;

// Shows the minimap's own canvas while the in-game screen does.
class MinimapVisibility : public Component {
public:
    GameObject* root = nullptr;
    void Update() override {
        // Compares first so that SetActive runs only when the state changes, not on each update.
        const bool show = IsIngameScreenShowing();
        if (root != nullptr && root->activeSelf() != show) root->SetActive(show);
    }
};

LayerMask MapLayers() {
    LayerMask mask = kAllLayers;
    for (const char* hidden : {"UI", "Triggers", "ShowTruckSelectScreen", "DontShowTruckSelectScreen"}) {
        const int layer = Layers::NameToLayer(hidden);
        // A negative layer number must not reach the shift. Layer 5, for example, clears the bit
        // worth 32.
        if (layer >= 0) mask &= ~(LayerMask{1} << layer);
    }
    return mask;
}

// The screen's reserved panel, when it has a fixed size the square window can take.
const UiRect* FindSlot(Transform* screen, const std::string& name) {
    if (screen == nullptr || name.empty()) return nullptr;
    GameObject* slot = core::FindWidget(screen->gameObject(), name);
    const UiRect* rect = slot != nullptr ? slot->GetComponent<UiRect>() : nullptr;
    if (rect == nullptr) return nullptr;
    // The offsets give a size only while both anchors coincide; with spread anchors the size also
    // depends on the parent, so such a panel is turned down.
    const glm::vec2 extent = rect->placement.offsetMax - rect->placement.offsetMin;
    if (rect->placement.anchorMin != rect->placement.anchorMax || std::min(extent.x, extent.y) < 64.0f) {
        log::Error("The '{}' panel has no fixed size of at least 64; the minimap keeps its own corner", name);
        return nullptr;
    }
    return rect;
}

}  // namespace

MinimapObjects AddMinimap(World& world, const MinimapOptions& options) {
    MinimapObjects out;
    Transform* parent = options.ingameParent;
    if (parent == nullptr) {
        GameObject& canvasObject = world.CreateObject("MinimapCanvas");
        auto& canvas = canvasObject.AddComponent<UiCanvas>();
        canvas.sortOrder = 10;
        canvasObject.AddComponent<UiRect>().placement = RectPlacement::Fill();
        // The watcher sits on an object of its own, outside the canvas it switches, so hiding the
        // canvas does not deactivate the watcher that has to show it again.
        world.CreateObject("MinimapVisibility").AddComponent<MinimapVisibility>().root = &canvasObject;
        parent = &canvasObject.transform();
    }

    out.texture = std::make_shared<RenderTexture>(options.texturePixels, options.texturePixels);
    GameObject& cameraObject = world.CreateObject("Minimap Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 220.0f;
    camera.nearClip = 1.0f;
    camera.farClip = 2000.0f;
    camera.cullingMask = MapLayers();
    camera.clearFlags = Camera::ClearFlags::SolidColour;
    camera.backgroundColour = {0.16f, 0.2f, 0.17f, 1.0f};
    camera.depth = -10.0f;
    camera.targetTexture = out.texture;
    camera.renderShadows = false;
    camera.renderFog = false;
    out.camera = &camera;

    float size = options.windowSize;
    RectPlacement framePlacement =
        RectPlacement::At(options.corner, {size + 8.0f, size + 8.0f}, options.cornerOffset);
    if (const UiRect* slot = FindSlot(parent, options.slotName)) {
        const glm::vec2 extent = slot->placement.offsetMax - slot->placement.offsetMin;
        // A 300 x 200 panel gives a window of 192 and a frame of 200, centred in the panel; the
        // difference of 8 leaves a border of 4 on each side.
        size = std::min(extent.x, extent.y) - 8.0f;
        framePlacement = RectPlacement::At(Anchor::Center, {size + 8.0f, size + 8.0f});
        parent = &slot->transform();
    }
    GameObject& frame = world.CreateObject("Minimap Frame", parent);
    auto& frameRect = frame.AddComponent<UiRect>();
    frameRect.placement = framePlacement;
    auto& frameImage = frame.AddComponent<UiImage>();
    frameImage.sprite = MakeShapeSprite(Shape::RoundedRect, 64, 64, 12.0f);
    frameImage.sliced = true;
    frameImage.color = {0.06f, 0.08f, 0.1f, 0.9f};
    frameImage.raycastTarget = false;

    GameObject& window = world.CreateObject("Minimap Window", &frame.transform());
    auto& windowRect = window.AddComponent<UiRect>();
    windowRect.placement = RectPlacement::At(Anchor::Center, {size, size});
    windowRect.depth = 1;
    auto& picture = window.AddComponent<UiImage>();
    // The image takes only an id, which keeps nothing alive; the texture lives through its shared
    // pointers, one of them in the returned struct.
    picture.sprite.texture = out.texture->textureId();
    picture.raycastTarget = false;
    out.window = &window;

    GameObject& line = world.CreateObject("Minimap Route", &window.transform());
    auto& lineRect = line.AddComponent<UiRect>();
    // Filling the window makes the line's rect coincide with the marker container, so route points
    // in container units land on the same spots as markers.
    lineRect.placement = RectPlacement::Fill();
    lineRect.depth = 1;
    out.routeLine = &line.AddComponent<RouteLineGraphic>();
    out.routeLine->color = {0.25f, 0.65f, 1.0f, 0.95f};

    GameObject& distance = world.CreateObject("Minimap Distance", &frame.transform());
    auto& distanceRect = distance.AddComponent<UiRect>();
    distanceRect.placement = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 4.0f}, {0.0f, 36.0f}};
    distanceRect.depth = 3;
    auto& label = distance.AddComponent<UiLabel>();
    label.fontSize = 22.0f;
    label.align = HAlign::Center;
    label.verticalAlign = VAlign::Middle;
    out.distanceLabel = &label;

    GameObject& managerObject = world.CreateObject("MinimapManager");
    auto& manager = managerObject.AddComponent<MinimapManager>();
    // The index in this list is the marker type id, so the order must match the constants in
    // minimap_types.h. The second and third names must be ones ShapeOf knows, or the marker has no
    // outline and draws nothing.
    manager.markerTypes = {{"Player", "Player", "Player"},
                           {"Target", "Target", "Pinned"},
                           {"Yard", "Yard", "Pinned"},
                           {"Trailer", "Target", "Pinned"}};
    manager.minimapContainer = &window;
    manager.minimapCamera = &camera;
    // Lower and closer than the defaults: the maps are a few kilometres across, so roads stay a few
    // pixels wide and the truck sits in the lower third with the road ahead in view.
    manager.forcedY = 150.0f;
    manager.minimapCameraBaseOrthoSize = 220.0f;
    // For the default window of 260 this is 130 - 18 = 112, so pins stay 18 units inside the
    // window's edge.
    manager.centerToEdgeDistance = size * 0.5f - 18.0f;
    manager.markerXOffset = 10.0f;
    // With a height of 260 the map bounds are 207 high, and 26.5 + 103.5 gives 130, the window's
    // middle.
    manager.markerYOffset = 48.0f - 21.5f;  // centres the pins on the window, whose map bounds sit 48 up
    manager.routeLine = out.routeLine;
    manager.distanceLabel = out.distanceLabel;
    // Awake ran when the component was added; the camera and types only arrive now.
    manager.RefreshCaches();
    manager.SetLanes(options.lanesPerMap);
    out.manager = &manager;
    return out;
}

}  // namespace hv::hud

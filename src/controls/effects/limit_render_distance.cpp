/*
 * Reads per-camera, per-layer draw distances from a JSON content file and puts them on the cameras
 * whose object names match. Loading checks the shape of the file, while Apply checks the layer
 * names and distances, because it turns names into layer indices. Bad entries are logged and
 * skipped one by one, so the rest still take effect.
 */
#include "controls/effects/limit_render_distance.h"

#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/file_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"

namespace hv::controls {

void LimitRenderDistance::Apply() {
    selfCamera = gameObject().GetComponent<Camera>();
    if (selfCamera == nullptr) {
        log::Error("LimitRenderDistance was not attached to a camera!");
        return;
    }
    // Starts at zero for every layer, and zero leaves a layer drawn to the far plane. The finished
    // array replaces the camera's old distances whole, so a layer dropped from the list loses its
    // limit on the next Apply.
    std::array<float, kLayerCount> distances{};
    for (const LayerRenderLimitData& entry : renderLimitData) {
        const int layer = Layers::NameToLayer(entry.layerName);
        if (layer < 0 || layer >= kLayerCount) {
            log::Warn("Draw distance for layer \"{}\" on {}: no such layer; skipped", entry.layerName,
                      gameObject().name());
            continue;
        }
        if (!std::isfinite(entry.renderDistance) || entry.renderDistance < 0.0f) {
            log::Error(
                "Draw distance for layer \"{}\" on {} is not a distance; the layer keeps the far plane",
                entry.layerName, gameObject().name());
            continue;
        }
        // When a layer is listed twice, the last valid entry wins.
        distances[static_cast<std::size_t>(layer)] = entry.renderDistance;
    }
    selfCamera->layerCullDistances = distances;
}

std::map<std::string, std::vector<LayerRenderLimitData>> LoadDrawDistances(
    const std::filesystem::path& contentDir) {
    std::map<std::string, std::vector<LayerRenderLimitData>> cameras;
    const std::filesystem::path file = contentDir / "controls" / "draw_distances.json";
    const std::optional<std::string> text = ReadFileText(file);
    if (!text) {
        log::Error("Draw distances file {} cannot be read; every layer is drawn to the far plane",
                   file.string());
        return cameras;
    }
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    // The end iterator stands for "not found" when the root is not an object, so a single
    // condition below can reject unreadable text, a wrong root, a missing key and a wrong value
    // type.
    const auto list = json.is_object() ? json.find("cameras") : json.end();
    if (json.is_discarded() || !json.is_object() || list == json.end() || !list->is_object()) {
        log::Error("Draw distances file {} has no \"cameras\" object; every layer is drawn to the far plane",
                   file.string());
        return cameras;
    }
    for (const auto& [camera, entries] : list->items()) {
        if (!entries.is_array()) {
            log::Error("Draw distances file {}: cameras.{} is not a list; skipped", file.string(), camera);
            continue;
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const nlohmann::json& e = entries[i];
            const auto name = e.is_object() ? e.find("layerName") : e.end();
            if (name == e.end() || !name->is_string()) {
                log::Error("Draw distances file {}: cameras.{}[{}] has no \"layerName\"; skipped",
                           file.string(), camera, i);
                continue;
            }
            LayerRenderLimitData data;
            data.layerName = name->get<std::string>();
            // The distance is optional: without it the entry keeps the default of
            // LayerRenderLimitData. One that is present but not a number drops the whole entry.
            if (const auto d = e.find("renderDistance"); d != e.end()) {
                if (!d->is_number()) {
                    log::Error(
                        "Draw distances file {}: cameras.{}[{}].renderDistance is not a number; skipped",
                        file.string(), camera, i);
                    continue;
                }
                data.renderDistance = d->get<float>();
            }
            // The camera's key is created by its first good entry, so a camera whose entries all
            // fail is absent from the result and gets no component.
            cameras[camera].push_back(std::move(data));
        }
    }
    return cameras;
}

void AddDrawDistances(World& world, const std::filesystem::path& contentDir) {
    const auto cameras = LoadDrawDistances(contentDir);
    for (Camera* camera : world.FindObjectsOfType<Camera>(true)) {
        // Matching is by exact object name, so cameras must exist and be named before this runs,
        // and cameras sharing a name all get the same limits.
        auto it = cameras.find(camera->gameObject().name());
        if (it == cameras.end()) continue;
        auto& limit = camera->gameObject().AddComponent<LimitRenderDistance>();
        limit.renderLimitData = it->second;
        // Has to follow the assignment above, since Apply reads renderLimitData at once; later
        // edits to the list need another Apply.
        limit.Apply();
    }
}

}  // namespace hv::controls

/*
 * Builds the traffic manager's host object and fills its component from the loaded content:
 * layers, car templates, wrap sizes, lane data and sounds. The host stays inactive throughout and
 * is switched on as the last step. A missing layer name, car model or audio device doesn't stop
 * the setup.
 */
#include "traffic/traffic_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/content_sound.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "traffic/traffic_content.h"
#include "traffic/traffic_lane_manager.h"

namespace hv {

namespace {

// Gives a layer index, not a mask. Index 0 counts as found; only a negative result takes the
// fallback, so content without "Road" yields 10 and a warning.
int LayerOr(const content::PhysicsLayersDef& layers, const char* name, int fallback) {
    const int found = layers.Find(name);
    if (found >= 0) return found;
    log::Warn("Traffic: physics layer \"{}\" is not defined; using layer {}", name, fallback);
    return fallback;
}

}  // namespace

TrafficLaneManager& AddTrafficManager(World& world, const content::LoadedContent& content,
                                      std::vector<MapTrafficData> builtMaps) {
    GameObject& host = world.CreateObject("TrafficLaneManager");
    // Configured before it wakes, as the scene editor would have it.
    host.SetActive(false);
    auto& traffic = host.AddComponent<TrafficLaneManager>();
    const auto& layers = content.physicsLayers;
    const int road = LayerOr(layers, "Road", 10);
    traffic.aiLayerIndex = LayerOr(layers, "AIVehicles", 8);
    traffic.dynamicAiLayerIndex = LayerOr(layers, "DynamicAIVehicles", 17);
    traffic.roadLayer = LayerBit(road) | LayerBit(layers.Find("Terrain"));
    // Made from the index already resolved above, so a fallback layer reaches index and mask
    // alike.
    traffic.aiLayer = LayerBit(traffic.aiLayerIndex);
    traffic.dynamicAiLayer = LayerBit(traffic.dynamicAiLayerIndex);
    // The truck and its trailer sit on the default layer; the "Player" tag tells them apart.
    traffic.playerLayer = LayerBit(0);
    for (const auto& model : content.trafficCars)
        traffic.carTemplates.push_back(TemplateOf(model, content.trafficColours));
    if (traffic.carTemplates.empty())
        log::Error("Traffic: no traffic car models in the content; roads stay empty");
    // One entry per content map, in content order, with 0 for a map that doesn't wrap; skipping a
    // map would shift the later ones.
    for (const auto& map : content.maps) traffic.wrapSizes.push_back(map.wrapsAround ? map.size : 0.0f);
    if (!builtMaps.empty()) {
        // Taken whole or not at all: one built record for three maps leaves one entry here, and
        // the other two aren't filled in from content.
        traffic.trafficData = std::move(builtMaps);
    } else {
        GameObject& lanes = world.CreateObject("TrafficLanes");
        for (const auto& map : content.maps)
            traffic.trafficData.push_back(BuildMapTrafficData(world, &lanes.transform(), RoadLayoutsOf(map)));
    }
    // Without an audio device the three sounds keep their defaults, while the hit source below is
    // still created.
    if (AudioDevice* device = AudioDevice::Instance()) {
        traffic.hitSound = LoadContentSound(*device, "impact_heavy");
        traffic.smallHitSound = LoadContentSound(*device, "impact_light");
        traffic.hornSound = LoadContentSound(*device, "car_horn");
    }
    GameObject& hitSource = world.CreateObject("TrafficHitSource", &host.transform());
    auto& source = hitSource.AddComponent<AudioSource>();
    source.SetSpatial(true);
    traffic.hitSource = &source;
    host.SetActive(true);
    return traffic;
}

}  // namespace hv

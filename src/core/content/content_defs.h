#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "roads/lane_curve.h"
#include "roads/lane_records.h"

namespace hv::content {

// Definitions as read from content/. Units: metres, seconds, kilograms, newtons; yaw in degrees,
// positive turning right (from +z towards +x). Colours are linear 0..1 RGBA.

struct Pose {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
};

struct CameraPointDef {
    std::string name;
    glm::vec3 position{0.0f};
    glm::vec3 lookAt{0.0f, 0.0f, 1.0f};
    std::string lighting = "day";
};

struct FogDef {
    glm::vec4 colour{0.8f, 0.85f, 0.9f, 1.0f};
    float start = 500.0f;
    float end = 2500.0f;
};

struct LightingDef {
    glm::vec3 sunDirection{-0.3f, -0.8f, 0.4f};
    glm::vec4 sunColour{1.0f};
    float sunIntensity = 1.0f;
    glm::vec4 ambientColour{0.5f, 0.55f, 0.6f, 1.0f};
    glm::vec4 skyColour{0.5f, 0.7f, 0.9f, 1.0f};
    FogDef fog;
};

enum class LanePaint { None, Centre, Median, Lane, Edge };

struct LaneDef {
    LaneCurve curve;  // length is measured and directions filled on load
    std::vector<JointLaneData> joints;
    bool waitForClearIntersection = false;
    bool dontWaitForThisLane = false;
    bool hasAuthoredDirections = false;
    LanePaint paintLeft = LanePaint::None;  // None on both sides: a junction connector, no strip of its own
    LanePaint paintRight = LanePaint::None;
    bool IsConnector() const { return paintLeft == LanePaint::None && paintRight == LanePaint::None; }
};

struct RoadDef {
    std::string kind;  // highway, avenue, country, street, junction, bend
    std::string name;
    int intersectionId = -1;
    std::vector<LaneDef> lanes;
};

struct JunctionPadDef {
    glm::vec3 center{0.0f};
    float radius = 10.0f;
    std::string kind;
};

struct PavedAreaDef {
    std::string name;
    glm::vec3 center{0.0f};
    glm::vec2 size{10.0f};
    float yaw = 0.0f;
    std::string kind = "concrete";
};

// A flat tint on the ground (a field, a dirt patch, a meadow); drawn only, no collider.
struct GroundPatchDef {
    std::string kind = "field";
    glm::vec2 center{0.0f};  // x, z
    glm::vec2 size{10.0f};
    float yaw = 0.0f;
    glm::vec4 colour{1.0f};
};

struct BoxVolumeDef {
    glm::vec3 center{0.0f};  // local to its owner
    glm::vec3 size{1.0f};
};

struct TrailerSpotDef {
    Pose pose;
    std::string trailer;
    int cargoLayout = 0;
};

struct YardDef {
    glm::vec3 center{0.0f};
    float proximityThreshold = 90.0f;
    glm::vec4 markerColour{0.2f, 0.8f, 0.5f, 1.0f};
    Pose goToYardPoint;
    // Just outside the way in, facing out; the route back to the yard leads here.
    std::optional<Pose> gate;
    Pose podium;
    float podiumRadius = 6.0f;
    glm::vec3 showroomCamera{0.0f, 3.0f, -8.0f};
    glm::vec3 showroomLookAt{0.0f};
    std::vector<TrailerSpotDef> trailerSpots;
    float highlightOffset = 4.0f;  // the green highlight sits this far in front of a trailer
};

struct DestinationDef {
    std::string name;
    Pose pose;
    BoxVolumeDef dropOffZone;
};

struct FuelStationDef {
    std::string name;
    Pose pose;
    std::vector<glm::vec3> pumps;
    BoxVolumeDef refuelZone;
};

struct WaterDef {
    std::string name;
    glm::vec3 center{0.0f};
    glm::vec3 size{10.0f};
};

struct BuildingDef {
    std::string kind;
    Pose pose;
    glm::vec3 size{10.0f};
    glm::vec4 colour{0.8f, 0.8f, 0.8f, 1.0f};
};

struct TreeDef {
    glm::vec2 position{0.0f};  // on the ground
    float scale = 1.0f;
    std::string kind = "pine";
};

struct StreetLightDef {
    glm::vec2 position{0.0f};
    float yaw = 0.0f;  // the arm points along this heading
};

struct SignDef {
    std::string text;
    std::string kind;
    Pose pose;
};

struct MapDef {
    std::string file;
    int id = 0;
    std::string name;
    float size = 4496.0f;
    bool wrapsAround = false;
    glm::vec4 groundColour{0.4f, 0.55f, 0.3f, 1.0f};
    float groundHeight = 0.0f;
    std::string defaultLighting = "day";
    std::map<std::string, LightingDef> lightingPresets;
    Pose spawn;
    std::vector<CameraPointDef> cameraPoints;
    std::vector<RoadDef> roads;
    std::vector<JunctionPadDef> junctionPads;
    std::vector<PavedAreaDef> pavedAreas;
    std::vector<GroundPatchDef> groundPatches;
    YardDef yard;
    std::vector<DestinationDef> destinations;
    std::vector<FuelStationDef> fuelStations;
    std::vector<WaterDef> water;
    std::vector<BuildingDef> buildings;
    std::vector<TreeDef> trees;
    std::vector<StreetLightDef> streetLights;
    std::vector<SignDef> signs;

    const CameraPointDef* FindCamera(const std::string& name) const;
    const LightingDef& Lighting(const std::string& preset) const;
};

struct TruckDef {
    std::string name;
    int priceToUnlock = 0;
    float mileageNeededToUse = 0.0f;
    float maxDriveForce = 10000.0f;
    float topSpeed = 25.0f;           // m/s
    float fuelTankMiles = 60.0f;      // range on a full tank
    std::vector<std::string> sirens;  // "Stinger", "Wail", "Yelp"; empty: no siren
    int speedPercent = 50, accelerationPercent = 50, handlingPercent = 50;
    float mass = 7000.0f;
    float length = 7.0f, width = 2.5f, cabHeight = 3.2f;
    glm::vec4 colour{0.8f, 0.3f, 0.2f, 1.0f};  // paint, authored as "#rrggbb" as a colour picker shows it
    std::string cab = "cabover";  // "cabover" (flat front) or "longnose" (bonnet ahead of the cab)
    bool sleeper = false;         // a bunk behind the seats: a longer cab with a raised roof
    std::string imageSprite;
    glm::vec3 camera3rdPerson{0.0f, 3.5f, -4.0f};
    glm::vec3 camera1stPerson{-0.45f, 2.3f, 2.0f};
    float hitchForward = -2.0f;
    float hitchUpward = 1.25f;
    glm::vec3 jointAnchor{0.0f, 1.25f, -2.0f};
    float connectedMassScale = 1.0f;
};

struct CargoItemDef {
    std::string name;
    std::string shape = "box";  // box or cylinder (size x = diameter, z = length)
    glm::vec3 size{1.0f};
    float mass = 100.0f;
    glm::vec4 colour{0.6f, 0.45f, 0.3f, 1.0f};
    bool smashable = false;
};

struct CargoSlotDef {
    glm::vec3 position{0.0f};  // local to the trailer
    glm::vec3 scale{1.0f};
    std::vector<std::string> items;
};
using CargoLayoutDef = std::vector<CargoSlotDef>;

struct TrailerDef {
    std::string name;
    float length = 12.0f, width = 2.5f, deckHeight = 1.3f;
    float mass = 3500.0f;
    glm::vec4 colour{0.35f, 0.35f, 0.38f, 1.0f};
    glm::vec3 kingpin{0.0f, 1.25f, 5.4f};
    // Posts along both sides that keep round loads (logs, pipes) from rolling off in a turn; their
    // height above the deck, m (0: a flat deck).
    float stakeHeight = 0.0f;
    std::vector<CargoLayoutDef> cargoLayouts;
    std::vector<CargoLayoutDef> specialLayouts;
};

struct TrafficCarModelDef {
    std::string name;
    float length = 4.5f, width = 1.8f, height = 1.5f;
    float cabinStart = 0.25f, cabinEnd = 0.75f;  // share of the length covered by the cabin
    float wheelRadius = 0.32f;
    float mass = 1400.0f;
    float maxSpeed = 18.0f;
    int weight = 1;  // how often it is picked
};

struct MissionDef {
    std::string title;
    std::string type = "Easy";
    std::string description;
    int coinReward = 1000;
    int minReward = 100;
    int earnedThreshold = 0;
    float weightMultiplier = 1.0f;
    std::vector<std::string> trailers;
    std::string specificTrailer;
    int specialLayout = 0;
    int timerSeconds = 0;  // 0: no deadline
    std::vector<std::string> targets;
};

struct PhysicsLayersDef {
    std::map<int, std::string> layers;
    std::vector<std::array<std::string, 2>> ignoredCollisions;
    std::vector<int> impactDamageLayers;
    int Find(const std::string& name) const;
};

struct LoadedContent {
    std::vector<MapDef> maps;  // index = map id
    PhysicsLayersDef physicsLayers;
    std::vector<TruckDef> trucks;
    std::vector<CargoItemDef> cargoItems;
    std::vector<TrailerDef> trailers;
    std::vector<TrafficCarModelDef> trafficCars;
    std::vector<glm::vec4> trafficColours;
    std::string defaultDeliveryMission;
    std::vector<MissionDef> missions;

    const TrailerDef* FindTrailer(const std::string& name) const;
    const CargoItemDef* FindCargoItem(const std::string& name) const;
};

}  // namespace hv::content

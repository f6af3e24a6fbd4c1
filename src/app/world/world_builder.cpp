/*
 * Turns the content's map definitions into game objects, in two stages. The first makes an
 * inactive root with lane records, yard, destinations, fuel stations and named points, and fills
 * the handles in BuiltMap; the second adds ground, road surfaces, buildings, trees, lights and
 * signs, either at once or when the map is first activated. One assembler per map carries the
 * root, the road parent and the materials from the first stage to the second, so their order is
 * fixed. Repeated shapes are drawn by shared batches while their colliders are separate objects.
 * Lighting reaches facades and street lamps through materials that the maps share.
 */
#include "app/world/world_builder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/quaternion.hpp>

#include "app/world/map_scenery.h"
#include "app/world/roadside_prop.h"
#include "app/world/world_textures.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "roads/lane_bezier_handler.h"

namespace hv {
namespace {

using namespace content;

// In metres. Kerb and sidewalk offsets are worked out from half of this, 1.75, so they follow when
// it changes.
constexpr float kLaneWidth = 3.5f;
// Makes a strip 3.56 m wide, so two lanes whose centres are 3.5 m apart share a 0.06 m seam.
constexpr float kStripOverlap = 0.06f;  // lanes overlap a little so no ground shows between them

// Turns about +Y, taking local +Z to (sin, 0, cos): 0 degrees faces +Z and 90 degrees faces +X.
// Headings in the map definitions go through here, and lamp arms and bays rely on +Z being
// forward.
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// A name that the layer table does not know gives a negative index; the object then lands on layer
// 0 instead of stopping the build.
int LayerOf(const LoadedContent& c, const char* name) {
    const int n = c.physicsLayers.Find(name);
    return n >= 0 ? n : 0;
}

MaterialPtr Lit(const glm::vec4& colour, const char* name, std::uint32_t texture = 0, float specular = 0.1f) {
    auto m = Material::Lit(colour, name);
    m->texture = texture;
    m->specular = specular;
    return m;
}

// Flat layers on the ground draw before everything else without writing depth, in this order, so
// they never flicker against each other or the ground far from the camera; roads and lots cover them.
constexpr int kGroundQueue = -900;
// Patches are placed at exactly the ground's height, so it is this higher queue number and not
// their position that puts them on top of the grass.
constexpr int kPatchQueue = -800;

MaterialPtr GroundLayer(const glm::vec4& colour, const char* name, std::uint32_t texture, int queue) {
    auto m = Lit(colour, name, texture, 0.02f);
    // With no depth left behind, a road or lot that is level with the ground, or a little below
    // it, still covers it when it is drawn later.
    m->depthWrite = false;
    m->castShadows = false;
    m->renderQueue = queue;
    return m;
}

// Materials whose look follows the time of day; shared by every map so ApplyLighting can reach them.
struct TimeOfDayMaterials {
    // Starts with texture 0, which Materials reads as the sign that Apply has not run yet.
    MaterialPtr facade = Lit({1, 1, 1, 1}, "facade", 0, 0.08f);
    MaterialPtr bulb = Lit({1.0f, 0.92f, 0.75f, 1}, "lamp");
    // The colour's alpha starts at 0 and is what Apply raises after dark; the other settings stay
    // as they are made here. Additive and unlit, the glow brightens what is behind it and takes no
    // shading of its own.
    MaterialPtr glow = [] {
        auto m = Lit({1.0f, 0.78f, 0.45f, 0.0f}, "lamp glow");
        m->blend = Material::Blend::Additive;
        m->unlit = true;
        m->castShadows = false;
        m->receiveShadows = false;
        return m;
    }();

    // Made on the first call and the same set from then on. Maps hold pointers to these materials,
    // so a later Apply changes the look of maps that are already built.
    static TimeOfDayMaterials& Shared() {
        static TimeOfDayMaterials materials;
        return materials;
    }
    // night: 0 in daylight, 1 once the sun is down.
    void Apply(float night) {
        // The window texture switches in one step, while the emissive values below fade: at night
        // = 0.3 the day texture is still in use, just above it the lit one.
        facade->texture = night > 0.3f ? world_textures::FacadeLit() : world_textures::Facade();
        facade->emissive = glm::vec3(0.10f, 0.08f, 0.05f) * night;
        bulb->emissive = glm::mix(glm::vec3(0.8f, 0.7f, 0.5f), glm::vec3(4.0f, 3.3f, 2.2f), night);
        // The bulb keeps a faint emission by day, but the halo and the pool of light go out
        // entirely at night = 0 and reach alpha 0.3 at night = 1.
        glow->colour.w = 0.3f * night;
    }
};

// One set for each map, because the grass takes the map's colour and size. Facade, bulb and glow
// are the exception: they point at the shared time-of-day set, so changing them here would change
// other maps too.
struct Materials {
    MaterialPtr ground, asphalt, concrete, parking, sidewalk, kerb, water, facade, roof, tiles, bark, leaves,
        pine, pole, bulb, glow, marker, podium, signBoard, signPost, yardLine, field, mottle, hill, metal,
        mesh, cladding;
    // Keyed by the paint on the left and on the right, in that order, and filled by Lane when a
    // pair is first asked for.
    std::map<std::pair<int, int>, MaterialPtr> lanes;

    explicit Materials(const MapDef& map) {
        ground = GroundLayer(map.groundColour, "ground", world_textures::Grass(), kGroundQueue);
        // The scale grows with the map just as the plane in Ground does, so a large map does not
        // stretch the grass.
        ground->uvScale = glm::vec2(map.size / 16.0f);
        field = GroundLayer({1, 1, 1, 1}, "field", world_textures::FieldRows(), kPatchQueue);
        mottle = GroundLayer({1, 1, 1, 1}, "ground patch", world_textures::Mottle(), kPatchQueue);
        hill = Lit({1, 1, 1, 1}, "hill", world_textures::Grass(), 0.0f);
        hill->uvScale = glm::vec2(6.0f);
        hill->castShadows = false;
        asphalt = Lit({1, 1, 1, 1}, "asphalt", world_textures::PlainAsphalt(), 0.08f);
        concrete = Lit({1, 1, 1, 1}, "concrete", world_textures::Concrete(), 0.05f);
        parking = Lit({1, 1, 1, 1}, "parking", world_textures::ParkingAsphalt(), 0.08f);
        sidewalk = Lit({0.86f, 0.84f, 0.80f, 1}, "sidewalk", world_textures::Concrete(), 0.05f);
        sidewalk->uvScale = glm::vec2(0.5f, 1.0f);
        kerb = Lit({0.52f, 0.52f, 0.50f, 1}, "kerb");
        metal = Lit({0.55f, 0.57f, 0.58f, 1}, "metal", 0, 0.5f);
        mesh = Lit({0.45f, 0.47f, 0.48f, 0.35f}, "fence mesh");
        mesh->blend = Material::Blend::Transparent;
        // The fence is a thin see-through panel that is looked at from either side.
        mesh->doubleSided = true;
        mesh->castShadows = false;
        // Left white because houses and barns pass their roof colour with each instance.
        tiles = Lit({1, 1, 1, 1}, "roof tiles", 0, 0.05f);
        cladding = Lit({1, 1, 1, 1}, "cladding", world_textures::Cladding(), 0.2f);
        cladding->uvScale = {6.0f, 1.0f};
        auto& shared = TimeOfDayMaterials::Shared();
        facade = shared.facade;
        bulb = shared.bulb;
        glow = shared.glow;
        // Gives the facades a texture when no lighting has been applied yet. If ApplyLighting has
        // already run, the texture is set and the time of day it chose is kept.
        if (facade->texture == 0) shared.Apply(0.0f);
        water = Lit({0.16f, 0.34f, 0.48f, 0.82f}, "water", 0, 0.9f);
        water->shininess = 96.0f;
        water->blend = Material::Blend::Transparent;
        roof = Lit({0.32f, 0.30f, 0.30f, 1}, "roof");
        bark = Lit({0.36f, 0.25f, 0.16f, 1}, "bark", 0, 0.02f);
        leaves = Lit({0.22f, 0.40f, 0.15f, 1}, "leaves", 0, 0.03f);
        pine = Lit({0.13f, 0.28f, 0.16f, 1}, "pine", 0, 0.03f);
        pole = Lit({0.28f, 0.29f, 0.31f, 1}, "pole", 0, 0.4f);
        marker = Lit({0.15f, 0.95f, 0.35f, 0.35f}, "drop-off marker");
        marker->blend = Material::Blend::Transparent;
        marker->emissive = {0.05f, 0.5f, 0.15f};
        marker->castShadows = false;
        // The container batch uses this material as well, so a change to the podium's gloss or
        // colour shows on the shipping boxes too.
        podium = Lit({0.85f, 0.86f, 0.9f, 1}, "podium", 0, 0.7f);
        signBoard = Lit({0.12f, 0.38f, 0.22f, 1}, "sign");
        signPost = Lit({0.6f, 0.6f, 0.62f, 1}, "sign post");
        yardLine = Lit({0.95f, 0.85f, 0.2f, 1}, "yard paint");
    }
    // The lookup inserts an empty pointer for a new pair, which is then filled, so lanes with
    // equal paint share one material. The returned reference stays valid when further pairs are
    // added, since a std::map does not move its entries.
    const MaterialPtr& Lane(LanePaint left, LanePaint right) {
        auto& m = lanes[{static_cast<int>(left), static_cast<int>(right)}];
        if (!m) m = Lit({1, 1, 1, 1}, "lane", world_textures::LaneAsphalt(left, right), 0.08f);
        return m;
    }
};

// Builds one map: Build first, then BuildScenery, once each. The scenery needs the root and the
// road parent that Build stores. World, content and map are held by reference and must outlive the
// assembler, which in a deferred build waits until the map is first entered.
class MapAssembler {
public:
    MapAssembler(World& world, const LoadedContent& content, const MapDef& map,
                 const WorldBuildOptions& options)
        : world_(world), content_(content), map_(map), options_(options), mats_(map) {}

    BuiltMap Build() {
        BuiltMap out;
        GameObject& root = world_.CreateObject("Map " + std::to_string(map_.id) + " " + map_.name);
        // Inactive before anything is attached, so no component wakes up until the map is entered.
        root.SetActive(false);
        // Object uses this parent when it is given none, so it has to be set before the calls
        // below; otherwise their objects would not hang under the map and would not be switched on
        // and off with it.
        root_ = &root.transform();
        out.root = &root;
        Lanes(out);
        Yard(out);
        Destinations(out);
        FuelStations(out);
        Points(out);
        return out;
    }

    // What only a player on the map sees or drives on, the bulk of a map's objects.
    void BuildScenery() {
        Ground();
        Horizon();
        GroundPatches();
        // Hangs its objects under the "Roads" parent that Lanes made during Build.
        RoadSurfaces();
        Paved();
        Water();
        Buildings();
        Trees();
        StreetLights();
        Signs();
    }

private:
    // Position and yaw are local to the parent, and a null parent means the map's root. Callers
    // that have world positions create the object first and then call SetPosition on it. With no
    // layer name the object keeps the layer it was created with; the parent's is not looked up
    // here.
    GameObject& Object(const std::string& name, Transform* parent,
                       const glm::vec3& position = glm::vec3(0.0f), float yaw = 0.0f,
                       const char* layer = nullptr) {
        GameObject& o = world_.CreateObject(name, parent != nullptr ? parent : root_);
        o.transform().SetLocalPosition(position);
        o.transform().SetLocalRotation(Yaw(yaw));
        if (layer != nullptr) o.SetLayer(LayerOf(content_, layer));
        return o;
    }

    void Draw(GameObject& o, const MeshPtr& mesh, const MaterialPtr& material,
              const glm::vec4& tint = glm::vec4(1)) {
        // With meshes off nothing is drawn, but the callers go on to add colliders and triggers,
        // so a world without pictures still has the same physics. The caller makes the mesh either
        // way; RoadSurfaces needs it for the collider too.
        if (!options_.meshes) return;
        auto& r = o.AddComponent<MeshRenderer>(mesh, material);
        r.tint = tint;
    }

    // `layer` names the pictures' layer, which sets how far a camera draws them (pictures carry no
    // colliders, so physics does not see it).
    InstancedMeshBatch* Batch(const std::string& name, const MeshPtr& mesh, const MaterialPtr& material,
                              bool shadows = true, const char* layer = nullptr) {
        // The option alone decides this, so within one map either every batch exists or none does.
        // That is why callers test one of their batches and then use the others unchecked. The
        // batch belongs to its object; the pointer is borrowed.
        if (!options_.meshes) return nullptr;
        GameObject& o = Object(name, nullptr, glm::vec3(0.0f), 0.0f, layer);
        auto& b = o.AddComponent<InstancedMeshBatch>();
        b.mesh = mesh;
        b.material = material;
        b.castShadows = shadows;
        return &b;
    }

    // Copies positions and indices into a mesh of the collider's own, leaving the drawn one
    // untouched. Triangles that IsValid turns down leave the object without a collider.
    static void AddMeshCollider(GameObject& o, const Mesh& mesh) {
        auto tris = std::make_shared<TriangleMesh>();
        tris->vertices = mesh.positions;
        tris->indices = mesh.indices;
        if (MeshCollider::IsValid(*tris)) o.AddComponent<MeshCollider>().SetMesh(std::move(tris));
    }

    void Ground() {
        GameObject& g = Object("Ground", nullptr, {0, map_.groundHeight, 0}, 0, "Terrain");
        // Wider than the map so the horizon is not an edge; a wrapping map shows the far side instead.
        const float extent = map_.size * 1.6f;
        // A map 1000 m wide gets a plane of 1600 m, reaching 300 m past each edge.
        auto mesh = meshes::Plane(extent, extent, 8, 8, glm::vec2(1.0f));
        Draw(g, mesh, mats_.ground);
        // One metre thick and centred half a metre down, the box spans -1 to 0, so its top is
        // level with the drawn plane.
        auto& box = g.AddComponent<BoxCollider>();
        box.SetSize({extent, 1.0f, extent});
        box.SetCenter({0, -0.5f, 0});
    }

    // The roads' lane records and the lane markers traffic drives on; the surfaces come with the scenery.
    void Lanes(BuiltMap& out) {
        GameObject& roads = Object("Roads", nullptr, {0, 0, 0}, 0, "Road");
        roads_ = &roads.transform();
        out.traffic.roadCount = static_cast<int>(map_.roads.size());
        // Records are added in the order of the definitions, so a road's index here is its place
        // in roadData and also the roadId stored in its lanes.
        for (std::size_t ri = 0; ri < map_.roads.size(); ++ri) {
            const RoadDef& def = map_.roads[ri];
            Road road;
            road.laneCount = static_cast<int>(def.lanes.size());
            road.intersectionId = def.intersectionId;
            // Without markers the records still carry joints and waiting flags, but the road
            // object, the start and end transforms and the curve handler are not filled in.
            if (options_.laneMarkers) {
                road.roadObj =
                    &Object("Road " + std::to_string(ri) + (def.name.empty() ? "" : " " + def.name),
                            &roads.transform(), {0, 0, 0}, 0, "Road");
            }
            for (std::size_t li = 0; li < def.lanes.size(); ++li) {
                const LaneDef& lane = def.lanes[li];
                Lane rec;
                rec.roadId = static_cast<int>(ri);
                rec.jointLanes = lane.joints;
                rec.jointLaneCount = static_cast<int>(lane.joints.size());
                rec.waitForClearIntersection = lane.waitForClearIntersection;
                rec.dontWaitForThisLane = lane.dontWaitForThisLane;
                // Runs before the record is moved into the road, because it writes the transforms
                // and the handler into it. The road object exists here, as the same option created
                // it above.
                if (options_.laneMarkers) LaneMarkers(*road.roadObj, li, lane, rec);
                road.lanes.push_back(std::move(rec));
            }
            out.traffic.roadData.push_back(std::move(road));
        }
    }

    // Gathers the strips of all lanes with the same paint into one mesh, so the number of surface
    // objects depends on the paint combinations in use and not on the number of lanes.
    void RoadSurfaces() {
        std::map<std::pair<int, int>, MeshBuilder> strips;
        MeshBuilder kerbs, sidewalks;
        for (const RoadDef& def : map_.roads) {
            for (const LaneDef& lane : def.lanes) {
                // Connector lanes get no strip; the discs made from the junction pads further down
                // are the paving there.
                if (lane.IsConnector()) continue;
                const LaneCurve& c = lane.curve;
                // A straight lane needs one segment. A curved one gets one for every 6 m, held
                // between 4 and 40: 90 m gives 15, 12 m would give 2 and gets 4, and 300 m would
                // give 50 and gets 40.
                const int samples =
                    c.controlCount == 0 ? 1 : std::clamp(static_cast<int>(c.cachedLength / 6.0f), 4, 40);
                const auto along = [&c](float t) { return c.GetPosition(t); };
                if (auto strip = meshes::RoadStrip(along, samples, kLaneWidth + kStripOverlap, 12.0f))
                    strips[{static_cast<int>(lane.paintLeft), static_cast<int>(lane.paintRight)}].Append(
                        *strip);
                // Edge paint on the right marks the outer lane, so inner lanes get no kerb, and
                // road kinds other than street and avenue have neither kerb nor sidewalk.
                if (lane.paintRight == LanePaint::Edge && (def.kind == "street" || def.kind == "avenue")) {
                    Kerb(kerbs, c, samples);
                    Sidewalk(sidewalks, c, samples);
                }
            }
        }
        Transform& roads = *roads_;
        for (auto& [paint, builder] : strips) {
            if (builder.VertexCount() == 0) continue;
            GameObject& o = Object("Road surface", &roads, {0, 0, 0}, 0, "Road");
            MeshPtr mesh = builder.Build("road surface");
            // The drawn mesh is also the collider, so wheels roll on exactly what is seen.
            Draw(o, mesh,
                 mats_.Lane(static_cast<LanePaint>(paint.first), static_cast<LanePaint>(paint.second)));
            AddMeshCollider(o, *mesh);
        }
        // Kerbs and sidewalks are drawn without a collider, so they put no step in the way of a
        // truck that leaves the lane.
        if (kerbs.VertexCount() > 0) {
            GameObject& o = Object("Kerbs", &roads, {0, 0, 0}, 0, "Road");
            MeshPtr mesh = kerbs.Build("kerbs");
            Draw(o, mesh, mats_.kerb);
        }
        if (sidewalks.VertexCount() > 0) {
            GameObject& o = Object("Sidewalks", &roads, {0, 0, 0}, 0, "Road");
            Draw(o, sidewalks.Build("sidewalks"), mats_.sidewalk);
        }
        MeshBuilder pads;
        for (const auto& pad : map_.junctionPads) {
            // The disc is 0.02 m thick about its middle and is lowered by 0.005, which leaves its
            // top 0.005 m above the pad's centre, just proud of strips that end at that height.
            auto disc = meshes::Cylinder(pad.radius, 0.02f, 28, true);
            pads.Append(*disc, glm::translate(glm::mat4(1.0f), pad.center + glm::vec3(0, -0.005f, 0)));
        }
        if (pads.VertexCount() > 0) {
            GameObject& o = Object("Junctions", &roads, {0, 0, 0}, 0, "Road");
            MeshPtr mesh = pads.Build("junctions");
            Draw(o, mesh, mats_.asphalt);
            AddMeshCollider(o, *mesh);
        }
    }

    // A point beside the lane: `out` metres right of its centre line, `up` above it.
    static glm::vec3 Beside(const LaneCurve& c, float t, float out, float up) {
        const glm::vec3 p = c.GetPosition(t);
        // Sampled slightly inside the curve, because a Bezier curve whose control point sits on
        // its end has zero velocity exactly there and would give no direction.
        glm::vec3 v = c.GetVelocity(std::clamp(t, 0.001f, 0.999f));
        v.y = 0.0f;
        // The height was dropped first, so the offset stays level on a slope. A lane heading along
        // +Z gives (0, 0, 1) and so a right side of (1, 0, 0). When no usable direction is left,
        // +X stands in and nothing of zero length is normalised.
        const glm::vec3 right =
            glm::length(v) > 1e-4f ? glm::normalize(glm::vec3(v.z, 0, -v.x)) : glm::vec3(1, 0, 0);
        return p + right * out + glm::vec3(0, up, 0);
    }

    // A raised kerb strip just outside the lane's right edge.
    static void Kerb(MeshBuilder& into, const LaneCurve& c, int samples) {
        // The centre is 1.95 m out and the strip 0.4 m wide, so the kerb covers 1.75 to 2.15 m.
        // The lane surface reaches 1.78 m and runs a little way under it, which closes the seam.
        const auto at = [&c](float t) { return Beside(c, t, kLaneWidth * 0.5f + 0.2f, 0.12f); };
        if (auto strip = meshes::RoadStrip(at, samples, 0.4f, 2.0f)) into.Append(*strip);
    }

    // A pavement behind the kerb, a little lower than its top so the kerb edge still reads.
    static void Sidewalk(MeshBuilder& into, const LaneCurve& c, int samples) {
        constexpr float kWidth = 3.0f;
        // The centre is 1.75 + 0.4 + 1.5 = 3.65 m out, so the pavement covers 2.15 to 5.15 m and
        // begins where the kerb ends. At 0.10 m it is 0.02 m below the kerb's top.
        const auto at = [&c](float t) {
            return Beside(c, t, kLaneWidth * 0.5f + 0.4f + kWidth * 0.5f, 0.10f);
        };
        if (auto strip = meshes::RoadStrip(at, samples, kWidth, 3.0f)) into.Append(*strip);
    }

    // Slot 0 of the curve's points is the start and slot 3 the end, even when fewer than two
    // control points are in use; those take slots 1 and 2. The start is placed by local position,
    // which matches the world position because the parents above it are given no offset, while the
    // end and the controls are set in world space.
    void LaneMarkers(GameObject& road, std::size_t index, const LaneDef& lane, Lane& rec) {
        GameObject& start = Object("Lane " + std::to_string(index), &road.transform(), lane.curve.points[0]);
        GameObject& end = Object("End", &start.transform());
        end.transform().SetPosition(lane.curve.points[3]);
        std::vector<Transform*> controls;
        for (int k = 0; k < lane.curve.controlCount; ++k) {
            GameObject& ctl = Object("Bezier " + std::to_string(k), &start.transform());
            ctl.transform().SetPosition(lane.curve.points[static_cast<std::size_t>(k) + 1]);
            controls.push_back(&ctl.transform());
        }
        auto& handler = start.AddComponent<LaneBezierHandler>();
        handler.endPoint = &end.transform();
        handler.bezierPoints = controls;
        // Either waiting flag marks the lane as part of an intersection; the record keeps just the
        // two flags.
        handler.isIntersection = rec.waitForClearIntersection || rec.dontWaitForThisLane;
        handler.waitForClearIntersection = rec.waitForClearIntersection;
        handler.dontWaitForThisLane = rec.dontWaitForThisLane;
        // The root is inactive, so Awake has not run: fill the curve now, length and directions included.
        handler.curve() = lane.curve;
        // Borrowed pointers: they hold for as long as the marker objects do, so the lane objects
        // must not be destroyed while traffic uses the records.
        rec.startLane = &start.transform();
        rec.endLane = &end.transform();
        rec.bezier = &handler;
    }

    void Paved() {
        for (const auto& a : map_.pavedAreas) {
            // The slab is 0.06 m thick and lowered by half of that, so its top is exactly at the
            // area's given centre height.
            GameObject& o = Object(a.name.empty() ? "Paved" : a.name, nullptr,
                                   a.center + glm::vec3(0, -0.03f, 0), a.yaw, "Road");
            auto mesh = meshes::Box({a.size.x, 0.06f, a.size.y});
            const bool parking = a.kind == "parking";
            // Any kind other than "parking" and "asphalt" is paved in concrete.
            auto mat = parking ? mats_.parking : a.kind == "asphalt" ? mats_.asphalt : mats_.concrete;
            if (options_.meshes) {
                // The repeat count depends on the area's size, so each area gets its own copy;
                // changing the shared material would rescale the other lots. A 40 by 20 m parking
                // lot gets 8 by 4 repeats, and the same size in concrete 5 by 2.5.
                auto tiled = std::make_shared<Material>(*mat);
                tiled->uvScale = a.size / (parking ? 5.0f : 8.0f);
                Draw(o, mesh, tiled);
            }
            o.AddComponent<BoxCollider>().SetSize({a.size.x, 0.06f, a.size.y});
        }
    }

    void Water() {
        for (const auto& w : map_.water) {
            GameObject& o = Object(w.name.empty() ? "Water" : w.name, nullptr, w.center, 0, "Water");
            o.SetTag("Water");
            Draw(o, meshes::Box(w.size), mats_.water);
            auto& trigger = o.AddComponent<BoxCollider>();
            trigger.SetSize(w.size);
            // A trigger reports what enters but does not hold it up, so a truck sinks in instead
            // of driving on the surface.
            trigger.SetIsTrigger(true);
            // A dark lake bed under the surface so the water reads as deep.
            GameObject& bed = Object("Lake bed", &o.transform(), {0, -w.size.y * 0.5f - 0.4f, 0});
            // Drawn without a collider. For water 2 m deep the bed's centre is 1.4 m below the
            // water's centre and its top 1.3 m below, 0.3 m under the bottom of the water box.
            Draw(bed, meshes::Box({w.size.x, 0.2f, w.size.z}), Lit({0.10f, 0.14f, 0.12f, 1}, "lake bed"));
        }
    }

    // Cheap deterministic noise from a position, 0..1, for variety the content does not spell out.
    static float Jitter(float x, float z, float salt) {
        // Keeps no state, so a map looks the same each time it is built and in whatever order its
        // parts are made. The salt gives one spot different values for different uses. A tiny
        // negative v can round the result up to exactly 1, which code that turns it into a table
        // index has to allow for.
        const float v = std::sin(x * 12.9898f + z * 78.233f + salt * 37.719f) * 43758.5453f;
        return v - std::floor(v);
    }

    // Low rolling hills just past the map's edge, so the world ends in a skyline and not a rim.
    void Horizon() {
        auto* hills = Batch("Horizon hills", meshes::Sphere(1.0f, 8, 20), mats_.hill, false);
        if (hills == nullptr) return;
        const float half = map_.size * 0.5f;
        const glm::vec3 near = glm::vec3(map_.groundColour) * 0.78f;
        const glm::vec3 far = glm::mix(near, glm::vec3(0.42f, 0.50f, 0.52f), 0.45f);
        for (int row = 0; row < 2; ++row) {
            const float out = half + (row == 0 ? 320.0f : 760.0f);
            const float step = row == 0 ? 190.0f : 260.0f;
            // On a map 1000 m wide the near row runs 820 m from the centre and the far row 1260 m,
            // each along all four sides.
            for (float t = -out; t <= out; t += step)
                for (int side = 0; side < 4; ++side) {
                    // The far row is shifted along the edge by half its step, 130 m.
                    const float along = t + (row == 0 ? 0.0f : step * 0.5f);
                    const glm::vec2 p = side == 0   ? glm::vec2(along, out)
                                        : side == 1 ? glm::vec2(along, -out)
                                        : side == 2 ? glm::vec2(out, along)
                                                    : glm::vec2(-out, along);
                    const float j = Jitter(p.x, p.y, static_cast<float>(row));
                    // Near hills have radii from 168 to 273 m on a 190 m step, so neighbours merge
                    // into one ridge. The widest still ends 47 m outside the map, as their centres
                    // are 320 m past the edge; a larger radius would spill onto the playing area.
                    const float radius = (row == 0 ? 210.0f : 340.0f) * (0.8f + 0.5f * j);
                    const float height = (row == 0 ? 38.0f : 95.0f) * (0.6f + 0.8f * Jitter(p.y, p.x, 3.0f));
                    const glm::vec3 colour = (row == 0 ? near : far) * (0.9f + 0.2f * j);
                    // The centre is sunk by a quarter of the height, so a 38 m hill rises 28.5 m
                    // above the ground and shows no underside.
                    hills->Add({p.x, map_.groundHeight - height * 0.25f, p.y}, glm::quat(1, 0, 0, 0),
                               {radius, height, radius}, glm::vec4(colour, 1.0f));
                }
        }
    }

    void GroundPatches() {
        auto* fields = Batch("Fields", meshes::Plane(1.0f, 1.0f), mats_.field, false);
        auto* patches = Batch("Ground patches", meshes::Plane(1.0f, 1.0f), mats_.mottle, false);
        if (fields == nullptr) return;
        for (const auto& g : map_.groundPatches) {
            // Kinds other than "field" all use the mottled patch.
            auto* into = g.kind == "field" ? fields : patches;
            into->Add({g.center.x, map_.groundHeight, g.center.y}, Yaw(g.yaw), {g.size.x, 1.0f, g.size.y},
                      g.colour);
        }
    }

    // A gable roof over a unit footprint, ridge along X, from y 0 to 1.
    static MeshPtr GableRoof() {
        // Instances scale this unit shape: X by the ridge length, Y by the roof height and Z by
        // the span between the eaves.
        MeshBuilder b;
        const glm::vec3 a(-0.5f, 0, -0.5f), c(0.5f, 0, -0.5f), d(0.5f, 0, 0.5f), e(-0.5f, 0, 0.5f);
        const glm::vec3 r0(-0.5f, 1, 0), r1(0.5f, 1, 0);
        // The two slopes below list their corners in opposite turning directions; the normal
        // passed along tells the builder which way each face must look. Corners are not shared
        // between faces, so the edges stay sharp.
        const auto quad = [&b](glm::vec3 p, glm::vec3 q, glm::vec3 r, glm::vec3 s, glm::vec3 n) {
            n = glm::normalize(n);
            b.AddQuadFacing(b.AddVertex(p, n), b.AddVertex(q, n), b.AddVertex(r, n), b.AddVertex(s, n), n);
        };
        quad(a, c, r1, r0, {0, 1, -1});
        quad(e, d, r1, r0, {0, 1, 1});
        const auto tri = [&b](glm::vec3 p, glm::vec3 q, glm::vec3 r, glm::vec3 n) {
            b.AddTriangleFacing(b.AddVertex(p, n), b.AddVertex(q, n), b.AddVertex(r, n), n);
        };
        tri(a, e, r0, {-1, 0, 0});
        tri(c, d, r1, {1, 0, 0});
        return b.Build("gable roof");
    }

    // Borrowed pointers to the batches that DrawBuilding fills. They are all set or all null
    // together.
    struct BuildingBatches {
        InstancedMeshBatch *walls, *sheds, *roofs, *gables, *posts, *rails, *mesh, *tanks, *containers;
    };

    // Everything with a footprint comes from the building list; the kind picks its shape.
    void Buildings() {
        const char* solid = "Obstacles";
        // The entries must stay in the member order of BuildingBatches, since they are matched by
        // position. The boxes with a 0.5 offset stand on y 0 and grow upwards when scaled, so they
        // are placed by their base; cylinders and the plain boxes are centred and have to be
        // lifted by half their height.
        const BuildingBatches b{
            Batch("Buildings", meshes::Box({1, 1, 1}, {0, 0.5f, 0}), mats_.facade, true, solid),
            Batch("Sheds", meshes::Box({1, 1, 1}, {0, 0.5f, 0}), mats_.cladding, true, solid),
            Batch("Roofs", meshes::Box({1, 1, 1}, {0, 0.5f, 0}), mats_.roof, true, solid),
            Batch("Gable roofs", GableRoof(), mats_.tiles, true, solid),
            Batch("Fence posts", meshes::Cylinder(0.05f, 1.0f, 5), mats_.metal, true, "Props"),
            Batch("Fence rails", meshes::Box({1, 1, 1}), mats_.metal, true, "Props"),
            Batch("Fence mesh", meshes::Box({1, 1, 1}), mats_.mesh, false, "Props"),
            Batch("Tanks", meshes::Cylinder(0.5f, 1.0f, 20), mats_.metal, true, solid),
            Batch("Containers", meshes::Box({1, 1, 1}, {0, 0.5f, 0}), mats_.podium, true, solid)};
        GameObject& colliders = Object("Building colliders", nullptr, {0, 0, 0}, 0, "Obstacles");
        for (const auto& def : map_.buildings) {
            if (b.walls != nullptr) DrawBuilding(b, def);
            if (def.kind == "fuel-canopy") continue;  // drive under it
            const bool round = def.kind == "tank" || def.kind == "chimney";
            GameObject& box =
                Object(def.kind, &colliders.transform(), def.pose.position, def.pose.yaw, "Obstacles");
            // One box for each building, whatever its picture looks like: a fence is solid along
            // its whole length, and a container stack also where DrawBuilding leaves out a box.
            auto& c = box.AddComponent<BoxCollider>();
            // A square of side 0.7 times the diameter just fits inside the circle: for a 10 m tank
            // the box is 7 m wide and its corners are 4.95 m from the centre, so no corner sticks
            // out of the round wall.
            c.SetSize(round ? glm::vec3(def.size.x * 0.7f, def.size.y, def.size.x * 0.7f) : def.size);
            c.SetCenter({0, def.size.y * 0.5f, 0});
        }
    }

    // The pose is the middle of the footprint at ground level. Fences, tanks, chimneys and
    // container stacks are finished in their own branch and return; other kinds get walls and then
    // a pitched or flat roof, so a kind that is not named here becomes a plain block with a flat
    // roof.
    void DrawBuilding(const BuildingBatches& b, const BuildingDef& def) {
        const glm::quat rot = Yaw(def.pose.yaw);
        const glm::vec3 at = def.pose.position;
        const glm::vec3 size = def.size;
        if (def.kind == "fence") {
            // Posts every 3 m, top and bottom rails and a see-through mesh between them.
            const int n = std::max(1, static_cast<int>(size.x / 3.0f));
            // There is one more post than there are gaps, so both ends have one. A 10 m fence has
            // 3 gaps of 3.33 m and 4 posts; a 2 m fence still has 1 gap and 2 posts.
            for (int i = 0; i <= n; ++i) {
                const float x = -size.x * 0.5f + size.x * static_cast<float>(i) / static_cast<float>(n);
                b.posts->Add(at + rot * glm::vec3(x, size.y * 0.5f, 0), rot, {1, size.y, 1});
            }
            for (float y : {0.25f, size.y - 0.05f})
                b.rails->Add(at + rot * glm::vec3(0, y, 0), rot, {size.x, 0.06f, 0.06f});
            // Fills the space between the rails: on a 2 m fence it is 1.7 m high around 1.1 m,
            // from 0.25 to 1.95, the heights of the two rails.
            b.mesh->Add(at + glm::vec3(0, size.y * 0.5f + 0.1f, 0), rot, {size.x, size.y - 0.3f, 0.02f});
            return;
        }
        if (def.kind == "tank" || def.kind == "chimney") {
            b.tanks->Add(at + glm::vec3(0, size.y * 0.5f, 0), rot, {size.x, size.y, size.x}, def.colour);
            return;
        }
        if (def.kind == "containers") {
            // A stack of shipping boxes, 2.6 m high each, colours varying from box to box.
            const int layers = std::max(1, static_cast<int>(size.y / 2.6f));
            // Parts of a box are dropped, with at least one kept: a stack 6 m high and 7.5 m deep
            // gets 2 layers of 3 rows.
            const int rows = std::max(1, static_cast<int>(size.z / 2.5f));
            for (int l = 0; l < layers; ++l)
                for (int r = 0; r < rows; ++r) {
                    // The bottom layer is always full; higher up, a box is left out when its noise
                    // value is below 0.3.
                    if (l > 0 && Jitter(at.x + r, at.z + l, 5.0f) < 0.3f) continue;
                    const float j = Jitter(at.x + r * 3.1f, at.z - l * 1.7f, 7.0f);
                    const glm::vec3 tones[] = {{0.72f, 0.18f, 0.14f},
                                               {0.12f, 0.36f, 0.62f},
                                               {0.85f, 0.55f, 0.12f},
                                               {0.22f, 0.48f, 0.30f},
                                               {0.62f, 0.62f, 0.60f}};
                    // The remainder keeps the index in the table when the noise value comes out as
                    // exactly 1, which would give 5.
                    const glm::vec3 tone = tones[static_cast<int>(j * 5.0f) % 5];
                    // Boxes are 2.4 m deep on a 2.5 m pitch, which leaves a 0.1 m gap. At a depth
                    // of 7.5 m the three centres are at -2.5, 0 and 2.5.
                    const float z = -size.z * 0.5f + 1.25f + 2.5f * static_cast<float>(r);
                    b.containers->Add(at + rot * glm::vec3(0, 2.6f * static_cast<float>(l), z), rot,
                                      {size.x, 2.55f, 2.4f}, glm::vec4(tone, 1.0f));
                }
            return;
        }
        // Decides between cladding and facade walls and, further down, the roof's overhang. The
        // fuel canopy is listed for the sake of the roof, since its slab is drawn separately.
        const bool shed = def.kind == "warehouse" || def.kind == "hangar" || def.kind == "barn" ||
                          def.kind == "fuel-canopy";
        if (def.kind == "fuel-canopy") {
            // A slab 0.8 m thick with its top at the building's height, open underneath so that
            // vehicles can pass.
            b.walls->Add(at + glm::vec3(0, size.y - 0.8f, 0), rot, {size.x, 0.8f, size.z}, def.colour);
        } else {
            (shed ? b.sheds : b.walls)->Add(at, rot, size, def.colour);
        }
        if (def.kind == "house" || def.kind == "barn") {
            // Pitched roofs with the ridge along the longer side; houses in tile red, barns in dark metal.
            const bool alongX = size.x >= size.z;
            // The roof mesh has its ridge along X, so a building that is deeper than it is wide
            // turns the roof a quarter and swaps the two measures below.
            const glm::quat roofRot = alongX ? rot : rot * Yaw(90.0f);
            const float span = alongX ? size.z : size.x, length = alongX ? size.x : size.z;
            const float j = Jitter(at.x, at.z, 1.0f);
            const glm::vec4 colour = def.kind == "barn" ? glm::vec4(0.30f, 0.33f, 0.32f, 1)
                                     : j < 0.5f         ? glm::vec4(0.55f, 0.22f, 0.16f, 1)
                                                        : glm::vec4(0.30f, 0.27f, 0.27f, 1);
            // A 12 by 8 m house gets a roof 12.6 m long, 3.04 m high and 8.8 m across, so it
            // overhangs the gable ends by 0.3 m and the eaves by 0.4 m. An 8 by 12 m house gets
            // the same roof, turned.
            b.gables->Add(at + glm::vec3(0, size.y, 0), roofRot, {length + 0.6f, span * 0.38f, span + 0.8f},
                          colour);
            return;
        }
        // Shed roofs overhang the walls by 0.3 m on each side; other flat roofs are 4 percent
        // smaller than the walls and leave a rim.
        const glm::vec3 roofSize = shed ? glm::vec3(size.x + 0.6f, 0.5f, size.z + 0.6f)
                                        : glm::vec3(size.x * 0.96f, 0.4f, size.z * 0.96f);
        b.roofs->Add(at + glm::vec3(0, size.y, 0), rot, roofSize);
    }

    // Trees are pictures without colliders, so vehicles pass through them.
    void Trees() {
        auto* trunks = Batch("Tree trunks", meshes::Cylinder(0.22f, 1.0f, 6), mats_.bark, true, "Props");
        auto* crowns = Batch("Tree crowns", meshes::Sphere(1.0f, 6, 10), mats_.leaves, true, "Props");
        auto* pines = Batch("Pines", meshes::Cylinder(1.0f, 1.0f, 8), mats_.pine, true, "Props");
        if (trunks == nullptr) return;
        // Leaf tints picked per tree: fresh, deep, olive and a few turning autumn colours.
        const glm::vec4 leafTints[] = {{1.0f, 1.0f, 1.0f, 1},    {0.78f, 0.9f, 0.75f, 1},
                                       {1.15f, 1.05f, 0.62f, 1}, {0.9f, 1.1f, 0.85f, 1},
                                       {1.9f, 1.25f, 0.45f, 1},  {1.7f, 0.8f, 0.42f, 1}};
        for (const auto& t : map_.trees) {
            // Trees are given as two coordinates, so the second one becomes Z and the ground's
            // height fills in Y.
            const glm::vec3 p(t.position.x, map_.groundHeight, t.position.y);
            const float s = t.scale;
            // One noise value sets the turn, the leaf tint and the crown's height together;
            // brightness takes a second one, with the coordinates swapped, so that it varies
            // separately.
            const float j = Jitter(t.position.x, t.position.y, 2.0f);
            const float tone = 0.85f + 0.3f * Jitter(t.position.y, t.position.x, 4.0f);
            const glm::quat spin = Yaw(j * 360.0f);
            if (t.kind == "pine") {
                trunks->Add(p + glm::vec3(0, 1.2f * s, 0), spin, glm::vec3(1, 2.4f * s, 1));
                // Three shrinking tiers make a fir from plain cylinders.
                for (int k = 0; k < 3; ++k) {
                    // At scale 1 the tiers have radii of 2.6, 1.85 and 1.1 m and cover heights 1.5
                    // to 3.7, 3.3 to 5.5 and 5.1 to 7.3 m. Each overlaps the next by 0.4 m, so no
                    // gap shows.
                    const float r = (2.6f - 0.75f * k) * s, h = 2.2f * s;
                    pines->Add(p + glm::vec3(0, (2.6f + 1.8f * k) * s, 0), spin, {r, h, r},
                               {tone, tone * (0.95f + 0.1f * j), tone, 1});
                }
            } else if (t.kind == "poplar") {
                trunks->Add(p + glm::vec3(0, 1.5f * s, 0), spin, glm::vec3(1, 3.0f * s, 1));
                // At scale 1 the crown reaches from 1.5 to 12.5 m and hides the upper half of the
                // 3 m trunk.
                crowns->Add(p + glm::vec3(0, 7.0f * s, 0), spin, {1.6f * s, 5.5f * s, 1.6f * s},
                            glm::vec4(0.85f * tone, 1.05f * tone, 0.8f * tone, 1));
            } else if (t.kind == "bush") {
                // The lower part is sunk into the ground, 0.4 m at scale 1, so the bush needs no
                // trunk. The factor 4 keeps to the first tints and leaves out the autumn ones, bar
                // a noise value of exactly 1.
                crowns->Add(p + glm::vec3(0, 0.7f * s, 0), spin, {1.8f * s, 1.1f * s, 1.5f * s},
                            leafTints[static_cast<int>(j * 4.0f)] *
                                glm::vec4(tone * 0.85f, tone * 0.85f, tone * 0.85f, 1));
            } else {
                trunks->Add(p + glm::vec3(0, 1.6f * s, 0), spin, glm::vec3(1.2f, 3.2f * s, 1.2f));
                const float r = 2.6f * s;
                // The factor 5.99 keeps the index at 5, the last tint, even when the noise value
                // is exactly 1. Birches take a fixed pale tint.
                const glm::vec4 tint = t.kind == "birch" ? glm::vec4(1.2f, 1.25f, 0.8f, 1)
                                                         : leafTints[static_cast<int>(j * 5.99f)];
                crowns->Add(p + glm::vec3(0, 3.2f * s + r * 0.7f, 0), spin,
                            {r, r * (1.0f + 0.3f * j), r * 0.95f}, tint * glm::vec4(tone, tone, tone, 1));
            }
        }
    }

    // Each light has its own collider and prop component, with or without pictures, so knocking
    // one over works the same when nothing is drawn.
    void StreetLights() {
        const char* props = "Props";
        auto* poles = Batch("Street light poles", meshes::Cylinder(0.12f, 8.0f, 6), mats_.pole, true, props);
        auto* arms = Batch("Street light arms", meshes::Box({0.12f, 0.12f, 2.2f}, {0, 0, 1.1f}), mats_.pole,
                           true, props);
        auto* lamps = Batch("Street lamps", meshes::Box({0.5f, 0.18f, 0.9f}), mats_.bulb, false, props);
        // After sunset each lamp gets a halo and a pool of light on the road (faded out by day).
        auto* halos = Batch("Street lamp halos", meshes::Sphere(1.0f, 6, 10), mats_.glow, false, props);
        auto* pools = Batch("Street lamp pools", meshes::Cylinder(1.0f, 0.02f, 20), mats_.glow, false, props);
        GameObject& solid = Object("Street light colliders", nullptr, {0, 0, 0}, 0, "Props");
        for (const auto& l : map_.streetLights) {
            const glm::vec3 p(l.position.x, map_.groundHeight, l.position.y);
            const glm::quat rot = Yaw(l.yaw);
            GameObject& o = Object("Street light", &solid.transform(), p, l.yaw, "Props");
            // Covers the pole from the ground to 8 m; the arm and the lamp have no collider.
            auto& c = o.AddComponent<BoxCollider>();
            c.SetSize({0.3f, 8.0f, 0.3f});
            c.SetCenter({0, 4.0f, 0});
            auto& prop = o.AddComponent<app::RoadsideProp>();
            if (poles != nullptr) {
                // Drawn by the shared batches; the prop moves its pictures if it is knocked down.
                const auto piece = [&prop](InstancedMeshBatch* batch, bool hideWhenDown = false) {
                    // Takes the instance that was added last, so it has to be called straight
                    // after each Add. The prop keeps the index, so instances must not be removed
                    // from or reordered in these batches later. The prop's object already stands
                    // in place, which AddPiece needs to work out the offset.
                    prop.AddPiece(*batch, batch->instances.size() - 1, hideWhenDown);
                };
                poles->Add(p + glm::vec3(0, 4.0f, 0));
                piece(poles);
                arms->Add(p + glm::vec3(0, 7.9f, 0), rot);
                piece(arms);
                // The arm points along the light's own +Z and the lamp hangs 2 m out on it: with a
                // yaw of 90 degrees that is 2 m towards +X.
                const glm::vec3 head = p + glm::vec3(0, 7.8f, 0) + rot * glm::vec3(0, 0, 2.0f);
                lamps->Add(head, rot);
                piece(lamps);
                halos->Add(head + glm::vec3(0, -0.2f, 0), rot, glm::vec3(0.7f));
                piece(halos);
                // Lies 0.16 m above the ground, clear of the 0.12 m kerb beside a road at ground
                // height, so the kerb and pavement do not cut through the pool.
                pools->Add({head.x, map_.groundHeight + 0.16f, head.z}, rot, {7.5f, 1.0f, 7.5f});
                // Hidden once the pole falls; tied to the prop it would otherwise tilt up into the
                // air with it.
                piece(pools, true);
            }
        }
    }

    // Signs are drawn by objects of their own below the sign, not by batches, so they fall with it
    // and the prop needs no pieces.
    void Signs() {
        for (const auto& s : map_.signs) {
            GameObject& o = Object("Sign " + s.text, nullptr, s.pose.position, s.pose.yaw, "Props");
            const bool big = s.kind == "town" || s.kind == "yard" || s.kind == "fuel";
            const glm::vec3 board = big ? glm::vec3(3.2f, 1.2f, 0.1f) : glm::vec3(0.9f, 0.9f, 0.08f);
            GameObject& post = Object("Post", &o.transform(), {0, 1.3f, 0});
            Draw(post, meshes::Cylinder(0.06f, 2.6f, 6), mats_.signPost);
            // The post is 2.6 m high and the board stands on top of it: a big board, 1.2 m high,
            // has its centre at 3.2 m.
            GameObject& face = Object("Board", &o.transform(), {0, 2.6f + board.y * 0.5f, 0});
            const glm::vec4 colour = s.kind == "speed"  ? glm::vec4(0.95f, 0.95f, 0.95f, 1)
                                     : s.kind == "fuel" ? glm::vec4(0.85f, 0.2f, 0.15f, 1)
                                                        : glm::vec4(1.0f);
            Draw(face, meshes::Box(board), mats_.signBoard, colour);
            auto& c = o.AddComponent<BoxCollider>();
            // Just the post is solid, up to 2.6 m; the board above it has no collider.
            c.SetSize({0.2f, 2.6f, 0.2f});
            c.SetCenter({0, 1.3f, 0});
            o.AddComponent<app::RoadsideProp>().mass = big ? 60.0f : 25.0f;
        }
    }

    // Points in the yard definition are world positions although their objects hang under the
    // yard, so they are set in world space after creation. As local positions they would be
    // shifted by the yard's centre.
    void Yard(BuiltMap& out) {
        const YardDef& y = map_.yard;
        GameObject& yard = Object("Yard", nullptr, y.center);
        GameObject& center = Object("Yard Center", &yard.transform());
        center.transform().SetPosition(y.center);
        out.yardCenter = &center.transform();
        GameObject& go = Object("Go To Yard Point", &yard.transform());
        go.transform().SetPositionAndRotation(y.goToYardPoint.position, Yaw(y.goToYardPoint.yaw));
        out.goToYardPoint = &go.transform();
        // The gate is optional; a yard without one leaves yardGate as BuiltMap initialises it, so
        // users of that handle have to check it.
        if (y.gate) {
            GameObject& gate = Object("Yard Gate", &yard.transform());
            gate.transform().SetPositionAndRotation(y.gate->position, Yaw(y.gate->yaw));
            out.yardGate = &gate.transform();
        }
        GameObject& podium = Object("Podium", &yard.transform());
        // The disc is 0.4 m thick about its middle, so lifting it by 0.2 stands it on the given
        // point with its top 0.4 m up. The handle passed out is this middle and not the top.
        podium.transform().SetPositionAndRotation(y.podium.position + glm::vec3(0, 0.2f, 0),
                                                  Yaw(y.podium.yaw));
        Draw(podium, meshes::Cylinder(y.podiumRadius, 0.4f, 40), mats_.podium);
        out.podium = &podium.transform();
        GameObject& cam = Object("Showroom Camera", &yard.transform());
        cam.transform().SetPositionAndRotation(y.showroomCamera, LookAt(y.showroomCamera, y.showroomLookAt));
        out.showroomCamera = &cam.transform();
        for (std::size_t i = 0; i < y.trailerSpots.size(); ++i) {
            const auto& s = y.trailerSpots[i];
            GameObject& spot = Object("Trailer Spot " + std::to_string(i), &yard.transform());
            spot.transform().SetPositionAndRotation(s.pose.position, Yaw(s.pose.yaw));
            // Kept in the order of the definitions, so an index into trailerSpots means the same
            // spot in both.
            out.trailerSpots.push_back(&spot.transform());
            // A painted bay: lines either side and a bar across the back, where the trailer's rear stops.
            for (float side : {-1.0f, 1.0f}) {
                GameObject& line = Object("Bay line", &spot.transform(), {side * 2.7f, 0.01f, 0.5f});
                Draw(line, bayLine_, mats_.yardLine);
            }
            // The side lines run from -8.5 to 9.5 m along the bay and the bar covers -8.8 to -8.4,
            // so they join. Its width of 5.7 m is twice 2.7 plus the 0.3 m line width, flush with
            // the outer edges.
            GameObject& bar = Object("Bay end", &spot.transform(), {0, 0.01f, -8.6f});
            Draw(bar, bayEnd_, mats_.yardLine);
        }
    }

    static glm::quat LookAt(const glm::vec3& from, const glm::vec3& to) {
        glm::vec3 f = to - from;
        // Two points that practically coincide give no direction, so the camera keeps its unturned
        // pose.
        if (glm::length(f) < 1e-4f) return glm::quat(1, 0, 0, 0);
        f = glm::normalize(f);
        // Builds the axes with +Z towards the target and +X to the right, the same forward as Yaw:
        // looking along +Z gives a right side of +X and an upright camera.
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), f));
        return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(f, right), f)));
    }

    void Destinations(BuiltMap& out) {
        for (const auto& d : map_.destinations) {
            GameObject& o = Object("Destination " + d.name, nullptr, d.pose.position, d.pose.yaw);
            // The zone's centre is relative to the destination, so it moves and turns with the
            // destination's pose. The box needs no offset, because the object itself stands at the
            // zone's centre.
            GameObject& zone = Object("Drop-off Zone", &o.transform(), d.dropOffZone.center, 0, "Triggers");
            auto& box = zone.AddComponent<BoxCollider>();
            box.SetSize(d.dropOffZone.size);
            box.SetIsTrigger(true);
            // The marker the missions show at the chosen destination: a glowing box the size of the zone.
            GameObject& marker = Object("Drop-off Marker", &o.transform(), d.dropOffZone.center);
            Draw(marker, meshes::Box(d.dropOffZone.size), mats_.marker);
            GameObject& pad = Object("Drop-off Paint", &o.transform(), {0, 0.02f, 0});
            // The paint is 0.2 m wider than the zone on each side.
            Draw(pad, meshes::Box({d.dropOffZone.size.x + 0.4f, 0.02f, d.dropOffZone.size.z + 0.4f}),
                 mats_.yardLine);
            out.destinations.push_back(&o);
        }
    }

    void FuelStations(BuiltMap& out) {
        for (const auto& f : map_.fuelStations) {
            GameObject& o = Object("Fuel Station " + f.name, nullptr, f.pose.position, f.pose.yaw);
            GameObject& zone = Object("Refuel Zone", &o.transform(), f.refuelZone.center, 0, "Triggers");
            auto& box = zone.AddComponent<BoxCollider>();
            box.SetSize(f.refuelZone.size);
            box.SetIsTrigger(true);
            for (const auto& p : f.pumps) {
                GameObject& pump = Object("Pump", &o.transform(), {0, 0, 0}, 0, "Obstacles");
                // Pumps are given in world positions, unlike the refuel zone, which is relative to
                // the station. They still take the station's heading from their parent, and the
                // 0.9 m is half their height, so they stand on the given point.
                pump.transform().SetPosition(p + glm::vec3(0, 0.9f, 0));
                Draw(pump, meshes::Box({0.8f, 1.8f, 0.6f}), Lit({0.9f, 0.15f, 0.1f, 1}, "pump"));
                pump.AddComponent<BoxCollider>().SetSize({0.8f, 1.8f, 0.6f});
            }
            out.fuelStations.push_back(&o);
        }
    }

    void Points(BuiltMap& out) {
        GameObject& spawn = Object("Spawn Point", nullptr);
        spawn.transform().SetPositionAndRotation(map_.spawn.position, Yaw(map_.spawn.yaw));
        out.spawnPoint = &spawn.transform();
        for (const auto& c : map_.cameraPoints) {
            // FindCameraPoint looks for this exact "Camera " prefix, so the two must change
            // together.
            GameObject& cam = Object("Camera " + c.name, nullptr);
            cam.transform().SetPositionAndRotation(c.position, LookAt(c.position, c.lookAt));
            out.cameraPoints.push_back(&cam.transform());
        }
    }

    World& world_;
    const LoadedContent& content_;
    const MapDef& map_;
    const WorldBuildOptions options_;  // a copy: the scenery may be built long after BuildWorld returned
    Materials mats_;
    // Set by Build, and the road parent below by Lanes; both are null until then.
    Transform* root_ = nullptr;
    Transform* roads_ = nullptr;
    // This mesh and the next are shared by all trailer bays of the map.
    MeshPtr bayLine_ = meshes::Box({0.3f, 0.02f, 18.0f});
    MeshPtr bayEnd_ = meshes::Box({5.7f, 0.02f, 0.4f});
};

// Called once the scenery is done, so for a map that is built on entry the line appears when the
// player first goes there and not at launch.
void LogMapBuilt(const MapDef& map) {
    log::Info("world: map {} \"{}\" built: {} roads, {} buildings, {} trees", map.id, map.name,
              map.roads.size(), map.buildings.size(), map.trees.size());
}

}  // namespace

Transform* BuiltWorld::FindCameraPoint(int mapId, const std::string& name) const {
    // The id is the map's place in the built list, which follows the content's order, and not the
    // id written in its definition. An id out of range or a name that no point has gives null;
    // with equal names the first one wins.
    if (mapId < 0 || static_cast<std::size_t>(mapId) >= maps.size()) return nullptr;
    for (Transform* t : maps[static_cast<std::size_t>(mapId)].cameraPoints)
        if (t->gameObject().name() == "Camera " + name) return t;
    return nullptr;
}

BuiltWorld BuildWorld(World& world, const LoadedContent& content, const WorldBuildOptions& options) {
    BuiltWorld built;
    // ApplyPhysicsLayers wants a matrix to fill; its contents are not used here.
    CollisionMatrix unused;
    ApplyPhysicsLayers(content.physicsLayers, unused);
    for (const MapDef& map : content.maps) {
        // Shared and not uniquely owned, because the callback stored further down is a
        // std::function, which needs everything it captures to be copyable.
        auto assembler = std::make_shared<MapAssembler>(world, content, map, options);
        // Runs for every map before any is entered, so lanes, destinations and spawn points of all
        // maps can be looked up from the start.
        built.maps.push_back(assembler->Build());
        if (!options.sceneryWhenEntered) {
            assembler->BuildScenery();
            LogMapBuilt(map);
            continue;
        }
        // The assembler goes with the first build: a map left and entered again keeps its scenery.
        built.maps.back().root->AddComponent<app::MapScenery>([assembler, &map]() mutable {
            // The callback and the assembler refer to the map definition inside `content`, so the
            // content must stay alive and its map list unchanged until each map has been entered
            // once.
            assembler->BuildScenery();
            // Drops the assembler with its materials and helper meshes; the objects built so far
            // keep what they use. This reset is why the lambda is mutable.
            assembler.reset();
            LogMapBuilt(map);
        });
    }
    return built;
}

// Overwrites the current render settings, which are global, and makes a new sun object on each
// call. The caller gets that object and has to remove the old one when the lighting changes.
GameObject& ApplyLighting(World& world, const LightingDef& l) {
    RenderSettings& rs = RenderSettings::Current();
    rs.fogMode = RenderSettings::FogMode::Linear;
    rs.fogColour = glm::vec3(l.fog.colour);
    rs.fogStart = l.fog.start;
    rs.fogEnd = l.fog.end;
    rs.ambientSky = glm::vec3(l.ambientColour);
    rs.ambientGround = glm::vec3(l.ambientColour) * 0.45f;
    // Halfway between sky and fog colour, so distant ground fading into the fog meets a similar
    // tone at the horizon.
    rs.skyHorizon = glm::mix(glm::vec3(l.skyColour), glm::vec3(l.fog.colour), 0.5f);
    rs.skyZenith = glm::vec3(l.skyColour) * 0.7f;
    GameObject& sunObject = world.CreateObject("Sun");
    const glm::vec3 dir = glm::normalize(l.sunDirection);
    // A sun straight overhead is parallel to the up axis, so the cross product has no length; +X
    // is used then, because normalising it would give invalid numbers.
    const glm::vec3 right = glm::length(glm::cross(glm::vec3(0, 1, 0), dir)) > 1e-4f
                                ? glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir))
                                : glm::vec3(1, 0, 0);
    sunObject.transform().SetRotation(
        glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(dir, right), dir))));
    Light& sun = sunObject.AddComponent<Light>();
    sun.type = Light::Type::Directional;
    sun.colour = glm::vec3(l.sunColour);
    sun.intensity = l.sunIntensity * 1.7f;
    sun.castShadows = true;
    // The settings keep a plain pointer to this component, so the sun object must stay alive until
    // another sun takes its place.
    rs.sun = &sun;
    // Street lamps and windows come on as the sun drops below about 20 degrees.
    const float elevation = -dir.y;
    // The elevation is a sine, and 0.34 is that of about 20 degrees. From there night rises
    // evenly: 0.24 gives 0.5, and 0.14, about 8 degrees, gives 1. Windows switch to their lit
    // texture just below 0.28, where night passes 0.3.
    TimeOfDayMaterials::Shared().Apply(std::clamp((0.34f - elevation) / 0.2f, 0.0f, 1.0f));
    return sunObject;
}

}  // namespace hv

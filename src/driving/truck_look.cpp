/*
 * Draws a truck out of scaled boxes, cylinders and wheel meshes. LayOutTruck first settles where
 * the bonnet, cab and bunk begin and end along the truck; the drawing functions then place their
 * parts from that layout and the frame, through a PartMaker that creates one child object per
 * part. Meshes and common materials come from one shared kit, while the paint is made for each
 * truck. The wheels are drawn last and their transforms returned in the frame's wheel order, which
 * is front pair first. Coordinates are the truck's own: x to the right, y up from the ground, z
 * forward, in metres.
 */
#include "driving/truck_look.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace hv::driving {

namespace {

constexpr float kBonnetLength = 1.7f;  // m, grille to windscreen on a long-nose
constexpr float kTrailerNoseSwing =
    1.6f;  // m ahead of the hitch a trailer's front corners reach in a tight turn
// Size the wheel mesh is built at. DrawWheels scales it evenly, so a radius other than 0.5 m
// changes the tyre's width in the same proportion.
constexpr float kMeshWheelRadius = 0.5f;
constexpr float kMeshWheelWidth = 0.4f;
constexpr float kDualSpacing = 0.42f;  // m between the centres of a rear axle's twin tyres

// Unit primitives scaled per part, so six trucks share a handful of meshes.
struct LookKit {
    MeshPtr box = meshes::Box(glm::vec3(1.0f));
    // Diameter 1 and height 1 along y, so a scale of {d, h, d} gives a cylinder of exactly those
    // metres. The box works the same way with its three edges.
    MeshPtr cylinder = meshes::Cylinder(0.5f, 1.0f, 18);
    MeshPtr wheel = meshes::Wheel(kMeshWheelRadius, kMeshWheelWidth, 20);
    MaterialPtr trim = Material::Lit({0.07f, 0.075f, 0.08f, 1.0f}, "truck trim");
    MaterialPtr steel = Material::Lit({0.28f, 0.29f, 0.3f, 1.0f}, "truck steel");
    MaterialPtr chrome = Material::Lit({0.42f, 0.44f, 0.47f, 1.0f}, "truck chrome");
    MaterialPtr glass = Material::Lit({0.03f, 0.045f, 0.06f, 1.0f}, "truck glass");
    MaterialPtr rubber = Material::Lit({0.025f, 0.025f, 0.025f, 1.0f}, "truck rubber");
    MaterialPtr tyre =
        Material::Lit({1.0f, 1.0f, 1.0f, 1.0f}, "truck wheel");  // the wheel mesh is vertex coloured
    MaterialPtr marker = Material::Lit({0.9f, 0.55f, 0.1f, 1.0f}, "truck marker light");

    LookKit() {
        chrome->specular = 1.0f;
        chrome->shininess = 80.0f;
        glass->specular = 1.0f;
        glass->shininess = 120.0f;
        rubber->specular = 0.05f;
        // The marker lights only look lit: they glow through the material and have no light source
        // of their own.
        marker->emissive = {1.6f, 0.8f, 0.15f};
        marker->castShadows = false;
    }
};

// Built on first use and kept until the program ends. Its materials are shared between trucks, so
// changing one at run time would recolour every truck; a per-truck colour needs its own material,
// as the paint has.
const LookKit& Kit() {
    static const LookKit kit;
    return kit;
}

// Creates parts under one parent, in that parent's local space. It keeps references only, so the
// world and the parent must outlive it.
class PartMaker {
public:
    PartMaker(World& world, Transform& parent) : world_(world), parent_(parent) {}

    // An axis-aligned block between two corners.
    GameObject& Block(const char* name, const MaterialPtr& m, glm::vec3 lo, glm::vec3 hi) {
        // The unit box is moved to the midpoint and stretched to the difference: x from 0.36 to
        // 0.54 gives a centre of 0.45 and a width of 0.18. The absolute value keeps the size
        // positive if the corners come in swapped.
        return Place(name, Kit().box, m, (lo + hi) * 0.5f, glm::abs(hi - lo), glm::quat(1, 0, 0, 0));
    }
    // The same block and its mirror image across the truck's centreline.
    void Pair(const char* name, const MaterialPtr& m, glm::vec3 lo, glm::vec3 hi) {
        Block(name, m, lo, hi);
        // Negating x also swaps which edge is lower, so the two trade places: 0.36 to 0.54 becomes
        // -0.54 to -0.36.
        Block(name, m, {-hi.x, lo.y, lo.z}, {-lo.x, hi.y, hi.z});
    }
    // Takes the bottom centre; the mesh is centred on its origin, hence the lift by half the
    // height.
    GameObject& Upright(const char* name, const MaterialPtr& m, glm::vec3 base, float diameter,
                        float height) {
        return Place(name, Kit().cylinder, m, base + glm::vec3(0.0f, height * 0.5f, 0.0f),
                     {diameter, height, diameter}, glm::quat(1, 0, 0, 0));
    }
    // Scale applies before rotation, so the length stays in the y slot and the quarter turn about
    // x then lays the cylinder along z. Crosswise does the same about z to lay it along x.
    GameObject& Lengthwise(const char* name, const MaterialPtr& m, glm::vec3 centre, float diameter,
                           float length) {
        return Place(name, Kit().cylinder, m, centre, {diameter, length, diameter},
                     glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    }
    GameObject& Crosswise(const char* name, const MaterialPtr& m, glm::vec3 centre, float diameter,
                          float length) {
        return Place(name, Kit().cylinder, m, centre, {diameter, length, diameter},
                     glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    }
    // The other makers all end here. Scale and position are local, so parts under a scaled parent,
    // such as a wheel, grow with it.
    GameObject& Place(const char* name, const MeshPtr& mesh, const MaterialPtr& m, glm::vec3 at,
                      glm::vec3 scale, glm::quat rotation) {
        GameObject& go = world_.CreateObject(name, &parent_);
        go.transform().SetLocalPosition(at);
        go.transform().SetLocalRotation(rotation);
        go.transform().SetLocalScale(scale);
        go.AddComponent<MeshRenderer>(mesh, m);
        return go;
    }

private:
    World& world_;
    Transform& parent_;
};

// Holds references to the caller's locals, so it is good only for the duration of one build call.
struct BodyInputs {
    const TruckFrame& frame;
    const TruckLayout& layout;
    const MaterialPtr& paint;
    float halfWidth;
};

void DrawChassis(PartMaker& p, const BodyInputs& in) {
    const LookKit& k = Kit();
    const TruckFrame& f = in.frame;
    const float back = -f.length * 0.5f;
    p.Pair("FrameRail", k.trim, {0.36f, 0.72f, back + 0.05f}, {0.54f, 1.02f, in.layout.front - 0.25f});
    // The tail lights sit on this bar, just behind its rear face.
    p.Block("RearLightBar", k.trim, {-in.halfWidth * 0.92f, 0.92f, back - 0.01f},
            {in.halfWidth * 0.92f, 1.17f, back + 0.12f});

    // The plate's top is 5 cm under the hitch point. With the hitch at 1.25 m the mount runs from
    // 1.0 to 1.13 and the plate from 1.13 to 1.20.
    const float plateTop = f.hitchUpward - 0.05f;
    p.Block("FifthWheelMount", k.steel, {-0.5f, 1.0f, f.hitchForward - 0.45f},
            {0.5f, plateTop - 0.07f, f.hitchForward + 0.45f});
    p.Upright("FifthWheelPlate", k.trim, {0.0f, plateTop - 0.07f, f.hitchForward}, 1.15f, 0.07f);
    // The deck starts 0.6 m ahead of the hitch and stops 0.25 m short of the cab. The 0.7 m test
    // drops it when it would be 0.1 m long or less, as on a truck whose cab sits close to the
    // hitch.
    const float deckFront = in.layout.cabRear - 0.25f;
    if (deckFront > f.hitchForward + 0.7f)
        p.Block("Catwalk", k.steel, {-0.6f, 1.02f, f.hitchForward + 0.6f}, {0.6f, 1.06f, deckFront});

    // From here on wheels 0 and 2 are read as a front and a rear wheel. With fewer than four there
    // are no mudguards, flaps or tanks.
    if (f.wheels.size() < 4) return;
    const float r = f.wheelRadius;
    const glm::vec3 front = f.wheels[0], rear = f.wheels[2];
    const float x = std::abs(rear.x);
    // Tyre tops are at twice the radius, so a 0.5 m wheel leaves 12 cm under the guard at rest.
    // Across, the guard reaches from x - 0.66 to x + 0.25, just past both twin tyres, which span x
    // - 0.62 to x + 0.2.
    const float guardTop = r + 0.62f;
    p.Pair("Mudguard", k.trim, {x - 0.66f, guardTop - 0.05f, rear.z - 0.68f},
           {x + 0.25f, guardTop, rear.z + 0.68f});
    p.Pair("MudFlap", k.rubber, {x - 0.62f, 0.3f, rear.z - 0.72f}, {x + 0.22f, guardTop, rear.z - 0.69f});

    // Tanks fill the gap between the axles, tucked under the cab's rear corners.
    const float tankFront = front.z - r - 0.2f;
    // At most 1.4 m long and never closer than 0.25 m to the rear tyre. Axles at ±2.4 give a full
    // tank from 1.7 back to 0.3; axles at ±0.9 leave only 0.35 m, under the 0.4 m minimum, so no
    // tanks are drawn.
    const float tankRear = std::max(rear.z + r + 0.25f, tankFront - 1.4f);
    if (tankFront - tankRear > 0.4f) {
        // With a radius of 0.3 m the tank's outer side stays 6 cm inside the body's width. The
        // straps are 2 cm wider than the tank, so they show as bands around it.
        const float tx = in.halfWidth - 0.36f;
        const float len = tankFront - tankRear, mid = (tankFront + tankRear) * 0.5f;
        for (float side : {-1.0f, 1.0f}) {
            p.Lengthwise("FuelTank", k.chrome, {side * tx, 0.78f, mid}, 0.6f, len);
            for (float strap : {-0.3f, 0.3f})
                p.Lengthwise("TankStrap", k.trim, {side * tx, 0.78f, mid + strap * len}, 0.62f, 0.05f);
        }
    }
}

void DrawFront(PartMaker& p, const BodyInputs& in) {
    const LookKit& k = Kit();
    const TruckLayout& l = in.layout;
    const float hw = in.halfWidth, F = l.front;
    p.Block("Bumper", l.longNose ? k.chrome : k.trim, {-hw * 0.98f, 0.5f, F - 0.15f},
            {hw * 0.98f, 0.88f, F + 0.12f});
    if (l.longNose) {
        // Overlaps the cab by 2 cm so no gap shows at the windscreen's foot.
        p.Block("Bonnet", in.paint, {-hw * 0.6f, 0.95f, l.cabFront - 0.02f},
                {hw * 0.6f, l.bonnetTop, F - 0.04f});
        p.Pair("Fender", in.paint, {hw * 0.5f, 1.06f, l.cabFront - 0.25f}, {hw * 0.98f, 1.28f, F});
        p.Pair("FenderNose", in.paint, {hw * 0.5f, 0.86f, F - 0.5f}, {hw * 0.98f, 1.06f, F});
        p.Block("Grille", k.chrome, {-hw * 0.5f, 0.98f, F - 0.06f},
                {hw * 0.5f, l.bonnetTop - 0.06f, F + 0.02f});
        // A slat starts below bonnetTop - 0.12 and is 0.06 tall, so the last one always ends under
        // the grille's top edge. A bonnet top of 2.05 gives six, starting from 1.10 up to 1.90.
        for (float y = 1.1f; y < l.bonnetTop - 0.12f; y += 0.16f)
            p.Block("GrilleSlat", k.trim, {-hw * 0.44f, y, F + 0.02f}, {hw * 0.44f, y + 0.06f, F + 0.03f});
        for (float side : {-1.0f, 1.0f})
            p.Upright("AirCleaner", k.chrome, {side * (hw * 0.78f), 1.28f, l.cabFront + 0.25f}, 0.32f, 0.7f);
    } else {
        // Between the bumper and the cab floor, around the head lights.
        p.Block("FrontApron", in.paint, {-hw * 0.97f, 0.86f, F - 0.4f}, {hw * 0.97f, l.cabFloor + 0.01f, F});
        const float grilleTop = l.cabFloor + 0.72f;
        p.Block("Grille", k.trim, {-hw * 0.48f, l.cabFloor + 0.12f, F}, {hw * 0.48f, grilleTop, F + 0.03f});
        // Same idea on the flat front: with the cab floor at 1.05 the grille ends at 1.77, and
        // four slats start at 1.25, 1.40, 1.55 and 1.70.
        for (float y = l.cabFloor + 0.2f; y < grilleTop - 0.05f; y += 0.15f)
            p.Block("GrilleSlat", k.chrome, {-hw * 0.44f, y, F + 0.03f}, {hw * 0.44f, y + 0.04f, F + 0.045f});
    }
}

void DrawCab(PartMaker& p, const BodyInputs& in) {
    const LookKit& k = Kit();
    const TruckLayout& l = in.layout;
    const float hw = in.halfWidth, H = in.frame.cabHeight, cf = l.cabFront;
    const float side = hw * 0.97f;
    p.Block("CabShell", in.paint, {-side, l.cabFloor, l.cabRear}, {side, H, cf});

    const float glassTop = H - 0.22f;
    // The lower edge clears the bonnet by 12 cm on a long-nose, or the cab floor by 0.9 m
    // otherwise, and the second term limits how tall the glass gets. For a 2.8 m long-nose with
    // its bonnet at 1.7, that is max(1.82, 1.8) = 1.82, below a top edge of 2.58.
    const float glassLow =
        l.longNose ? std::max(l.bonnetTop + 0.12f, H - 1.0f) : std::max(l.cabFloor + 0.9f, H - 1.1f);
    p.Block("Windscreen", k.glass, {-hw * 0.86f, glassLow, cf}, {hw * 0.86f, glassTop, cf + 0.025f});
    if (l.longNose)
        p.Block("WindscreenPillar", in.paint, {-0.04f, glassLow, cf + 0.02f}, {0.04f, glassTop, cf + 0.04f});
    // Reaches at most 1.15 m back from the windscreen but stays 0.35 m ahead of the day cab's rear
    // wall, which leaves room for the door seam behind it. The shortest cab, 1.2 m, still gets a
    // 0.73 m window.
    const float windowRear = std::max(l.dayCabRear + 0.35f, cf - 1.15f);
    p.Pair("SideWindow", k.glass, {side, glassLow + 0.05f, windowRear}, {side + 0.02f, glassTop, cf - 0.12f});
    // Door seams and handles, so the side reads as a door rather than a slab.
    const float doorRear = windowRear - 0.1f;
    p.Pair("DoorSeam", k.trim, {side, l.cabFloor + 0.1f, doorRear - 0.02f},
           {side + 0.01f, glassTop, doorRear});
    p.Pair("DoorHandle", k.chrome, {side, glassLow - 0.2f, doorRear + 0.08f},
           {side + 0.03f, glassLow - 0.15f, doorRear + 0.3f});
    p.Pair("CabStep", k.trim, {side - 0.3f, l.cabFloor - 0.38f, doorRear + 0.05f},
           {side + 0.02f, l.cabFloor - 0.33f, cf - 0.2f});

    p.Block("SunVisor", k.trim, {-hw * 0.9f, H - 0.16f, cf}, {hw * 0.9f, H - 0.08f, cf + 0.3f});
    // Five lights stand on the visor's top face, spaced by 0.3 of the half width: 0.375 m apart on
    // a 2.5 m wide truck.
    for (int i = -2; i <= 2; ++i) {
        const float x = static_cast<float>(i) * hw * 0.3f;
        p.Block("MarkerLight", k.marker, {x - 0.06f, H - 0.08f, cf + 0.18f},
                {x + 0.06f, H - 0.03f, cf + 0.27f});
    }

    for (float s : {-1.0f, 1.0f}) {
        const float mirrorTop = glassTop - 0.05f;
        // On the left side s is -1 and the two x values change order, so min and max sort them
        // back into a lower and an upper corner.
        p.Block("MirrorArm", k.trim, {std::min(s * side, s * (hw + 0.24f)), mirrorTop - 0.18f, cf - 0.14f},
                {std::max(s * side, s * (hw + 0.24f)), mirrorTop - 0.14f, cf - 0.1f});
        const float mx = s * (hw + 0.24f);
        p.Block("Mirror", k.trim, {mx - 0.05f, mirrorTop - 0.62f, cf - 0.2f},
                {mx + 0.05f, mirrorTop, cf - 0.04f});
        // Set on the housing's rear face, so the glass looks backwards.
        p.Block("MirrorGlass", k.glass, {mx - 0.04f, mirrorTop - 0.58f, cf - 0.22f},
                {mx + 0.04f, mirrorTop - 0.04f, cf - 0.2f});
    }

    if (l.sleeper) {
        // A raised roof over the bunk, sloping up from the day cab like an air deflector.
        p.Block("SleeperRoof", in.paint, {-hw * 0.94f, H - 0.01f, l.cabRear},
                {hw * 0.94f, H + 0.42f, l.dayCabRear + 0.35f});
        p.Block("RoofRamp", in.paint, {-hw * 0.9f, H - 0.01f, l.dayCabRear + 0.35f},
                {hw * 0.9f, H + 0.22f, l.dayCabRear + 0.8f});
        p.Pair("BunkWindow", k.glass, {side, H - 0.85f, l.cabRear + 0.2f},
               {side + 0.02f, H - 0.6f, l.dayCabRear - 0.1f});
    }

    // Stacks stand just behind the cab: a pair on the bigger trucks, one on the right otherwise.
    const float stackZ = l.cabRear - 0.14f;
    // The stacks must clear the raised roof, which ends 0.42 m above the cab on a sleeper, hence
    // the taller value there.
    const float stackTop = H + (l.sleeper ? 0.75f : 0.45f);
    for (float s : {-1.0f, 1.0f}) {
        if (s < 0.0f && !l.sleeper && !l.longNose) continue;
        const float x = s * (side - 0.13f);
        // The height is measured from the 0.95 m base so the pipe ends at stackTop, where the cap
        // sits. The shield is wider than the pipe and so wraps it from 1.9 to 2.6 m.
        p.Upright("ExhaustStack", k.chrome, {x, 0.95f, stackZ}, 0.17f, stackTop - 0.95f);
        p.Upright("HeatShield", k.steel, {x, 1.9f, stackZ}, 0.21f, 0.7f);
        p.Upright("StackCap", k.trim, {x, stackTop, stackZ}, 0.2f, 0.04f);
    }
}

// Returns one transform per frame wheel, in the same order. Hubs and twin tyres are children of
// these, so a caller needs to move only the returned ones.
std::vector<Transform*> DrawWheels(World& world, Transform& exterior, const TruckFrame& f) {
    const LookKit& k = Kit();
    std::vector<Transform*> out;
    const float scale = f.wheelRadius / kMeshWheelRadius;
    for (std::size_t i = 0; i < f.wheels.size(); ++i) {
        const glm::vec3& at = f.wheels[i];
        GameObject& wheel = world.CreateObject("Wheel", &exterior);
        wheel.transform().SetLocalPosition(at);
        wheel.transform().SetLocalScale(glm::vec3(scale));
        wheel.AddComponent<MeshRenderer>(k.wheel, k.tyre);
        // Children follow the wheel as it spins and steers; x is out from the truck's centre.
        const float out_x = at.x < 0.0f ? -1.0f : 1.0f;
        PartMaker p(world, wheel.transform());
        // Depends on the front pair coming first in the frame.
        const bool rear = i >= 2;
        // Offsets are in mesh size, not metres on the truck, because the parent wheel's scale is
        // applied on top.
        p.Crosswise("Hub", k.chrome, {out_x * (kMeshWheelWidth * 0.5f + 0.01f), 0.0f, 0.0f},
                    rear ? 0.3f : 0.38f, 0.05f);
        p.Crosswise("HubNut", k.steel, {out_x * (kMeshWheelWidth * 0.5f + 0.05f), 0.0f, 0.0f}, 0.14f, 0.08f);
        // The twin goes inward, towards the centreline: a wheel at x = -0.95 gets its partner at
        // -0.53. The 0.42 spacing against a 0.4 tyre leaves a 2 cm gap.
        if (rear)
            p.Place("DualTyre", k.wheel, k.tyre, {-out_x * kDualSpacing, 0.0f, 0.0f}, glm::vec3(1.0f),
                    glm::quat(1, 0, 0, 0));
        out.push_back(&wheel.transform());
    }
    return out;
}

}  // namespace

// Computes positions only and creates nothing, so it can be called without a renderer and gives
// the same answer each time for the same input.
TruckLayout LayOutTruck(const content::TruckDef& def, const TruckFrame& frame) {
    TruckLayout l;
    l.longNose = def.cab == "longnose";
    l.sleeper = def.sleeper;
    l.front = frame.length * 0.5f;
    l.cabFloor = l.longNose ? 0.95f : 1.05f;
    // The bonnet takes 22% of the length up to 1.7 m: a 7 m long-nose gets 1.54 m, putting the
    // windscreen at 3.5 - 1.54 = 1.96. Without a bonnet the cab starts at the very front.
    l.cabFront = l.longNose ? l.front - std::min(kBonnetLength, frame.length * 0.22f) : l.front;
    // Stays at least 1.1 m under the roof to leave height for the windscreen.
    l.bonnetTop = std::min(2.05f, frame.cabHeight - 1.1f);
    l.dayCabRear = l.cabFront - std::min(l.longNose ? 1.9f : 2.2f, frame.length * 0.3f);
    l.cabRear = l.dayCabRear - (l.sleeper ? (l.longNose ? 0.9f : 0.75f) : 0.0f);
    // A short truck with a long cab would have its trailer's nose swing into the back of the cab.
    const float clear = frame.hitchForward + kTrailerNoseSwing;
    // The cab keeps at least 1.2 m; on a short long-nose that comes out of the bonnet.
    l.dayCabRear = std::max(l.dayCabRear, clear);
    // The order of these steps matters: the rear wall has just moved forward, so the windscreen
    // follows, but not past the truck's front. Length 6 with the hitch at -0.6 gives a clear line
    // of 1.0 and moves the windscreen from 1.68 to 2.2, cutting the bonnet from 1.32 to 0.8 m.
    l.cabFront = std::min(l.front, std::max(l.cabFront, l.dayCabRear + 1.2f));
    // When the front stops the windscreen, the rear wall gives way instead, so the 1.2 m cab wins
    // over the trailer's clearance.
    l.dayCabRear = std::min(l.dayCabRear, l.cabFront - 1.2f);
    // The bunk is trimmed to the clear line but never past the day cab's wall. A 6 m flat-front
    // sleeper with the hitch at -1.0 has its rear moved from 0.45 to 0.6, leaving a 0.6 m bunk.
    l.cabRear = std::max(l.cabRear, std::min(clear, l.dayCabRear));
    // No bunk depth is left, so the raised roof, bunk window and taller stacks must go too.
    if (l.cabRear >= l.dayCabRear) l.sleeper = false;
    return l;
}

// Converts display colour to linear light with a 2.2 power, so 0.5 becomes about 0.22 while 0 and
// 1 stay put. Alpha passes through. Channels must not be negative, as the power would give NaN.
glm::vec4 PaintColour(const glm::vec4& authored) {
    return {std::pow(authored.x, 2.2f), std::pow(authored.y, 2.2f), std::pow(authored.z, 2.2f), authored.w};
}

std::vector<Transform*> BuildTruckLook(World& world, Transform& exterior, Transform& interior,
                                       const content::TruckDef& def, const TruckFrame& frame) {
    const TruckLayout layout = LayOutTruck(def, frame);
    MaterialPtr paint = Material::Lit(PaintColour(def.colour), "truck paint " + def.name);
    paint->specular = 0.6f;
    paint->shininess = 48.0f;
    const BodyInputs in{frame, layout, paint, frame.width * 0.5f};

    PartMaker body(world, exterior);
    DrawChassis(body, in);
    DrawFront(body, in);
    DrawCab(body, in);

    // The cab view looks from camera1stPerson; the dash sits just ahead of it.
    PartMaker cab(world, interior);
    // Depth follows the eye, but the dash and steering wheel heights are fixed near 2 m, so a
    // camera moved up or down in the definition changes how they appear.
    const glm::vec3 eye = def.camera1stPerson;
    cab.Block("Dashboard", Kit().trim, {-frame.width * 0.4f, 1.9f, eye.z + 0.7f},
              {frame.width * 0.4f, 2.05f, eye.z + 1.1f});
    // A flat disc, 0.42 m across and 4 cm thick, tilted 65 degrees. It is centred on the eye's x,
    // whereas the dash is centred on the truck.
    cab.Place("SteeringWheel", Kit().cylinder, Kit().trim, {eye.x, 1.95f, eye.z + 0.55f},
              {0.42f, 0.04f, 0.42f}, glm::angleAxis(glm::radians(65.0f), glm::vec3(1, 0, 0)));
    return DrawWheels(world, exterior, frame);
}

}  // namespace hv::driving

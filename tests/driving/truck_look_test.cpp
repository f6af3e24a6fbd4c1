/*
 * Checks how a truck definition becomes a visible body, and that the drawing never leaks into the
 * physics. Layout is tested on its own from a definition and a matching frame, without a world.
 * The remaining body tests build whole trucks and compare them: one definition with and without
 * meshes, then two different trucks side by side in one world. Parts are looked up by object name,
 * so renaming a part in the builder breaks those lookups.
 */
#include <gtest/gtest.h>

#include "driving/truck_builder.h"
#include "driving/truck_look.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/vehicle_controller.h"

namespace hv::driving {
namespace {

content::TruckDef Shaped(const std::string& cab, bool sleeper, float length) {
    content::TruckDef def;
    def.name = cab + (sleeper ? " sleeper" : "");
    def.cab = cab;
    def.sleeper = sleeper;
    def.length = length;
    // A length of 6.8 puts the hitch at -3.4 + 1.4 = -2.0, behind the truck's origin.
    def.hitchForward = -length / 2 + 1.4f;  // as the roster places it
    return def;
}

// Takes its values from the same definition the layout gets, so frame and definition cannot
// disagree; the other frame fields keep their defaults.
TruckFrame FrameOf(const content::TruckDef& def) {
    TruckFrame f;
    f.length = def.length;
    f.cabHeight = def.cabHeight;
    f.hitchForward = def.hitchForward;
    return f;
}

TEST(TruckLook, CabShapesFollowTheDefinitionAndLeaveTheTrailerRoomToSwing) {
    struct Case {
        std::string cab;
        bool sleeper;
        float length;
        bool longNose, keepsSleeper;
    };
    // The last two columns are expectations: whether a bonnet is drawn, and whether the requested
    // sleeper survives.
    const Case cases[] = {
        {"cabover", false, 6.8f, false, false},
        {"cabover", true, 7.2f, false, true},
        {"longnose", true, 8.8f, true, true},
        {"longnose", true, 5.0f, true, false},     // no room behind a bonnet on a short truck
        {"flatfront", false, 7.0f, false, false},  // unknown styles are drawn as cab-overs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cab + " " + std::to_string(c.length));
        const content::TruckDef def = Shaped(c.cab, c.sleeper, c.length);
        const TruckLayout l = LayOutTruck(def, FrameOf(def));
        EXPECT_EQ(l.longNose, c.longNose);
        EXPECT_EQ(l.sleeper, c.keepsSleeper);
        // Only a bonnet sets the cab back from the truck's front; on a cab-over the two must not
        // differ that way.
        EXPECT_EQ(l.cabFront < l.front, c.longNose);
        EXPECT_LE(l.cabRear, l.dayCabRear);
        EXPECT_LT(l.dayCabRear, l.cabFront);
        // The cab must end at least 1.6 ahead of the hitch. At length 6.8 the hitch is at -2.0, so
        // the rear may reach back to -0.4; at length 5.0 the limit is 0.5. The small allowance
        // covers float rounding.
        EXPECT_GE(l.cabRear, def.hitchForward + 1.6f - 1e-4f);
    }
}

TEST(TruckLook, PaintHexIsTurnedIntoTheLinearColourTheRendererLights) {
    const glm::vec4 p = PaintColour({1.0f, 0.5f, 0.0f, 0.8f});
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    // This is 0.5 raised to the power 2.2. The piecewise sRGB curve would give about 0.214 and
    // miss the tolerance. Alpha is not a colour and passes through unchanged.
    EXPECT_NEAR(p.y, 0.2176f, 1e-3f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    EXPECT_FLOAT_EQ(p.w, 0.8f);
}

struct PhysicsPrint {
    std::vector<glm::vec3> colliderSizes, colliderCentres, wheels;
    glm::vec3 centreOfMass{0.0f};
    float mass = 0.0f;
};

// Copies plain numbers out of the truck, so the print can be compared after the truck object has
// gone out of scope. The vectors keep the order in which parts were found, so a reordering counts
// as a difference too.
PhysicsPrint PrintOf(World& world, const content::TruckDef& def, bool meshes) {
    TruckBuildOptions options;
    options.meshes = meshes;
    options.layer = 0;
    auto truck = BuildTruck(world, def, 0, options);
    PhysicsPrint p;
    std::vector<BoxCollider*> boxes;
    truck->container->GetComponentsInChildren(boxes, true);
    for (BoxCollider* b : boxes) {
        p.colliderSizes.push_back(b->size());
        p.colliderCentres.push_back(b->center());
    }
    for (const WheelSettings& w : truck->controller->wheels()) p.wheels.push_back(w.position);
    p.centreOfMass = truck->selfRigidbody->centerOfMass();
    p.mass = truck->selfRigidbody->mass();
    return p;
}

TEST(TruckLook, DrawingTheBodyLeavesThePhysicsAlone) {
    for (const auto& def : {Shaped("cabover", false, 6.8f), Shaped("longnose", true, 8.8f)}) {
        World world;
        const PhysicsPrint bare = PrintOf(world, def, false);
        const PhysicsPrint drawn = PrintOf(world, def, true);
        // Compared without tolerance: both builds start from the same definition, so even a tiny
        // drift means drawing has touched the physics.
        EXPECT_EQ(bare.colliderSizes, drawn.colliderSizes);
        EXPECT_EQ(bare.colliderCentres, drawn.colliderCentres);
        EXPECT_EQ(bare.wheels, drawn.wheels);
        EXPECT_EQ(bare.centreOfMass, drawn.centreOfMass);
        EXPECT_EQ(bare.mass, drawn.mass);
    }
}

TEST(TruckLook, TrucksShareMeshesAndTrimButWearTheirOwnPaint) {
    World world;
    auto red = Shaped("cabover", false, 7.0f);
    red.colour = {0.8f, 0.1f, 0.1f, 1.0f};
    auto blue = Shaped("longnose", true, 8.4f);
    blue.colour = {0.1f, 0.2f, 0.8f, 1.0f};
    TruckBuildOptions options;
    options.layer = 0;
    auto a = BuildTruck(world, red, 0, options);
    auto b = BuildTruck(world, blue, 1, options);
    auto partsOf = [](const VehicleData& t) {
        std::vector<MeshRenderer*> r;
        t.vehicleBody->GetComponentsInChildren(r, true);
        return r;
    };
    const auto ra = partsOf(*a), rb = partsOf(*b);
    ASSERT_GT(ra.size(), 40u);
    // Returns the first part of that name, or null when there is none, which the bonnet checks
    // below rely on.
    auto find = [](const std::vector<MeshRenderer*>& rs, const std::string& name) -> MeshRenderer* {
        for (MeshRenderer* r : rs)
            if (r->gameObject().name() == name) return r;
        return nullptr;
    };
    for (const char* shared : {"Wheel", "FuelTank", "Bumper"}) {
        SCOPED_TRACE(shared);
        MeshRenderer *x = find(ra, shared), *y = find(rb, shared);
        ASSERT_TRUE(x && y);
        // Compares pointers, so equal-looking copies would fail: both trucks must use the very
        // same mesh object.
        EXPECT_EQ(x->mesh, y->mesh);
    }
    EXPECT_EQ(find(ra, "FuelTank")->material, find(rb, "FuelTank")->material);
    EXPECT_NE(find(ra, "CabShell")->material, find(rb, "CabShell")->material);
    EXPECT_EQ(find(ra, "Bonnet"), nullptr);
    EXPECT_NE(find(rb, "Bonnet"), nullptr);
    EXPECT_NE(find(rb, "SleeperRoof"), nullptr);
    // Four wheels and two inner rear twins.
    int tyres = 0;
    // Each match adds one, since a true comparison counts as 1; the two names cannot both match
    // one part.
    for (MeshRenderer* r : ra)
        tyres += r->gameObject().name() == "Wheel" || r->gameObject().name() == "DualTyre";
    EXPECT_EQ(tyres, 6);
}

}  // namespace
}  // namespace hv::driving

// Cars yield to the whole rig, trailer included, at a real junction of the city map (the diagonal
// avenue's junction near 1697, 1691, where a box truck once ran into a slow rig's trailer): a car
// behind the trailer brakes for it even while the truck's cab is beyond the ring round the truck where
// cars do the full test, and no car enters the junction across the ground a slow rig is about to sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/content/content_loader.h"
#include "engine/core/static_instance.h"
#include "engine/physics/collider.h"
#include "support/fakes/fake_vehicle_manager.h"
#include "traffic/traffic_content.h"
#include "traffic_fixture.h"

namespace hv::testing {
namespace {

struct RigYieldTest : TrafficFixture {
    // A coupled trailer whose bed lies where the test puts it, on a rig with nothing else to it.
    test::FakeTrailerControl trailer;
    test::FakeVehicle rig;
    test::FakeVehicleManager roster;
    ScopedInstance<core::VehicleManagerSeam> rosterInPlace{&roster};
    std::vector<int> junction;  // lanes of the avenue's junction
    std::vector<int> junctionOf;

    RigYieldTest() {
        truck.AddComponent<BoxCollider>().SetSize({2.5f, 3.0f, 6.8f});
        trailer.hasBed = true;
        rig.hasHandler = false;
        rig.trailer = &trailer;
        roster.UseOnly(rig);
        UseMap(RoadLayoutsOf(ShippedContent().maps[1]));
        const MapTrafficData& data = *traffic->activeMapTrafficData();
        const glm::vec3 near(1697.0f, 0.0f, 1691.0f);
        int best = -1;
        float bestDistance = 1e30f;
        for (std::size_t r = 0; r < data.roadData.size(); ++r)
            for (std::size_t k = 0; k < data.roadData[r].lanes.size(); ++k) {
                junctionOf.push_back(data.roadData[r].intersectionId);
                if (data.roadData[r].intersectionId < 0) continue;
                const int lane = traffic->LaneIndex({static_cast<int>(r), static_cast<int>(k)});
                const glm::vec3 mid = traffic->LaneShape(lane).GetPosition(0.5f);
                const float d = glm::distance(glm::vec2(mid.x, mid.z), glm::vec2(near.x, near.z));
                if (d < bestDistance) bestDistance = d, best = data.roadData[r].intersectionId;
            }
        for (int l = 0; l < traffic->LaneCount(); ++l)
            if (junctionOf[l] == best) junction.push_back(l);
    }

    // A lane that ends at the junction and the straight way on across it.
    std::pair<int, int> StraightApproach() {
        for (int across : junction) {
            const LaneCurve& shape = traffic->LaneShape(across);
            const glm::vec3 chord = glm::normalize(shape.points[3] - shape.points[0]);
            if (glm::dot(chord, Forward(shape, 0.0f)) < 0.99f) continue;
            for (int l = 0; l < traffic->LaneCount(); ++l)
                if (junctionOf[l] < 0 && traffic->LaneShape(l).cachedLength > 60.0f &&
                    glm::distance(traffic->LaneShape(l).points[3], shape.points[0]) < 0.5f)
                    return {l, across};
        }
        return {-1, -1};
    }
    void FaceTruck(const glm::vec3& along) {
        truck.transform().SetRotation(glm::angleAxis(std::atan2(along.x, along.z), glm::vec3(0, 1, 0)));
    }
};

TEST_F(RigYieldTest, ACarBehindTheTrailerBrakesForItWhileTheCabIsFarAhead) {
    ASSERT_FALSE(junction.empty()) << "map 1 has no junction near 1697, 1691";
    const auto [approach, across] = StraightApproach();
    ASSERT_GE(approach, 0) << "the junction has no straight way across";
    const LaneCurve& in = traffic->LaneShape(approach);
    const float length = in.cachedLength;
    const glm::vec3 stop = in.GetPosition(1.0f);
    const glm::vec3 along = Forward(in, 1.0f);

    // The rig stands across the junction on the car's way, the trailer's tail 4 m back over the end
    // of the approach and the cab 18 m on: a 16 m bed, as long as the longest trailers.
    trailer.tail = stop - along * 4.0f;
    trailer.nose = stop + along * 12.0f;
    FaceTruck(along);
    PutTruck(stop + along * 18.0f);

    // A car 12 m short of the tail is 34 m from the cab: beyond the ring of the full test.
    const float carAt = 1.0f - 16.0f / length;
    const float toCab = glm::distance(in.GetPosition(carAt), truck.transform().position());
    ASSERT_GT(toCab * toCab, 1000.0f);
    EXPECT_EQ(traffic->IsVehicleInProgress(approach, carAt, 1, 1.0f), BlockageType::Player)
        << "a car 12 m short of the trailer drove on for it";

    // Driving up from far back, the car stops short of the trailer's tail instead of running into it.
    const int car = traffic->PlaceCar(approach, 1.0f - 90.0f / length, 1.0f);
    float closest = 1e30f;
    for (int f = 0; f < 10 * 60; ++f) {
        Frames(1);
        const AIVehicleLaneData& v = Car(car);
        if (LaneOf(car) != approach) break;
        const float front = v.vehicleProgress * length + 0.5f * traffic->cars().length[car];
        closest = std::min(closest, (length - 4.0f) - front);
    }
    EXPECT_EQ(LaneOf(car), approach) << "the car went on through the trailer";
    EXPECT_GT(closest, 0.5f) << "the car's front came within 0.5 m of the trailer's tail";
}

TEST_F(RigYieldTest, NoCarEntersTheJunctionWhereASlowRigIsAboutToSweep) {
    ASSERT_FALSE(junction.empty());
    const auto [approach, across] = StraightApproach();
    ASSERT_GE(approach, 0);
    const LaneCurve& in = traffic->LaneShape(approach);
    const LaneCurve& way = traffic->LaneShape(across);
    // The truck comes from the side at the middle of the car's way across, facing it, its nose 6 m short
    // of the nearest of the ways the car could take, at a crawl: it is over them in under 3 s.
    const glm::vec3 middle = way.GetPosition(0.5f);
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), Forward(way, 0.5f)));
    FaceTruck(-side);
    const auto clearance = [&] {
        float nearest = 1e30f;
        for (int next : junction) {
            if (glm::distance(traffic->LaneShape(next).points[0], in.points[3]) > 0.5f) continue;
            for (int i = 0; i <= 32; ++i) {
                const glm::vec3 p = traffic->LaneShape(next).GetPosition(i / 32.0f);
                nearest = std::min(nearest, traffic->rigFootprint().DistanceTo({p.x, p.z}));
            }
        }
        return nearest;
    };
    const auto put = [&](const glm::vec3& cab) {
        trailer.nose = cab + side * 3.0f;  // the trailer follows it in
        trailer.tail = cab + side * 16.0f;
        PutTruck(cab);
    };
    glm::vec3 at = middle + side * 20.0f;
    for (int i = 0; i < 3; ++i) {
        put(at);
        at -= side * (clearance() - 6.0f);
    }
    put(at);
    ASSERT_NEAR(clearance(), 6.0f, 0.3f);

    struct Case {
        const char* name;
        float speed;  // m/s towards the car's way
        bool waits;
    };
    for (const Case& c :
         {Case{"the rig crawls in at 2.5 m/s", 2.5f, true}, Case{"the rig stands", 0.0f, false}}) {
        traffic->RemoveAllTrafficNow();
        truckBody->SetVelocity(-side * c.speed);
        put(at);
        const int car = traffic->PlaceCar(approach, 1.0f - 12.0f / in.cachedLength, 0.0f);
        Frames(2 * 60);
        EXPECT_EQ(LaneOf(car) == approach, c.waits) << c.name;
        if (c.waits) {
            EXPECT_EQ(Car(car).lastBlockageReason, BlockageType::Player) << c.name;
        }
    }
}

}  // namespace
}  // namespace hv::testing

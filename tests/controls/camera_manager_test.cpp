/*
 * Runs CameraManager in a small world made by hand and checks where the camera stands, which way
 * it looks and its field of view. The fixture gives the manager a camera and a callback that
 * returns the truck's parts; a mover shifts the truck each frame, and the manager follows in its
 * late update. Tests on the road call EnterMap first, since the manager starts in the menu, then
 * step frames of 1/60 s and read the camera and the manager's last values.
 */
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "controls/camera_manager.h"
#include "controls/display_camera_time_info.h"
#include "driving/yard/yard_depot_manager.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/render/camera.h"
#include "support/fakes/fake_ingame_messages.h"

namespace hv::controls {
namespace {

// Drives its object at a constant velocity (m/s), before the camera's LateUpdate.
class Mover : public Component {
public:
    glm::vec3 velocity{0.0f};
    // The truck has no rigid body here, so its speed shows only in how far it moves between
    // frames: 10 m/s is about 0.17 m a frame.
    void Update() override { transform().SetPosition(transform().position() + velocity * time().deltaTime); }
};

class CameraManagerTest : public ::testing::Test {
protected:
    CameraManagerTest() {
        GameObject& eye = world_.CreateObject("Main Camera");
        camera_ = &eye.AddComponent<Camera>();
        truck_ = &world_.CreateObject("Truck");
        mover_ = &truck_->AddComponent<Mover>();
        body_ = &world_.CreateObject("VehicleBody", &truck_->transform());
        interior_ = &world_.CreateObject("VehicleInteriorBody", &truck_->transform());
        firstPerson_ = &world_.CreateObject("Camera1stPersonTransform", &truck_->transform());
        firstPerson_->transform().SetLocalPosition({-0.45f, 2.3f, 2.1f});

        GameObject& object = world_.CreateObject("CameraManager");
        // Kept inactive until the camera and the callback are set, so that the manager does not
        // wake up half configured.
        object.SetActive(false);
        manager_ = &object.AddComponent<CameraManager>();
        manager_->mainCamera = camera_;
        // Reads coupled_ at each call, so a test can couple or uncouple the trailer by setting the
        // flag.
        manager_->resolveTarget = [this](Transform*) {
            FollowTargetParts p;
            p.target = &truck_->transform();
            p.firstPerson = &firstPerson_->transform();
            p.body = body_;
            p.interiorBody = interior_;
            p.trailerCoupled = coupled_;
            return p;
        };
        object.SetActive(true);
    }
    // The objects go while the rest of the fixture still exists: the manager's callback captures
    // this and reads its fields.
    ~CameraManagerTest() override { world_.Clear(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Frame(1.0 / 60.0);
    }
    void EnterMap(int angle) {
        manager_->SetCameraMode(CameraMode::Ingame);
        manager_->SetCameraAngle(angle, false);
    }
    float HorizontalDistance() const {
        glm::vec3 d = camera_->transform().position() - truck_->transform().position();
        d.y = 0.0f;
        return glm::length(d);
    }

    // Members are destroyed in reverse order: the world first, then each scope before the object
    // it points to. Keep a store above its scope and both above the world.
    MemoryPreferenceStore prefs_;
    ScopedInstance<PreferenceStore> prefsScope_{&prefs_};
    hv::test::FakeIngameMessages messages_;
    ScopedInstance<core::IngameMessageManagerSeam> messagesScope_{&messages_};
    World world_;
    Camera* camera_ = nullptr;
    GameObject* truck_ = nullptr;
    Mover* mover_ = nullptr;
    GameObject* body_ = nullptr;
    GameObject* interior_ = nullptr;
    GameObject* firstPerson_ = nullptr;
    CameraManager* manager_ = nullptr;
    bool coupled_ = false;
};

TEST_F(CameraManagerTest, NextAngleCyclesThroughAllFiveAndWraps) {
    EnterMap(0);
    std::vector<int> angles;
    for (int i = 0; i < 5; ++i) {
        manager_->NextCameraAngle();
        angles.push_back(manager_->CameraAngle());
    }
    EXPECT_EQ(angles, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(messages_.shown,
              (std::vector<std::string>{"1st Person Camera", "Side View Camera", "Near View Camera",
                                        "Cinematic Chase Camera", "Full View Camera"}));
    EXPECT_EQ(messages_.lastIcon, "UI-camera");
    EXPECT_TRUE(manager_->hasCameraAngleBeenChangedThisSession);
    EXPECT_EQ(prefs_.GetInt(CameraManager::kCameraAngleKey, -1), 0);

    // What the game manager does for the controller's top button: the field, then the setter.
    manager_->SetCameraAngleField(5);
    // The angles run from 0 to 4. Both 5, one past the end, and the -2 below land on 0.
    manager_->SetCameraAngle(5, true);
    EXPECT_EQ(manager_->CameraAngle(), 0);
    manager_->SetCameraAngle(-2, false);
    EXPECT_EQ(manager_->CameraAngle(), 0);
}

TEST_F(CameraManagerTest, FirstPersonHidesTheBodyAndHalvesOnlyTheFovBeyondSixty) {
    struct Case {
        int angle;
        float fullFov;
        float fov;
        float nearClip;
        bool bodyShown;
    };
    // First person keeps 60 and adds half of what lies above it: 80 gives 60 + 20 / 2 = 70, while
    // 60 stays 60. The other angles take the full value, also below 60.
    const Case cases[] = {
        {1, 60.0f, 60.0f, 0.18f, false}, {1, 80.0f, 70.0f, 0.18f, false}, {0, 80.0f, 80.0f, 0.22f, true},
        {2, 60.0f, 60.0f, 0.28f, true},  {4, 50.0f, 50.0f, 0.28f, true},
    };
    EnterMap(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        manager_->SetCameraFOV(c.fullFov);
        manager_->SetCameraAngle(c.angle, false);
        EXPECT_FLOAT_EQ(camera_->fieldOfView, c.fov);
        EXPECT_FLOAT_EQ(camera_->nearClip, c.nearClip);
        EXPECT_EQ(body_->activeSelf(), c.bodyShown);
        EXPECT_TRUE(interior_->activeSelf());
    }
    Frames(2);
    manager_->SetCameraAngle(1, false);
    Frames(1);
    EXPECT_LT(glm::distance(camera_->transform().position(), firstPerson_->transform().position()), 1e-4f);
}

TEST_F(CameraManagerTest, FollowDistanceEasesToTwentyEightWithATrailerElseFifteen) {
    for (bool coupled : {true, false}) {
        SCOPED_TRACE(coupled);
        coupled_ = coupled;
        EnterMap(0);
        // Entering the map sets the distance 6 m short of its goal, 22 for 28 and 9 for 15, and
        // the 600 frames (10 s) below let it ease out. The second pass also shows that entering
        // again drops the 28 m left by the first.
        EXPECT_FLOAT_EQ(manager_->lastFpDistance, coupled ? 22.0f : 9.0f);
        Frames(600);
        EXPECT_NEAR(HorizontalDistance(), coupled ? 28.0f : 15.0f, 0.05f);
        EXPECT_NEAR(manager_->lastWantedHeightAdjustment, coupled ? 11.0f : 7.0f, 0.01f);
    }
    // The near view sits 15 behind at once, trailer or not.
    coupled_ = true;
    EnterMap(3);
    Frames(1);
    EXPECT_NEAR(HorizontalDistance(), 15.0f, 1e-3f);
}

TEST_F(CameraManagerTest, AStationaryTruckKeepsTheLastHeading) {
    EnterMap(3);
    mover_->velocity = {10.0f, 0.0f, 0.0f};  // heading +x: 90 degrees
    Frames(120);
    EXPECT_NEAR(manager_->lastTargetAngle, 90.0f, 0.5f);
    // The truck itself is never turned and faces +z, so 90 can come only from its motion. If this
    // creep counted as a heading, the angle would fall to 0.
    mover_->velocity = {0.0f, 0.0f, 0.5f};  // creeping north at 0.5 m/s is "stationary"
    Frames(120);
    EXPECT_NEAR(manager_->lastTargetAngle, 90.0f, 0.5f);
    const glm::vec3 behind = truck_->transform().position() - camera_->transform().position();
    EXPECT_GT(behind.x, 14.0f);  // still looking along +x from behind
}

TEST_F(CameraManagerTest, BackingUpKeepsTheCameraBehindTheCab) {
    truck_->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    EnterMap(0);
    mover_->velocity = {10.0f, 0.0f, 0.0f};  // forwards along +x
    Frames(120);
    // Following the motion alone would turn the heading to 270 here; 300 frames (5 s) leave time
    // for such a swing to show.
    mover_->velocity = {-3.0f, 0.0f, 0.0f};  // backing up, still facing +x
    Frames(300);
    EXPECT_NEAR(manager_->lastTargetAngle, 90.0f, 0.5f);
    const glm::vec3 behind = truck_->transform().position() - camera_->transform().position();
    EXPECT_GT(behind.x, 10.0f);
}

// The wrap-around teleport moves the truck and the camera in the same frame: every later frame must look
// exactly like the same drive without the teleport, shifted by the map size.
TEST_F(CameraManagerTest, TeleportMovesTheCameraWithoutAJumpOrATurn) {
    for (int angle : {0, 2, 3, 4}) {
        SCOPED_TRACE(angle);
        const glm::vec3 shift(-2000.0f, 0.0f, 0.0f);
        std::vector<glm::vec3> offsets[2];
        std::vector<glm::quat> rotations[2];
        for (int run = 0; run < 2; ++run) {
            truck_->transform().SetPositionAndRotation({990.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
            camera_->transform().SetPositionAndRotation({990.0f, 5.0f, -15.0f}, glm::quat(1, 0, 0, 0));
            // The manager keeps its last position and velocity between frames. Without this reset
            // the truck's jump back to the start would count as motion in the next run.
            manager_->lastPosition = truck_->transform().position();
            manager_->lastVelocity = {};
            manager_->useVelocityOverride = false;
            EnterMap(angle);
            mover_->velocity = {12.0f, 0.0f, 6.0f};
            Frames(90);
            if (run == 1) {
                // After 1.5 s at 12 m/s the truck is at x = 990 + 18 = 1008; the shift puts it at
                // -992. The camera gets the same shift before the next frame runs.
                truck_->transform().SetPosition(truck_->transform().position() + shift);
                manager_->SeamlessTeleport(shift);
            }
            for (int i = 0; i < 30; ++i) {
                Frames(1);
                offsets[run].push_back(camera_->transform().position() - truck_->transform().position());
                rotations[run].push_back(camera_->transform().rotation());
            }
        }
        for (std::size_t i = 0; i < offsets[0].size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_LT(glm::distance(offsets[0][i], offsets[1][i]), 0.01f);
            // A quaternion and its negative are the same turn, hence the absolute value. 0.99999
            // allows a difference of about half a degree.
            EXPECT_GT(std::abs(glm::dot(rotations[0][i], rotations[1][i])), 0.99999f);
        }
    }
}

TEST_F(CameraManagerTest, ATeleportAheadOfTheTruckHoldsTheCameraUntilTheTruckArrives) {
    EnterMap(3);
    mover_->velocity = {10.0f, 0.0f, 0.0f};
    Frames(60);
    const glm::vec3 shift(0.0f, 0.0f, 1500.0f);
    manager_->SeamlessTeleport(shift);  // the truck is still on the old side of the map
    const glm::vec3 held = camera_->transform().position();
    Frames(1);
    EXPECT_LT(glm::distance(camera_->transform().position(), held), 1e-4f);
    EXPECT_TRUE(manager_->hasBeenTeleported);
    // The truck follows with the same shift, and the next frame has to see it arrive, clear the
    // flag and follow again at the near view's 15 m.
    truck_->transform().SetPosition(truck_->transform().position() + shift);
    Frames(1);
    EXPECT_FALSE(manager_->hasBeenTeleported);
    EXPECT_NEAR(HorizontalDistance(), 15.0f, 0.2f);
}

TEST_F(CameraManagerTest, MenuModeUsesTheShowroomPointAndTheFovOptionAppliesOnTheRoad) {
    GameObject& hangar = world_.CreateObject("Hangar Point");
    hangar.transform().SetPosition({5.0f, 2.0f, -8.0f});
    manager_->hangarCameraTransform = &hangar.transform();
    // No map has been entered, so the value is only stored and the camera keeps the menu's 60. On
    // the road it applies in full, and first person gets 60 + 15 / 2 = 67.5.
    manager_->SetPlayerFieldOfView(75.0f);
    EXPECT_FLOAT_EQ(camera_->fieldOfView, 60.0f);  // still in the menu
    Frames(1);
    EXPECT_EQ(camera_->transform().position(), glm::vec3(5.0f, 2.0f, -8.0f));
    EnterMap(0);
    EXPECT_FLOAT_EQ(camera_->fieldOfView, 75.0f);
    manager_->SetCameraAngle(1, false);
    EXPECT_FLOAT_EQ(camera_->fieldOfView, 67.5f);
    EXPECT_FLOAT_EQ(prefs_.GetFloat("Controls_CameraFOV"), 75.0f);
    manager_->SetCameraMode(CameraMode::Menu);
    EXPECT_FLOAT_EQ(camera_->fieldOfView, 60.0f);
}

}  // namespace
}  // namespace hv::controls

namespace hv::controls {
namespace {

TEST(DisplayCameraTimeInfo, StampsDayFirstWithTheTwentyFourHourClock) {
    using namespace std::chrono;
    // Day 7 and month 3 differ, so swapped fields would show; 21 rules out a twelve-hour clock,
    // and the single digits check the zero padding.
    const core::LocalDateTime when = local_days{year{2026} / 3 / 7} + hours{21} + minutes{5} + seconds{9};
    EXPECT_EQ(DisplayCameraTimeInfo::StampText(when), "07/03/2026\n21:05:09");
}

}  // namespace
}  // namespace hv::controls

namespace hv::controls {
namespace {

TEST_F(CameraManagerTest, WithoutItsOwnShowroomPointTheMenuLooksFromTheActiveYards) {
    GameObject& yardObject = world_.CreateObject("Yard");
    // The manager is not handed this yard and has to find it by itself. Its own point is unset
    // here, so the yard's is used.
    auto& yard = yardObject.AddComponent<driving::YardDepotManager>();
    GameObject& showroom = world_.CreateObject("Showroom Camera");
    showroom.transform().SetPosition({40.0f, 3.0f, -12.0f});
    yard.yards.resize(1);
    yard.yards[0].hangarCameraTransform = &showroom.transform();
    Frames(1);
    EXPECT_EQ(camera_->transform().position(), glm::vec3(40.0f, 3.0f, -12.0f));

    GameObject& own = world_.CreateObject("Hangar Point");
    own.transform().SetPosition({5.0f, 2.0f, -8.0f});
    manager_->hangarCameraTransform = &own.transform();  // a configured point wins
    Frames(1);
    EXPECT_EQ(camera_->transform().position(), glm::vec3(5.0f, 2.0f, -8.0f));
}

}  // namespace
}  // namespace hv::controls

// "Couple the trailer" is a promise: whenever the prompt shows, a press couples, at any frame rate.
#include "trailer_fixture.h"

namespace hv::testing {
namespace {

using driving::TrailerHandler;

struct CouplingPromptTest : TrailerFixture {};

TEST_F(CouplingPromptTest, ThePromptShowsExactlyWhenAPressWouldCouple) {
    struct Case {
        const char* name;
        float gap, yaw;
        bool attachable;
        bool prompt, couples;
    };
    // The rows sit either side of each limit: 61 degrees is just past the 60 allowed, and half of
    // kSnapAssist beyond 4.5 m is too far for the prompt yet still couples. A press may therefore
    // reach further than the prompt, never less far.
    const Case cases[] = {
        {"lined up in reach", 2.0f, 0.0f, true, true, true},
        {"at 61 degrees", 2.0f, 61.0f, true, false, false},
        {"not to be had", 2.0f, 0.0f, false, false, false},
        {"just past the prompt's reach", 4.5f + TrailerHandler::kSnapAssist * 0.5f, 0.0f, true, false, true},
        {"well out of reach", 8.0f, 0.0f, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the flag and the placement, so each case starts from a reset trailer
        // whatever the last one did.
        managers.trailers->ResetAllTrailers();
        Record().isAttachable = c.attachable;
        PlaceTruckAhead(c.gap, c.yaw);
        hitch->ScanForTrailer();
        EXPECT_EQ(hitch->isIndicatorShown, c.prompt);
        EXPECT_EQ(managers.coupling->LinkTrailer(), c.couples);
        // 75 frames at 60 per second are 1.25 s, enough for the one-second slide and the joint.
        Frames(75);
        EXPECT_EQ(hitch->SelfJoint() != nullptr, c.couples);
        if (hitch->SelfJoint() != nullptr) managers.coupling->UnlinkTrailer();
        Frames(2);
    }
}

// Reversing onto the trailer and pressing on the first frame the prompt shows, while still rolling.
TEST_F(CouplingPromptTest, APressWhenThePromptAppearsCouplesAtLowFrameRates) {
    for (const float dt : {1.0f / 60.0f, 0.08f, 0.15f}) {
        SCOPED_TRACE("frame " + std::to_string(dt) + " s");
        managers.trailers->ResetAllTrailers();
        PlaceTruckAhead(9.0f);
        Frames(2, dt);
        bool pressed = false;
        // At 60 frames per second, 200 frames at 1.5 m/s cover about 5 m, which brings the 9 m gap
        // inside the 4.5 m reach.
        for (int f = 0; f < 200 && !pressed; ++f) {
            truckBody->SetVelocity(truck->transform().forward() * -1.5f);
            Frames(1, dt);
            if (hitch->isIndicatorShown) {
                EXPECT_TRUE(managers.coupling->LinkTrailer()) << messages.shown.back();
                pressed = true;
            }
        }
        ASSERT_TRUE(pressed) << "the prompt never showed";
        truckBody->SetVelocity(glm::vec3(0.0f));
        // Scales with the frame time: at 0.08 s, 18 + 2 = 20 frames make 1.6 s.
        Frames(static_cast<int>(1.5f / dt) + 2, dt);
        EXPECT_NE(hitch->SelfJoint(), nullptr);
        EXPECT_LT(KingpinGap(), 0.3f);
        managers.coupling->UnlinkTrailer();
        Frames(2, dt);
    }
}

}  // namespace
}  // namespace hv::testing

/*
 * Checks the easing curves alone, then tweens that animate a UiRect or UiImage on the same object
 * while a world advances frame by frame. The fixture tests set the tween's public fields, let it
 * run and read the result back from the animated component. One test starts the tween with Play;
 * the others rely on it starting by itself in the first frame.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/easing.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tween.h"

namespace hv::ui {
namespace {

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the Easing values running without gaps from 0 up to Count, so a curve added before
    // Count is covered as well.
    for (int e = 0; e < int(Easing::Count); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Ease(Easing(e), 0.0f), 0.0f);
        EXPECT_EQ(Ease(Easing(e), 1.0f), 1.0f);
        EXPECT_EQ(Ease(Easing(e), -2.0f), 0.0f);  // progress outside 0..1 is clamped
        EXPECT_EQ(Ease(Easing(e), 5.0f), 1.0f);
        // NaN fails every ordering comparison, so a plain clamp can let it through; here it must
        // count as no progress.
        EXPECT_EQ(Ease(Easing(e), NAN), 0.0f);
    }
    EXPECT_GT(Ease(Easing::BackOut, 0.7f), 1.0f);  // overshoots on the way
    EXPECT_LT(Ease(Easing::BackIn, 0.2f), 0.0f);
    EXPECT_NEAR(Ease(Easing::QuadInOut, 0.5f), 0.5f, 1e-6f);
}

struct TweenFixture : ::testing::Test {
    World world;
    // The references bind in declaration order, so world must come before object, and object
    // before its components.
    GameObject& object = world.CreateObject("panel");
    UiRect& rect = object.AddComponent<UiRect>();
    UiTween& tween = object.AddComponent<UiTween>();
    void Run(float seconds) {
        // Runs whole 0.1 s frames until the float sum reaches the requested time, so 0.35 would
        // run four frames.
        for (float t = 0.0f; t < seconds; t += 0.1f) world.Frame(0.1);
    }
};

TEST_F(TweenFixture, EndsExactlyOnTargetAndReportsIt) {
    struct Case {
        TweenProperty property;
        glm::vec4 from, to;
    };
    const Case cases[] = {
        {TweenProperty::Position, {0, 0, 0, 0}, {-333.3f, 17.1f, 0, 0}},
        {TweenProperty::Scale, {0.1f, 0.1f, 0, 0}, {1.3f, 0.7f, 0, 0}},
        {TweenProperty::Alpha, {0, 0, 0, 0}, {0.73f, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        tween.property = c.property;
        tween.from = c.from;
        tween.to = c.to;
        // The curve overshoots, and 0.35 s is no multiple of the 0.1 s frame, so the fourth frame
        // passes the end. The exact comparisons below hold only if the finished tween lands on
        // `to` itself.
        tween.easing = Easing::ElasticOut;
        tween.duration = 0.35f;
        int finished = 0;
        auto token = tween.onFinished.Subscribe([&] { ++finished; });
        tween.Play();
        Run(1.0f);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(tween.playing());
        EXPECT_EQ(rect.translation,
                  c.property == TweenProperty::Position ? glm::vec2(c.to) : rect.translation);
        if (c.property == TweenProperty::Scale) {
            EXPECT_EQ(rect.scale, glm::vec2(c.to));
        }
        if (c.property == TweenProperty::Alpha) {
            EXPECT_EQ(rect.alpha, c.to.x);
        }
        // The handler captures this iteration's `finished` by reference, so it has to go before
        // that variable does.
        tween.onFinished.Unsubscribe(token);
    }
}

TEST_F(TweenFixture, ColourTweenRunsOnRealTimeWhilePaused) {
    auto& image = object.AddComponent<UiImage>();
    tween.property = TweenProperty::Color;
    tween.from = {1, 1, 1, 1};
    tween.to = {1, 0, 0, 0.5f};
    tween.duration = 0.5f;
    world.SetTimeScale(0.0f);
    Run(1.0f);  // Start plays it; the paused clock does not hold it
    EXPECT_EQ(image.color, tween.to);
}

TEST_F(TweenFixture, ScaledTweenWaitsForTheClockAndDelay) {
    tween.property = TweenProperty::Alpha;
    tween.from = {0, 0, 0, 0};
    tween.to = {1, 0, 0, 0};
    // The colour test leaves this at its default and runs while paused; here the tween must follow
    // scaled time.
    tween.ignoreTimeScale = false;
    tween.delay = 0.5f;
    tween.duration = 0.2f;
    world.Frame(0.1);
    EXPECT_EQ(rect.alpha, 0.0f);
    world.SetTimeScale(0.0f);
    // Two seconds would outlast the 0.5 s delay plus the 0.2 s duration if paused time counted
    // towards either.
    Run(2.0f);
    EXPECT_EQ(rect.alpha, 0.0f);
    world.SetTimeScale(1.0f);
    Run(1.0f);
    EXPECT_EQ(rect.alpha, 1.0f);
}

TEST_F(TweenFixture, PingPongComesBack) {
    tween.property = TweenProperty::Position;
    tween.from = {0, 0, 0, 0};
    tween.to = {100, 0, 0, 0};
    tween.easing = Easing::Linear;
    tween.loop = TweenLoop::PingPong;
    tween.duration = 1.0f;
    for (int i = 0; i < 10; ++i) world.Frame(0.1);  // starts and runs in the first frame
    EXPECT_NEAR(rect.translation.x, 100.0f, 1e-2f);
    // Five more frames are half of the way back: 100 - 0.5 * 100 = 50.
    for (int i = 0; i < 5; ++i) world.Frame(0.1);
    EXPECT_NEAR(rect.translation.x, 50.0f, 1e-2f);
    EXPECT_TRUE(tween.playing());
}

}  // namespace
}  // namespace hv::ui

/*
 * Checks how a JSON list of timed input events is parsed and then played into an InputState.
 * InputScript::Parse gives a script, or nothing and an error text. InputFrameSystem, once added to
 * a World, applies the events due in each frame, and the tests read the InputState after
 * World::Frame returns. Frames count from zero, so the first Frame call plays frame 0. The last
 * test drives InputState directly, without a script.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"

namespace hv {
namespace {

TEST(InputScript, RejectsMalformedScriptsWithAReason) {
    struct Case {
        const char* json;
        const char* expectedFragment;
    };
    // 1e300 is valid JSON and fits a double, but it is far beyond the largest float, so it has to
    // be reported as a problem.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"{\"frames\": []}", "no \"events\""},
        {"{\"events\": 3}", "must be a list"},
        {"[{\"axes\": {}}]", "needs a \"frame\""},
        {"[{\"frame\": -1}]", "needs a \"frame\""},
        {"[{\"frame\": 1.5}]", "needs a \"frame\""},
        {"[{\"frame\": 0, \"axes\": {\"Vertical\": \"fast\"}}]", "axis \"Vertical\""},
        {"[{\"frame\": 0, \"axes\": {\"Vertical\": 1e300}}]", "axis \"Vertical\" is out of range"},
        {"[{\"frame\": 0, \"buttons\": {\"btn_select\": \"yes\"}}]", "button \"btn_select\""},
        {"[7]", "event 0 is not an object"},
        {"[{\"frame\": 0, \"acceleration\": [0, 1]}]", "three numbers"},
        {"[{\"frame\": 0, \"acceleration\": [0, 1e300, 0]}]", "three numbers"},
        {"[{\"frame\": 0, \"touches\": [1]}]", "finger numbers"},
        {"[{\"frame\": 0, \"touches\": {\"one\": [0.5, 0.5]}}]", "finger \"one\""},
        {"[{\"frame\": 0, \"touches\": {\"1\": [0.5]}}]", "finger \"1\" must be"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.json, error)) << c.json;
        // Only a fragment is looked for, so the rest of the wording can change without breaking
        // the test.
        EXPECT_NE(error.find(c.expectedFragment), std::string::npos) << c.json << " -> " << error;
    }
}

TEST(InputScript, NumberedButtonsArePressedWhenNotZero) {
    std::string error;
    // 4294967296 is 2^32, whose low 32 bits are all zero, so cutting it down to 32 bits would
    // wrongly read as not pressed. The last value is the largest unsigned 64-bit number. The
    // script here is a bare list, without the "events" wrapper.
    const auto script = InputScript::Parse(
        R"([{"frame": 0, "buttons": {"a": 4294967296, "b": 0, "c": -1, "d": 18446744073709551615}}])", error);
    ASSERT_TRUE(script) << error;
    const auto& buttons = script->events.at(0).buttons;
    EXPECT_TRUE(buttons.at("a"));
    EXPECT_FALSE(buttons.at("b"));
    EXPECT_TRUE(buttons.at("c"));
    EXPECT_TRUE(buttons.at("d"));
}

TEST(InputScript, ValuesHoldUntilChangedAndButtonsGetEdges) {
    std::string error;
    // Frame 2 is listed before frame 0 on purpose: events take effect by their frame number, not
    // by their place in the list.
    auto script = InputScript::Parse(R"({"events": [
        {"frame": 2, "buttons": {"btn_select": true}},
        {"frame": 0, "axes": {"Vertical": 1.0}},
        {"frame": 3, "axes": {"Vertical": -0.5}, "buttons": {"btn_select": false}}]})",
                                     error);
    ASSERT_TRUE(script) << error;
    InputState input;
    World world;
    InputFrameSystem system(input, std::move(script));
    world.AddSystem(&system);

    struct Seen {
        float vertical;
        bool held, down, up;
    };
    std::vector<Seen> seen;
    // The state is sampled after every frame because an edge shows for one frame only. The button
    // goes down in frame 2 and up in frame 3, and by frame 4 both edges are gone. Vertical stays
    // at 1.0 until frame 3 sets -0.5.
    for (int f = 0; f < 5; ++f) {
        world.Frame(0.016);
        seen.push_back({input.GetAxis("Vertical"), input.GetButton("btn_select"),
                        input.GetButtonDown("btn_select"), input.GetButtonUp("btn_select")});
    }
    EXPECT_FLOAT_EQ(seen[0].vertical, 1.0f);
    EXPECT_FLOAT_EQ(seen[2].vertical, 1.0f);
    EXPECT_FLOAT_EQ(seen[3].vertical, -0.5f);
    EXPECT_FALSE(seen[1].held);
    EXPECT_TRUE(seen[2].held && seen[2].down && !seen[2].up);
    EXPECT_TRUE(!seen[3].held && !seen[3].down && seen[3].up);
    EXPECT_TRUE(!seen[4].held && !seen[4].down && !seen[4].up);
}

TEST(InputScript, FeedsTheAccelerometerAndFingersThatHoldUntilLifted) {
    std::string error;
    auto script = InputScript::Parse(R"({"events": [
        {"frame": 0, "acceleration": [0.0, -0.5, -0.85], "touches": {"1": [0.25, 0.5]}},
        {"frame": 2, "touches": {"1": [0.5, 0.5], "2": [1.0, 0.0]}},
        {"frame": 3, "acceleration": null, "touches": {"1": null}}]})",
                                     error);
    ASSERT_TRUE(script) << error;
    InputState input;
    World world;
    InputFrameSystem system(input, std::move(script));
    world.AddSystem(&system);
    using Phase = InputState::Touch::Phase;
    // Searches the touch list afresh on each call, since the list changes from frame to frame.
    // Script finger n carries the id kFirstTouchId + n; null means that no such touch is listed.
    auto finger = [&](int n) -> const InputState::Touch* {
        for (const auto& t : input.touches())
            if (t.id == InputFrameSystem::kFirstTouchId + n) return &t;
        return nullptr;
    };
    world.Frame(0.016);
    ASSERT_TRUE(input.hasAccelerometer());
    EXPECT_FLOAT_EQ(input.acceleration()->y, -0.5f);
    ASSERT_NE(finger(1), nullptr);
    EXPECT_EQ(finger(1)->phase, Phase::Began);
    EXPECT_EQ(finger(1)->position, glm::vec2(320.0f, 360.0f));  // fractions of 1280x720, from the bottom
    world.Frame(0.016);
    // Frame 1 has no event, so the finger holds its place and goes from Began to Stationary.
    EXPECT_EQ(finger(1)->phase, Phase::Stationary);
    world.Frame(0.016);
    EXPECT_EQ(finger(1)->phase, Phase::Moved);
    // In the script y = 0.0 is the top edge, which is 720 when counted from the bottom.
    EXPECT_EQ(finger(2)->position, glm::vec2(1280.0f, 720.0f));
    world.Frame(0.016);
    EXPECT_FALSE(input.hasAccelerometer());  // the sensor went away
    // A lifted finger stays listed for one more frame as Ended and is gone in the next. Finger 2
    // was never set to null, so it remains.
    EXPECT_EQ(finger(1)->phase, Phase::Ended);
    world.Frame(0.016);
    EXPECT_EQ(finger(1), nullptr);
    EXPECT_NE(finger(2), nullptr);
}

TEST(InputState, TapBetweenTwoFramesStillCountsAsOnePress) {
    InputState input;
    // Both changes come before BeginFrame and would cancel out if only the latest state counted.
    // The first frame reports the press, and the release is held back until the second.
    input.SetButton("horn", true);
    input.SetButton("horn", false);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("horn"));
    EXPECT_TRUE(input.GetButton("horn"));
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonUp("horn"));
    EXPECT_FALSE(input.GetButton("horn"));
}

}  // namespace
}  // namespace hv

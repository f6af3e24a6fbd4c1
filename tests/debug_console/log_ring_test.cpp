/*
 * Checks the two halves of the debug console on their own, without a World. The ring takes
 * captured lines, counts repeats, drops the oldest and holds one selected message. The tap code
 * turns each screen release into a digit and reports when the latest digits match the unlock
 * sequence.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/debug_console/log_ring.h"
#include "services/debug_console/tap_code.h"

namespace hv::debug_console {
namespace {

TEST(LogRing, IdenticalMessagesInARowAreClampedAfterFive) {
    LogRing ring;
    for (int i = 0; i < 6; ++i) ring.Capture("wheel slip", LogKind::Warning);
    // The sixth identical line is dropped, so the count stays at five while clamping is on.
    EXPECT_EQ(ring.entries().size(), 5u);
    EXPECT_TRUE(ring.isClamping());
    ring.Capture("wheel slip", LogKind::Warning);
    EXPECT_EQ(ring.entries().size(), 5u);
    ring.Capture("coupled", LogKind::Log);
    EXPECT_FALSE(ring.isClamping());
    ring.Capture("wheel slip", LogKind::Warning);
    // The lines dropped while clamping do not come back: 5 kept + "coupled" + 1 new repeat = 7.
    EXPECT_EQ(ring.entries().size(), 7u);
    EXPECT_EQ(ring.entries().back().stringType, LogKind::Warning);
}

TEST(LogRing, EditorLinesCountForRepeatsButAreNeverKept) {
    LogRing ring;
    ring.Capture("Editor: reimport", LogKind::Log);
    EXPECT_TRUE(ring.entries().empty());
    // With the capture above this makes six in a row, the same number that starts clamping for
    // ordinary lines.
    for (int i = 0; i < 5; ++i) ring.Capture("Editor: reimport", LogKind::Log);
    EXPECT_TRUE(ring.isClamping());
    EXPECT_TRUE(ring.entries().empty());
}

TEST(LogRing, KeepsTheNewestTwentyAndASelectionEndsWithTheNextLine) {
    LogRing ring;
    // The number makes each text different, so the repeat clamp stays out of the way.
    for (int i = 0; i < 25; ++i) ring.Capture("line " + std::to_string(i), LogKind::Log, "detail");
    ASSERT_EQ(ring.entries().size(), 20u);
    EXPECT_EQ(ring.entries().front().visibleString, "line 5");
    EXPECT_EQ(ring.entries().back().visibleString, "line 24");
    ring.Target(3);
    EXPECT_EQ(ring.targetingMessageId(), 3);
    // Twenty entries have the indices 0 to 19, so 20 is the first one past the end and selects
    // nothing.
    ring.Target(20);
    EXPECT_EQ(ring.targetingMessageId(), -1);
    ring.Target(3);
    ring.Capture("another", LogKind::Error);
    EXPECT_EQ(ring.targetingMessageId(), -1);
    ring.Clear();
    EXPECT_TRUE(ring.entries().empty());
}

// Where a release lands, as the digits of the code: 1 = right-middle column only, 2 = neither,
// 3 = both, 4 = upper-middle row only (y measured from the bottom).
void Tap(TapCode& code, char digit, bool& opened) {
    const float w = 1000.0f, h = 800.0f;
    // On this screen the halves lie at x = 500 and y = 400, with one value on each side of both.
    const float inX = 600.0f, outX = 100.0f, inY = 500.0f, outY = 100.0f;
    switch (digit) {
        case '1':
            opened = code.Release(inX, outY, w, h);
            break;
        case '2':
            opened = code.Release(outX, outY, w, h);
            break;
        case '3':
            opened = code.Release(inX, inY, w, h);
            break;
        default:
            opened = code.Release(outX, inY, w, h);
            break;
    }
}

TEST(TapCode, TheLastSixteenDigitsOpenTheConsole) {
    TapCode code;
    bool opened = false;
    // Four stray digits come first, to show that earlier taps do not spoil a correct sequence
    // after them.
    for (char d : std::string("3332")) Tap(code, d, opened);
    EXPECT_FALSE(opened);
    const std::string sequence(TapCode::kUnlockSequence);
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        Tap(code, sequence[i], opened);
        EXPECT_EQ(opened, i + 1 == sequence.size()) << i;
    }
    // Opening empties the typed digits, so a single further tap cannot match again.
    EXPECT_TRUE(code.typed().empty());
    // The edges of the quarter belong to the outside.
    code.Release(500.0f, 400.0f, 1000.0f, 800.0f);
    EXPECT_EQ(code.typed(), "2");
}

}  // namespace
}  // namespace hv::debug_console

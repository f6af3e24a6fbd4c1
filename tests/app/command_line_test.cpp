/*
 * Passes argument lists to ParseCommandLine and checks the resulting Command: which kind of run it
 * is, the options, and the words kept for a subcommand. A refused list must return false and leave
 * a reason in the error string.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace hv::app {
namespace {

TEST(CommandLine, HeadlessRunOptions) {
    Command c;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--headless", "--frames", "120", "--fixed-dt", "0.0166667", "--seed", "42",
                                  "--input", "drive.json", "--state-hash", "--data-dir", "saves/x"},
                                 c, error))
        << error;
    EXPECT_EQ(c.kind, CommandKind::RunGame);
    EXPECT_TRUE(c.options.headless);
    EXPECT_EQ(*c.options.frames, 120u);
    EXPECT_NEAR(c.options.fixedDt, 0.0166667, 1e-9);
    EXPECT_EQ(c.options.seed, 42u);
    EXPECT_EQ(c.options.inputScript, "drive.json");
    EXPECT_TRUE(c.options.stateHash);
    EXPECT_EQ(c.options.dataDir, "saves/x");
}

// Options before the word prefs belong to the program, and everything after it is passed on
// untouched. Here --frames 3 stays two plain words instead of setting a frame count.
TEST(CommandLine, PrefsSubcommandKeepsItsArguments) {
    Command c;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--data-dir", "saves/d", "prefs", "set", "--frames", "3"}, c, error));
    EXPECT_EQ(c.kind, CommandKind::Prefs);
    EXPECT_EQ(c.options.dataDir, "saves/d");
    EXPECT_EQ(c.subcommandArgs, (std::vector<std::string>{"set", "--frames", "3"}));
}

TEST(CommandLine, BadValuesAreRejectedWithAReason) {
    // These cover a missing value, text or a negative number as a count, a zero time step, a size
    // with one dimension, a well-formed size that is still refused, an unknown level and an
    // unknown option.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},        {"--frames", "ten"},     {"--frames", "-1"},
        {"--fixed-dt", "0"}, {"--fixed-dt", "abc"},   {"--size", "800"},
        {"--size", "10x10"}, {"--log-level", "loud"}, {"--bogus"},
    };
    for (const auto& args : cases) {
        Command c;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, c, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(CommandLine, EmptyValuesAreRefusedNotTakenAsNotGiven) {
    // An unset variable in a script ("--data-dir $DIR") must not fall back to the real profile.
    for (const char* option : {"--data-dir", "--content-dir", "--input", "--screenshot", "--autoplay-shots",
                               "--screen", "--camera-at", "--demo", "--map", "--seed", "--autoplay"}) {
        Command c;
        std::string error;
        EXPECT_FALSE(ParseCommandLine({option, ""}, c, error)) << option;
        // The reason must mention emptiness, so a general complaint about a bad number would not
        // do for --seed or --map.
        EXPECT_NE(error.find("empty"), std::string::npos) << option << ": " << error;
    }
    Command c;
    std::string error;
    // A subcommand following the empty value does not rescue it.
    EXPECT_FALSE(ParseCommandLine({"--data-dir", "", "prefs", "list"}, c, error));
}

}  // namespace
}  // namespace hv::app

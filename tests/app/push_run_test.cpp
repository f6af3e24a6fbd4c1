#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "run_game_binary.h"
#include "support/temp_dir.h"

namespace hv::app {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The running game picks a tray-opened message up, puts up the click lock, quits and opens the link as
// it quits, through the opener the data folder's device.json names (a stub that records its argument).
TEST(PushRunTest, ATrayOpenedLinkQuitsTheRunningGameAndOpensTheLink) {
    const test::TempDir data("push-run");
    const std::filesystem::path record = data / "opened.txt";
    {
        std::ofstream stub(data / "record-url");
        stub << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record.string() << "'\n";
    }
    std::filesystem::permissions(data / "record-url", std::filesystem::perms::owner_all);
    std::ofstream(data / "device.json")
        << R"({"urlOpener": [")" << (data / "record-url").string() << R"("]})";

    // Stops on its own after many frames should the message never arrive, so the test cannot hang.
    std::future<test::RunResult> game = std::async(std::launch::async, [&] {
        return test::RunGame("--headless --no-render --sim-ads on --frames 200000 --data-dir " +
                             data.path().string());
    });
    // Listening once its registration token is kept.
    const std::filesystem::path token = data / "push" / "registration_token";
    for (int i = 0; i < 3000 && !std::filesystem::exists(token); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(token)) << "the game's messaging never started";

    const test::RunResult sent =
        test::RunGame("push send --data-dir " + data.path().string() +
                      " --title Sale --body Trucks --link https://example.org/x --opened");
    EXPECT_EQ(sent.exitCode, 0) << sent.err;
    const test::RunResult run = game.get();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("Message opening url: https://example.org/x"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("no click lock"), std::string::npos) << "the click lock was not put up";
    EXPECT_EQ(run.err.find("Stopped after 200000 frames"), std::string::npos) << "the game did not quit";
    std::string opened;
    for (int i = 0; i < 500 && opened.empty(); ++i) {  // the opener runs on its own after the game quits
        opened = ReadAll(record);
        if (opened.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(opened, "https://example.org/x\n");
}

}  // namespace
}  // namespace hv::app

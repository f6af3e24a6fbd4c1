/*
 * Checks how screen files become screen definitions, and what happens when they are bad. Loading
 * does not stop at a problem: each one goes into an issue list as a message with the path of the
 * offending key, and the caller still gets what could be read. The tests go from the shipped
 * folder, through one parsed document full of mistakes, to a temporary folder with a cut-off file
 * and a duplicate, from which a whole interface is then built.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/screens/screen_builder.h"
#include "core/screens/screen_loader.h"
#include "core/screens/screen_manager.h"
#include "core/screens/screen_table.h"
#include "engine/core/world.h"
#include "support/temp_dir.h"

namespace hv::core {
namespace {

using nlohmann::json;

TEST(ScreenLoaderTest, ShippedScreensLoadCleanAndCoverEveryScreen) {
    content::ContentIssues issues;
    // The path is joined by the compiler from two adjacent literals, so the macro has to expand to
    // a quoted string.
    const std::vector<ScreenDef> screens = LoadScreenFolder(HAULVANE_CONTENT_DIR "/screens", issues);
    std::ostringstream report;
    issues.Print(report);
    EXPECT_TRUE(issues.empty()) << report.str();
    EXPECT_EQ(screens.size(), AllScreens().size() - 1);  // all but Unknown
}

TEST(ScreenLoaderTest, ProblemsAreReportedWithTheirPath) {
    // Widget 1 holds three mistakes at once (anchor, event, no caption), which shows that reading
    // goes on after the first one in the same widget.
    const json root = json::parse(R"({
        "schemaVersion": 1, "screen": "Pause", "colour": "#ffffff",
        "widgets": [
            {"type": "button", "anchor": "Center", "size": [100, 50], "action": "PauseTheGame", "text": "x"},
            {"type": "button", "anchor": "Centre", "size": [100, 50], "action": "PauseGame", "event": "OnHover"},
            {"type": "panel", "anchor": "Top", "size": [-5, 10], "children": [
                {"type": "icon", "anchor": "Center", "size": [10, 10], "icon": "rocket"},
                {"type": "label", "anchor": "Center", "size": [10, 10], "text": "hi", "action": "PauseGame", "fontSize": 500}
            ]},
            "not a widget"
        ]})");
    content::ContentIssues issues;
    const ScreenDef def = LoadScreenDef(root, "screens/pause.json", issues);
    std::ostringstream report;
    issues.Print(report);
    // Paths count from zero and follow the nesting: widgets[2].children[1].fontSize is the second
    // child of the third widget.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"unknown key", "colour"},
        {"unknown button action \"PauseTheGame\"", "widgets[0].action"},
        {"unknown value \"Centre\"", "widgets[1].anchor"},
        {"unknown event type \"OnHover\"", "widgets[1].event"},
        {"a button needs a caption or an icon", "widgets[1].text"},
        {"must be positive", "widgets[2].size"},
        {"unknown icon \"rocket\"", "widgets[2].children[0].icon"},
        {"only buttons take this key", "widgets[2].children[1].action"},
        {"between 6 and 200", "widgets[2].children[1].fontSize"},
        {"a widget must be an object", "widgets[3]"},
    };
    for (const auto& [message, path] : expected)
        EXPECT_TRUE(issues.Contains(message, path)) << message << "\n" << report.str();
    // Contains alone would miss surplus reports; the equal count proves that these ten are the
    // only ones.
    EXPECT_EQ(issues.size(), expected.size()) << report.str();
    // The file still gives a screen: the good parts with defaults where a value was bad.
    EXPECT_EQ(def.type, ScreenType::Pause);
    // One definition per entry of the top-level array, the bare string included, so later widgets
    // keep their index. It is an assertion because the next lines read element 1.
    ASSERT_EQ(def.widgets.size(), 4u);
    EXPECT_EQ(def.widgets[1].action, ButtonType::PauseGame);
    // The rejected OnHover falls back to OnClick, while the valid action beside it is kept.
    EXPECT_EQ(def.widgets[1].event, EventType::OnClick);
}

TEST(ScreenLoaderTest, BrokenOrMissingFilesLeaveAUsableStandIn) {
    const test::TempDir dir("screens-loader");
    std::filesystem::create_directories(dir / "screens");
    // The array and the object are never closed, so this is not valid JSON. The temporary stream
    // closes at the end of the statement, which puts the text on disk before the folder is loaded.
    std::ofstream(dir / "screens" / "menu.json") << R"({"schemaVersion": 1, "screen": "Menu", "widgets": [)";
    std::ofstream(dir / "screens" / "pause.json")
        << R"({"schemaVersion": 1, "screen": "Pause", "widgets": []})";
    std::ofstream(dir / "screens" / "pause2.json")
        << R"({"schemaVersion": 1, "screen": "Pause", "widgets": []})";
    content::ContentIssues issues;
    const std::vector<ScreenDef> screens = LoadScreenFolder(dir / "screens", issues);
    // Only Pause survives: the menu file cannot be parsed, and the second Pause is reported
    // against pause.json instead of being added.
    EXPECT_EQ(screens.size(), 1u);
    EXPECT_TRUE(issues.Contains("also defined in screens/pause.json", "screen"));
    EXPECT_TRUE(issues.Contains("no file defines the screen \"Menu\""));

    // Every screen still exists and the menu's stand-in offers a way on.
    World world;
    // This call takes the content folder itself, whereas LoadScreenFolder above was given its
    // screens subfolder.
    ScreenManager& manager = BuildInterface(world, LoadScreensLogged(dir.path()));
    for (const ScreenInfo& info : AllScreens()) {
        if (info.type == ScreenType::Unknown) continue;
        EXPECT_NE(manager.screenObj[static_cast<std::size_t>(info.type)], nullptr) << info.name;
    }
    EXPECT_NE(FindWidget(*manager.screenObj[static_cast<std::size_t>(ScreenType::Menu)], "face"), nullptr);
}

}  // namespace
}  // namespace hv::core

/*
 * Feeds the content loader and the map validator JSON with deliberate mistakes in it and checks
 * which issues come back, under which file and path. The map checks start from the shared small
 * map, change it in memory and pass through LoadAndValidate, which gathers the problems of loading
 * and of validation in one issue list. The other tests call ParseContent, LoadContent or LoadMap
 * directly, to cover unreadable text, a content folder on disk and a field of the wrong type.
 * Problems are expected as entries in the issue list, not as exceptions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/content/content_fixture.h"
#include "core/content/content_loader.h"
#include "core/content/content_validator.h"
#include "support/temp_dir.h"

namespace hv::content {
namespace {

using nlohmann::json;

// The map and the problems found on the way to it, so one run can be checked for both.
struct Checked {
    MapDef map;
    ContentIssues issues;
};

// Loads one map next to the small catalogues and runs the map checks on it.
Checked LoadAndValidate(const json& mapJson) {
    Checked out;
    LoadedContent content;
    // The trailers go in before the map is validated, because the yard's trailer spots refer to
    // trailers by name and ValidateMap gets the known names from this content.
    LoadTrailers(testing::SmallCatalogues()["trailers"], "trailers.json", out.issues, content);
    out.map = LoadMap(mapJson, "maps/test.json", out.issues);
    // Validation runs even if loading already reported something, so one mistake can leave issues
    // from both steps. That is why the tests search for a message and do not count issues here.
    ValidateMap(out.map, content, out.issues);
    return out;
}

// Turns the list into text for a failed expectation, so the log shows what was reported instead of
// the expected message.
std::string Describe(const ContentIssues& issues) {
    std::ostringstream s;
    issues.Print(s);
    return s.str();
}

// Besides the absence of issues, this pins values the fixture leaves out: intersectionId -1 and
// proximityThreshold 90 are not in its JSON, so they come from the defaults.
TEST(ContentLoader, SmallMapLoadsCleanWithDefaults) {
    const Checked c = LoadAndValidate(testing::SmallMap());
    EXPECT_TRUE(c.issues.empty()) << Describe(c.issues);
    ASSERT_EQ(c.map.roads.size(), 4u);
    const LaneDef& lane = c.map.roads[0].lanes[0];
    // The lane runs from (0, 0, 0) to (0, 0, 200) without control points, so its length is the
    // plain distance of 200.
    EXPECT_FLOAT_EQ(lane.curve.cachedLength, 200.0f);  // measured on load
    EXPECT_EQ(lane.joints, (std::vector<JointLaneData>{{1, 0}}));
    EXPECT_FALSE(lane.hasAuthoredDirections);             // no "dirs": worked out from the curve
    EXPECT_NEAR(lane.curve.cachedDir[0].w, 1.0f, 1e-5f);  // heading +z
    EXPECT_EQ(c.map.roads[0].intersectionId, -1);
    EXPECT_FLOAT_EQ(c.map.yard.proximityThreshold, 90.0f);
    EXPECT_FLOAT_EQ(c.map.destinations[0].dropOffZone.size.z, 18.0f);
}

// One way to spoil the small map. The message is only the telling part of the full text, and the
// path is where the problem must be reported, which can differ from the place that was edited.
struct BadCase {
    const char* name;
    std::function<void(json&)> mutate;
    const char* path;
    const char* message;
};

TEST(ContentLoader, EachFaultIsReportedWithItsPath) {
    const BadCase cases[] = {
        {"missing field", [](json& m) { m.erase("name"); }, "name", "missing field \"name\""},
        {"missing nested field", [](json& m) { m["roads"][2]["lanes"][0].erase("end"); },
         "roads[2].lanes[0].end", "missing field \"end\""},
        {"wrong type", [](json& m) { m["size"] = "big"; }, "size",
         "wrong type: expected a number, found a string"},
        {"wrong vector",
         [](json& m) {
             m["spawn"]["position"] = json::array({1, 2});
         },
         "spawn.position", "expected an array of 3 numbers"},
        {"bad colour",
         [](json& m) {
             m["ground"] = {{"colour", "green"}};
         },
         "ground.colour", "malformed colour"},
        // strtol alone takes a sign or a space: a channel of -1/255.
        {"signed colour",
         [](json& m) {
             m["ground"] = {{"colour", "#-1-1-1"}};
         },
         "ground.colour", "malformed colour"},
        // Numbers the game cannot compute with, or that an int would silently wrap.
        {"huge number", [](json& m) { m["size"] = 1e30; }, "size", "number out of range"},
        {"huge position",
         [](json& m) {
             m["spawn"]["position"] = json::array({0, 7e36, 0});
         },
         "spawn.position", "number out of range"},
        {"huge lane end",
         [](json& m) {
             m["roads"][3]["lanes"][0]["end"] = json::array({0, 7e36, 0});
         },
         "roads[3].lanes[0].end", "number out of range"},
        {"wrapping id", [](json& m) { m["id"] = 4294967296LL; }, "id", "out of range for an integer"},
        {"wrapping joint",
         [](json& m) {
             // 4294967297 is 2^32 + 1, so cut to 32 bits it would become 1, the road this lane
             // really joins, and the mistake would pass unseen. The id above is 2^32, which would
             // likewise wrap to the fixture's own id 0.
             m["roads"][0]["lanes"][0]["joints"] = json::array({{4294967297LL, 0}});
         },
         "roads[0].lanes[0].joints[0]", "expected [road, lane]"},
        {"zero rotation",
         [](json& m) {
             // Only the first of the six rotations is zero; the rest are identity, so the reported
             // index has to be 0. A zero quaternion has no direction and cannot be normalised.
             m["roads"][0]["lanes"][0]["dirs"] = json::array(
                 {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}});
         },
         "roads[0].lanes[0].dirs[0]", "length zero"},
        {"too many controls",
         [](json& m) {
             m["roads"][0]["lanes"][0]["controls"] = json::array({{0, 0, 1}, {0, 0, 2}, {0, 0, 3}});
         },
         "roads[0].lanes[0].controls", "at most 2 control points"},
        {"joint to a missing road",
         [](json& m) {
             // The first joint stays valid, so the path must single out index 1 and not merely the
             // joints list. The map has roads 0 to 3 only.
             m["roads"][1]["lanes"][0]["joints"] = json::array({{2, 0}, {9, 0}});
         },
         "roads[1].lanes[0].joints[1]", "joint lane points nowhere: road 9 lane 0"},
        {"joint past the last lane",
         [](json& m) {
             m["roads"][1]["lanes"][0]["joints"] = json::array({{2, 0}, {2, 3}});
         },
         "roads[1].lanes[0].joints[1]", "road 2 lane 3 does not exist"},
        {"dead end", [](json& m) { m["roads"][3]["lanes"][0]["joints"] = json::array(); },
         "roads[3].lanes[0]", "lane leads nowhere"},
        {"lane nothing leads into",
         [](json& m) {
             // Road 3 was the only way into road 0. Sending it to road 1 keeps road 3 from being a
             // dead end, and the issue belongs to road 0, which was not edited.
             m["roads"][3]["lanes"][0]["joints"] = json::array({{1, 0}});
         },
         "roads[0].lanes[0]", "lane is unreachable"},
        {"destination far from roads",
         [](json& m) {
             // The nearest lane is the side of the loop at x = 200, so a destination at x = 400 is
             // 400 - 200 = 200 m away, the figure in the message.
             m["destinations"][0]["position"] = {400, 0, 100};
         },
         "destinations[0]", "unreachable: the nearest drivable lane is 200 m away"},
        {"spawn off the road",
         [](json& m) {
             // The middle of the loop is 100 m from each side and outside the yard's paving, which
             // spans x from -50 to -10.
             m["spawn"]["position"] = {100, 0, 100};
         },
         "spawn.position", "spawn point is off the road"},
        {"unknown trailer in the yard",
         [](json& m) { m["yard"]["trailerSpots"][0]["trailer"] = "hovercraft"; },
         "yard.trailerSpots[0].trailer", "unknown trailer \"hovercraft\""},
        {"authored direction against the lane",
         [](json& m) {
             json dirs = json::array();
             // The order is x, y, z, w, so this is a half turn about the y axis.
             for (int k = 0; k < 6; ++k) dirs.push_back({0, 1, 0, 0});  // facing -z on a lane heading +z
             m["roads"][0]["lanes"][0]["dirs"] = dirs;
         },
         "roads[0].lanes[0].dirs[0]", "does not follow the lane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh map for each case, so that no mistake carries over into the next one.
        json m = testing::SmallMap();
        c.mutate(m);
        const Checked checked = LoadAndValidate(m);
        EXPECT_TRUE(checked.issues.Contains(c.message, c.path)) << Describe(checked.issues);
        // No issue may name another file; one under trailers.json would mean that the catalogue is
        // wrong and not the map.
        for (const auto& i : checked.issues.all()) EXPECT_EQ(i.file, "maps/test.json");
    }
}

TEST(ContentLoader, CutOffLoopIsFoundThoughEveryLaneHasAWayInAndOut) {
    json m = testing::SmallMap();
    // A second clockwise loop far away: every lane has an entry and an exit, but traffic can never
    // cross between the two loops.
    for (int r = 0; r < 4; ++r) {
        // A copy, not a reference: the push_back below may move the array's elements.
        json road = m["roads"][r];
        for (const char* end : {"start", "end"})
            road["lanes"][0][end][0] = road["lanes"][0][end][0].get<float>() + 400;
        // The copies become roads 4 to 7, so their joints are shifted by 4 too. The last one, r =
        // 3, leads to 4 + (3 + 1) % 4 = 4 and closes the second loop on itself.
        road["lanes"][0]["joints"] = json::array({{4 + (r + 1) % 4, 0}});
        m["roads"].push_back(road);
    }
    const Checked c = LoadAndValidate(m);
    // The path stops at the bracket because the test does not fix which of the two loops is
    // reported as the cut-off one.
    EXPECT_TRUE(c.issues.Contains("lane is cut off", "roads[")) << Describe(c.issues);
    EXPECT_FALSE(c.issues.Contains("lane leads nowhere"));
    EXPECT_FALSE(c.issues.Contains("lane is unreachable"));
}

// ParseContent has to return an empty optional and leave an issue behind for each bad text; a
// missing folder gives LoadContent no maps and an issue as well.
TEST(ContentLoader, UnreadableFilesAreReportedNotThrown) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{ \"schemaVersion\": 1, ", "not valid JSON"},
        {"{ \"schemaVersion\": 1, \"size\": 1e999 }", "not valid JSON"},  // out of range, not a syntax error
        {"[1, 2]", "must hold a JSON object"},
        {"{\"id\": 0}", "missing field \"schemaVersion\""},
        {"{\"schemaVersion\": 7}", "schema version 7 is not supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ContentIssues issues;
        EXPECT_FALSE(ParseContent(c.text, "maps/x.json", issues).has_value());
        EXPECT_TRUE(issues.Contains(c.message)) << Describe(issues);
    }
    ContentIssues issues;
    const LoadedContent none = LoadContent("/nonexistent/content", issues);
    EXPECT_TRUE(none.maps.empty());
    EXPECT_TRUE(issues.Contains("cannot open"));
}

// The maps are read side by side; they still come out in the manifest's order, and their problems are
// reported in it too, among the manifest's own.
TEST(ContentLoader, MapsLoadInTheManifestsOrderWithTheirProblemsInIt) {
    test::TempDir dir("content-order");
    const auto write = [&](const std::string& name, const json& value) {
        std::filesystem::create_directories((dir.path() / name).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(dir.path() / name) << value.dump();
    };
    json a = testing::SmallMap();
    a["name"] = "A";
    json b = testing::SmallMap();
    b["name"] = "B";
    json broken = testing::SmallMap();
    broken["size"] = "wide";
    write("maps/a.json", a);
    write("maps/b.json", b);
    write("maps/broken.json", broken);
    // Entry 1 is a number instead of a path and entry 2 names a file that was never written, so
    // two of the five entries can give no map.
    write("manifest.json",
          {{"schemaVersion", 1},
           {"maps", {"maps/a.json", 5, "maps/missing.json", "maps/broken.json", "maps/b.json"}}});

    ContentIssues issues;
    const LoadedContent content = LoadContent(dir.path(), issues);
    // The broken map still counts: only its size is wrong, and it keeps its place between A and B.
    ASSERT_EQ(content.maps.size(), 3u) << Describe(issues);
    EXPECT_EQ(content.maps[0].name, "A");
    EXPECT_EQ(content.maps[1].file, "maps/broken.json");
    EXPECT_EQ(content.maps[2].name, "B");
    std::vector<std::string> files;
    // Joins file and path into one key and folds neighbouring repeats, leaving the order in which
    // places were first complained about.
    for (const ContentIssue& issue : issues.all())
        if (files.empty() || files.back() != issue.file + issue.path)
            files.push_back(issue.file + issue.path);
    // Gives files.size() for a key that is absent. The last comparison below rules that out for
    // the broken map, and the two before it then rule it out for the others.
    const auto at = [&](const std::string& what) {
        return std::find(files.begin(), files.end(), what) - files.begin();
    };
    EXPECT_LT(at("manifest.jsonmaps[1]"), at("maps/missing.json")) << Describe(issues);
    EXPECT_LT(at("maps/missing.json"), at("maps/broken.jsonsize")) << Describe(issues);
    EXPECT_LT(at("maps/broken.jsonsize"), static_cast<std::ptrdiff_t>(files.size())) << Describe(issues);
}

TEST(ContentLoader, WrongTypedFieldKeepsItsDefaultAndTheRestStillLoads) {
    json m = testing::SmallMap();
    m["yard"]["proximityThreshold"] = "far";
    ContentIssues issues;
    const MapDef map = LoadMap(m, "maps/test.json", issues);
    EXPECT_FLOAT_EQ(map.yard.proximityThreshold, 90.0f);
    EXPECT_EQ(map.roads.size(), 4u);
    // Exactly one issue: the wrong type is reported once and has no follow-up problems.
    EXPECT_EQ(issues.size(), 1u);
}

}  // namespace
}  // namespace hv::content

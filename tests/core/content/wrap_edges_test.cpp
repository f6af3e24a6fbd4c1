/*
 * Checks how the map validator treats lanes that reach the edge of the map. StraightAcross adds an
 * east-west road in two halves to the small loop, with the height of each end and the closing
 * joint left to the test, and Check loads and validates the result. On a wrapping map the ends
 * must line up and be joined; on one that does not wrap, lanes must stay inside.
 */
#include <gtest/gtest.h>

#include "core/content/content_fixture.h"
#include "core/content/content_loader.h"
#include "core/content/content_validator.h"

namespace hv::content {
namespace {

using nlohmann::json;

// A wrapping 1000 m map whose only road runs east across the whole map: the lane that ends on the east
// edge must carry on from the west edge.
json StraightAcross(float eastEndZ, float westStartZ, bool joined) {
    json m = testing::SmallMap(true);
    const auto lane = [](json s, json e, json j) { return json{{"start", s}, {"end", e}, {"joints", j}}; };
    // The loop keeps indices 0 to 3, so the two halves are roads 4 and 5, and the joints here rely
    // on that.
    m["roads"].push_back({{"lanes", {lane({-500, 0, westStartZ}, {0, 0, westStartZ}, {{5, 0}})}}});  // road 4
    m["roads"].push_back(
        {{"lanes", {lane({0, 0, westStartZ}, {500, 0, eastEndZ}, joined ? json{{4, 0}} : json::array())}}});
    return m;
}

ContentIssues Check(const json& m) {
    ContentIssues issues;
    LoadedContent content;
    LoadTrailers(testing::SmallCatalogues()["trailers"], "trailers.json", issues, content);
    ValidateMap(LoadMap(m, "maps/wrap.json", issues), content, issues);
    return issues;
}

TEST(WrapEdges, RoadThatLinesUpAndIsJoinedPasses) {
    const ContentIssues issues = Check(StraightAcross(-300, -300, true));
    EXPECT_FALSE(issues.Contains("map edge")) << [&] {
        std::ostringstream s;
        issues.Print(s);
        return s.str();
    }();
}

TEST(WrapEdges, ShiftedOrUnjoinedEdgeCrossingsAreReported) {
    struct Case {
        const char* name;
        float eastZ, westZ;
        bool joined;
        const char* message;
    };
    // The first two cases use the same map: a 5 m shift leaves two loose ends, and each must be
    // reported from its own side.
    const Case cases[] = {
        {"comes back 5 m off", -295, -300, true,
         "does not line up across the map edge: lane ends at (500.0, -295.0) on the east edge"},
        {"nothing arrives at the west start", -295, -300, true,
         "lane starts at (-500.0, -300.0) on the west edge"},
        {"lines up but is not joined", -300, -300, false, "is not joined to road 4 lane 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Check(StraightAcross(c.eastZ, c.westZ, c.joined)).Contains(c.message));
    }
}

TEST(WrapEdges, NonWrappingMapOnlyChecksLanesStayInside) {
    json m = StraightAcross(-295, -300, false);
    m["wrapsAround"] = false;
    // A 1000 m map centred on the origin ends at x = 500, so this lane runs 20 m past it.
    m["roads"][5]["lanes"][0]["end"] = {520, 0, -295};
    const ContentIssues issues = Check(m);
    EXPECT_FALSE(issues.Contains("line up"));
    EXPECT_TRUE(issues.Contains("lane leaves the map", "roads[5].lanes[0]"));
}

}  // namespace
}  // namespace hv::content

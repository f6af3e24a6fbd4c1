/*
 * Checks loaded content for mistakes that would only show up in play, recording each one in a
 * shared ContentIssues with a file and a path to the entry, then carrying on. ValidateContent runs
 * ValidateMap on each map and then cross-checks the truck, trailer, traffic, mission and physics
 * layer catalogues. Within a map the lane graph is analysed first, because the set of cut-off
 * lanes it fills decides which lanes count as drivable when destinations and the yard are
 * measured. Geometry is done on the ground plane, with lanes sampled as short straight pieces.
 * DistanceToRoad is also callable from outside and uses the same lane distance as the checks.
 */
#include "core/content/content_validator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "core/content/layer_names.h"
#include "roads/lane_graph.h"

namespace hv::content {
namespace {

constexpr float kEdgeTolerance = 0.5f;   // m: a lane end this close to the map edge is on it
constexpr float kReachDistance = 60.0f;  // m from a destination to the nearest drivable lane
constexpr float kOnRoadMargin = 1.0f;    // m beyond a lane's half width still counts as on the road
// Lane curves are treated as centre lines, so a distance up to this much from the curve is still
// on the lane, making a lane 3.5 m wide.
constexpr float kLaneHalfWidth = 1.75f;
// Limit for one Reporter, so a single systematic mistake in a large map can't bury the other
// problems.
constexpr std::size_t kMaxReportsPerKind = 12;

// Paths mirror the nesting of the JSON, so road 3, lane 1 becomes "roads[3].lanes[1]". Callers
// append suffixes such as ".joints" to point deeper.
std::string LanePath(int road, int lane) {
    return fmt::format("roads[{}].lanes[{}]", road, lane);
}

// Drops the height. From here on the y of a vec2 holds world z, which matters wherever p.y is
// compared with a map edge or a paved area's depth.
glm::vec2 Flat(const glm::vec3& p) {
    return {p.x, p.z};
}

// Projects p onto the segment and clamps to its ends. With a = (0, 0) and b = (10, 0), the point
// (3, 4) gives t = 0.3 and distance 4, while (12, 0) gives t = 1.2, clamped to 1, and distance 2.
// When a and b coincide, t stays 0, which avoids dividing by zero and measures to a.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t);
}

// Approximates the curve by ten chords between evenly spaced parameter values and takes the
// nearest one. The result is the distance to the centre line, not to the lane's edge, and on a
// bend it can differ slightly from the true curve because chords cut the corner.
float LaneDistance(const LaneDef& lane, glm::vec2 p) {
    constexpr int kSamples = 10;
    float best = std::numeric_limits<float>::max();
    glm::vec2 prev = Flat(lane.curve.GetPosition(0.0f));
    for (int i = 1; i <= kSamples; ++i) {
        const glm::vec2 next = Flat(lane.curve.GetPosition(static_cast<float>(i) / kSamples));
        best = std::min(best, SegmentDistance(p, prev, next));
        prev = next;
    }
    return best;
}

// Rotates the offset from the centre into the area's own axes, then compares it with half the
// size, borders included. For a 20 by 10 area with yaw 90, an offset of (8, 0) turns into lx = 0,
// lz = 8, which is outside the half depth of 5; with yaw 0 the same point would be inside.
bool InsidePaved(const PavedAreaDef& a, glm::vec2 p) {
    const float r = glm::radians(a.yaw);
    const glm::vec2 d = p - Flat(a.center);
    const float lx = d.x * std::cos(r) - d.y * std::sin(r);
    const float lz = d.x * std::sin(r) + d.y * std::cos(r);
    return std::abs(lx) <= a.size.x * 0.5f && std::abs(lz) <= a.size.y * 0.5f;
}

// Caps the reports of one kind of problem and sums up the rest when it goes out of scope. With 15
// reports the first 12 are recorded one by one and the destructor adds "... and 3 more lanes". It
// holds references, so the issues and the file name must outlive it.
struct Reporter {
    ContentIssues& issues;
    const std::string& file;
    std::size_t count = 0;
    std::string kind;
    void Add(const std::string& path, const std::string& message) {
        // The count goes up even when the report is dropped, since the destructor needs the full
        // total.
        if (++count <= kMaxReportsPerKind) issues.Add(file, path, message);
    }
    ~Reporter() {
        if (count > kMaxReportsPerKind)
            issues.Add(file, "roads",
                       fmt::format("... and {} more lanes: {}", count - kMaxReportsPerKind, kind));
    }
};

// Copies just the joints into a table indexed by road and then lane. Roads without lanes still get
// an empty row, otherwise the ids in the analysis report would no longer match the indices in
// map.roads.
LaneJointTable JointsOf(const MapDef& map) {
    LaneJointTable table;
    for (const auto& road : map.roads) {
        auto& lanes = table.emplace_back();
        for (const auto& lane : road.lanes) lanes.push_back(lane.joints);
    }
    return table;
}

// Turns the lane graph analysis into issues and fills cutOff for the later distance checks. Each
// kind of problem has its own block so that its Reporter is destroyed there, placing the "and
// more" line directly after its own reports instead of at the end of the function.
void CheckLaneGraph(const MapDef& map, ContentIssues& issues, std::set<std::pair<int, int>>& cutOff) {
    const LaneGraphReport report = AnalyseLaneGraph(JointsOf(map));
    {
        Reporter r{issues, map.file, 0, "joint lanes pointing nowhere"};
        for (const auto& d : report.danglingJoints) {
            const auto& joints = map.roads[static_cast<std::size_t>(d.from.roadId)]
                                     .lanes[static_cast<std::size_t>(d.from.laneId)]
                                     .joints;
            // The report names the target lane, not its position in the list, so the index is
            // looked up again for the path. If the same bad joint is listed twice, this finds the
            // first.
            const auto index = std::find(joints.begin(), joints.end(), d.to) - joints.begin();
            r.Add(fmt::format("{}.joints[{}]", LanePath(d.from.roadId, d.from.laneId), index),
                  fmt::format("joint lane points nowhere: road {} lane {} does not exist", d.to.roadId,
                              d.to.laneId));
        }
    }
    {
        Reporter r{issues, map.file, 0, "lanes that lead nowhere"};
        for (const auto& l : report.deadEnds)
            r.Add(LanePath(l.roadId, l.laneId),
                  "lane leads nowhere: it has no joint lanes, traffic would stop at its end");
    }
    {
        Reporter r{issues, map.file, 0, "lanes nothing leads into"};
        for (const auto& l : report.noEntry)
            r.Add(LanePath(l.roadId, l.laneId), "lane is unreachable: no lane has it as a joint lane");
    }
    {
        Reporter r{issues, map.file, 0, "lanes cut off from the main network"};
        for (const auto& l : report.cutOff) {
            // Inserted before reporting and regardless of the report cap, so the set stays
            // complete even when only the first 12 lanes are listed.
            cutOff.insert({l.roadId, l.laneId});
            r.Add(
                LanePath(l.roadId, l.laneId),
                fmt::format("lane is cut off: traffic cannot drive from it to the main road network and back "
                            "({} of {} lanes form the main network)",
                            report.mainNetworkSize, report.laneCount));
        }
    }
}

// Looks for lanes without length, lanes whose ends lie outside the map, and authored directions
// that disagree with the curve. All three share one Reporter and therefore one cap.
void CheckLaneShapes(const MapDef& map, ContentIssues& issues) {
    Reporter r{issues, map.file, 0, "lanes with bad shapes"};
    const float half = map.size * 0.5f;
    for (std::size_t ri = 0; ri < map.roads.size(); ++ri) {
        const auto& road = map.roads[ri];
        for (std::size_t li = 0; li < road.lanes.size(); ++li) {
            const auto& lane = road.lanes[li];
            const std::string path = LanePath(static_cast<int>(ri), static_cast<int>(li));
            if (lane.curve.MeasureLength() < 0.01f) r.Add(path, "lane has zero length");
            // Only the two end points are tested, not the control points between them. The map is
            // centred on the origin, so with a size of 1000 an end at x = 500.4 passes and one at
            // x = 500.6 is reported.
            for (const glm::vec3& p : {lane.curve.points[0], lane.curve.points[3]})
                if (std::abs(p.x) > half + kEdgeTolerance || std::abs(p.z) > half + kEdgeTolerance)
                    r.Add(path, fmt::format("lane leaves the map: ({:.1f}, {:.1f}) is outside +-{:.0f}", p.x,
                                            p.z, half));
            // Without authored directions there is nothing independent to compare with the curve.
            if (!lane.hasAuthoredDirections) continue;
            for (int k = 0; k < LaneCurve::kDirectionCount; ++k) {
                // Both rotations are applied to the forward axis +Z so that only where they point
                // is compared, and roll around that axis is ignored. Entry k belongs to curve
                // parameter k / 5, so entry 2 is checked at 0.4.
                const glm::vec3 authored =
                    lane.curve.cachedDir[static_cast<std::size_t>(k)] * glm::vec3(0, 0, 1);
                const glm::vec3 along =
                    lane.curve.DirectionAt(static_cast<float>(k) / 5.0f) * glm::vec3(0, 0, 1);
                // The dot product of two unit vectors is the cosine of the angle between them, so
                // a smaller value means a larger angle. The limit is about 0.985.
                if (glm::dot(authored, along) < std::cos(glm::radians(10.0f))) {
                    r.Add(fmt::format("{}.dirs[{}]", path, k),
                          "cached direction does not follow the lane (more than 10 degrees off)");
                    // One wrong entry is enough to report the lane; its remaining entries would
                    // mostly repeat the same message and use up the cap.
                    break;
                }
            }
        }
    }
}

// On a wrapping map a road that runs off one edge must come back on the opposite edge at the same
// place, heading the same way, with the lanes joined so traffic follows the truck round.
void CheckWrapEdges(const MapDef& map, ContentIssues& issues) {
    if (!map.wrapsAround) return;
    const float half = map.size * 0.5f;
    struct End {
        int road, lane;
        glm::vec2 at;
        glm::vec2 heading;
    };
    // Lane starts and lane ends that lie on an edge. A lane crossing the whole map appears in both
    // lists. The indices are kept so that a match can be compared with the joints and named in
    // messages.
    std::vector<End> starts, ends;
    for (std::size_t ri = 0; ri < map.roads.size(); ++ri)
        for (std::size_t li = 0; li < map.roads[ri].lanes.size(); ++li) {
            const LaneCurve& c = map.roads[ri].lanes[li].curve;
            // Within half a metre on either side of the edge line counts as on it. Taking the
            // absolute value first lets one test cover two opposite edges.
            const auto onEdge = [&](glm::vec2 p) {
                return std::abs(std::abs(p.x) - half) <= kEdgeTolerance ||
                       std::abs(std::abs(p.y) - half) <= kEdgeTolerance;
            };
            const glm::vec2 s = Flat(c.points[0]), e = Flat(c.points[3]);
            if (onEdge(s)) starts.push_back({int(ri), int(li), s, glm::normalize(Flat(c.GetVelocity(0.0f)))});
            if (onEdge(e)) ends.push_back({int(ri), int(li), e, glm::normalize(Flat(c.GetVelocity(1.0f)))});
        }
    // Shifts a point by a whole map size on each axis where it touches an edge. With a size of
    // 1000, (500, 120) becomes (-500, 120); a corner moves on both axes. A small offset from the
    // edge is carried over and then absorbed by the tolerance in the match.
    const auto opposite = [&](glm::vec2 p) {
        glm::vec2 q = p;
        if (std::abs(std::abs(p.x) - half) <= kEdgeTolerance) q.x = p.x > 0 ? p.x - map.size : p.x + map.size;
        if (std::abs(std::abs(p.y) - half) <= kEdgeTolerance) q.y = p.y > 0 ? p.y - map.size : p.y + map.size;
        return q;
    };
    // Tests x first, so a corner point is named after its east or west edge. What remains is
    // decided by the sign of y, which is world z: positive is north.
    const auto edgeName = [&](glm::vec2 p) {
        if (std::abs(p.x - half) <= kEdgeTolerance) return "east";
        if (std::abs(p.x + half) <= kEdgeTolerance) return "west";
        return p.y > 0 ? "north" : "south";
    };
    Reporter r{issues, map.file, 0, "roads not lining up across the map edge"};
    for (const End& e : ends) {
        const glm::vec2 want = opposite(e.at);
        const End* match = nullptr;
        // A match needs both the position and the heading, and 0.99 allows about 8 degrees between
        // the two. The heading test keeps an oncoming lane that starts close by from being taken
        // as the continuation. If several starts qualify, the last one is used.
        for (const End& s : starts)
            if (glm::distance(s.at, want) <= kEdgeTolerance && glm::dot(s.heading, e.heading) > 0.99f)
                match = &s;
        const std::string path = LanePath(e.road, e.lane);
        if (match == nullptr) {
            r.Add(path,
                  fmt::format(
                      "road does not line up across the map edge: lane ends at ({:.1f}, {:.1f}) on the {} "
                      "edge but no lane heading the same way starts at ({:.1f}, {:.1f}) on the {} edge",
                      e.at.x, e.at.y, edgeName(e.at), want.x, want.y, edgeName(want)));
            // With no continuing lane there is no joint to look for, so the joint check below
            // would have nothing to compare.
            continue;
        }
        const auto& joints =
            map.roads[static_cast<std::size_t>(e.road)].lanes[static_cast<std::size_t>(e.lane)].joints;
        // Lining up is not enough: the ending lane must also list the matched lane as a joint,
        // since the joints are what the lane graph is built from.
        if (std::find(joints.begin(), joints.end(), JointLaneData{match->road, match->lane}) == joints.end())
            r.Add(path + ".joints",
                  fmt::format("lane ends on the {} edge but is not joined to road {} lane {} that "
                              "carries on from the {} edge",
                              edgeName(e.at), match->road, match->lane, edgeName(want)));
    }
    // The same test from the other side, catching lanes that start on an edge with nothing running
    // into them. A road shifted along the edge is therefore reported twice, once for its end and
    // once for its start. Joints are not checked again here.
    for (const End& s : starts) {
        const glm::vec2 want = opposite(s.at);
        const bool fed = std::any_of(ends.begin(), ends.end(), [&](const End& e) {
            return glm::distance(e.at, want) <= kEdgeTolerance && glm::dot(s.heading, e.heading) > 0.99f;
        });
        if (!fed)
            r.Add(LanePath(s.road, s.lane),
                  fmt::format("road does not line up across the map edge: lane starts at ({:.1f}, {:.1f}) on "
                              "the {} edge "
                              "but no lane heading the same way ends at ({:.1f}, {:.1f}) on the {} edge",
                              s.at.x, s.at.y, edgeName(s.at), want.x, want.y, edgeName(want)));
    }
}

// Distance to the nearest lane centre that is not in cutOff, so a place beside an isolated stretch
// of road does not count as reachable. If no such lane exists the result is the largest float,
// which is above every limit it is compared with.
float DistanceToMainNetwork(const MapDef& map, glm::vec2 p, const std::set<std::pair<int, int>>& cutOff) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t ri = 0; ri < map.roads.size(); ++ri)
        for (std::size_t li = 0; li < map.roads[ri].lanes.size(); ++li)
            if (cutOff.count({int(ri), int(li)}) == 0)
                best = std::min(best, LaneDistance(map.roads[ri].lanes[li], p));
    return best;
}

// Checks the spawn, the yard, the destinations and the camera points. Needs cutOff already filled
// by CheckLaneGraph; with an empty set, isolated lanes would pass as drivable.
void CheckPlaces(const MapDef& map, const LoadedContent& content, ContentIssues& issues,
                 const std::set<std::pair<int, int>>& cutOff) {
    const auto onRoad = [&](const std::string& path, const glm::vec3& p, const char* what) {
        const float d = DistanceToRoad(map, p);
        // Together the limit is 2.75 m from the lane's centre line: a point 2.5 m away passes and
        // one 3 m away is reported.
        if (d > kLaneHalfWidth + kOnRoadMargin)
            issues.Add(map.file, path,
                       fmt::format("{} is off the road: ({:.1f}, {:.1f}) is {:.1f} m from the nearest "
                                   "lane or paved area",
                                   what, p.x, p.z, d));
    };
    onRoad("spawn.position", map.spawn.position, "spawn point");
    onRoad("yard.goToYardPoint.position", map.yard.goToYardPoint.position, "go-to-yard point");
    if (map.yard.trailerSpots.empty())
        issues.Add(map.file, "yard.trailerSpots", "the yard needs at least one trailer spot");
    for (std::size_t i = 0; i < map.yard.trailerSpots.size(); ++i) {
        const auto& spot = map.yard.trailerSpots[i];
        const std::string path = fmt::format("yard.trailerSpots[{}]", i);
        onRoad(path + ".position", spot.pose.position, "trailer spot");
        // The cargo layout is an index into the trailer's own list, so it can only be checked once
        // the trailer is found. An unknown trailer gives one issue, not two.
        const TrailerDef* t = content.FindTrailer(spot.trailer);
        if (t == nullptr)
            issues.Add(map.file, path + ".trailer", "unknown trailer \"" + spot.trailer + "\"");
        else if (spot.cargoLayout < 0 || static_cast<std::size_t>(spot.cargoLayout) >= t->cargoLayouts.size())
            issues.Add(map.file, path + ".cargoLayout",
                       fmt::format("trailer \"{}\" has no cargo layout {}", spot.trailer, spot.cargoLayout));
    }
    if (map.destinations.empty())
        issues.Add(map.file, "destinations", "a map needs at least one destination");
    std::set<std::string> names;
    for (std::size_t i = 0; i < map.destinations.size(); ++i) {
        const auto& d = map.destinations[i];
        const std::string path = fmt::format("destinations[{}]", i);
        // insert returns false in second when the name is already there, so the later entry is the
        // one reported. Missions refer to destinations by name, which would be ambiguous
        // otherwise.
        if (!names.insert(d.name).second)
            issues.Add(map.file, path + ".name", "destination name \"" + d.name + "\" is used twice");
        // Measured to the main network rather than with DistanceToRoad, so neither a paved area
        // nor a cut-off lane makes a destination reachable.
        const float dist = DistanceToMainNetwork(map, Flat(d.pose.position), cutOff);
        if (dist > kReachDistance)
            issues.Add(
                map.file, path,
                fmt::format("destination \"{}\" is unreachable: the nearest drivable lane is {:.0f} m away "
                            "(at most {:.0f})",
                            d.name, dist, kReachDistance));
        if (glm::distance(Flat(d.pose.position), Flat(map.yard.center)) < 150.0f)
            issues.Add(map.file, path,
                       "destination \"" + d.name + "\" is too close to the yard (under 150 m)");
    }
    const float yardDist = DistanceToMainNetwork(map, Flat(map.yard.center), cutOff);
    if (yardDist > 120.0f)
        issues.Add(map.file, "yard.center",
                   fmt::format("the yard is {:.0f} m from the nearest drivable lane", yardDist));
    std::set<std::string> cameras;
    for (std::size_t i = 0; i < map.cameraPoints.size(); ++i) {
        const auto& c = map.cameraPoints[i];
        if (!cameras.insert(c.name).second)
            issues.Add(map.file, fmt::format("cameraPoints[{}].name", i),
                       "camera point \"" + c.name + "\" is named twice");
        // A map that defines no presets at all skips this check; once it defines one, each camera
        // point has to name an existing preset.
        if (!map.lightingPresets.empty() && map.lightingPresets.count(c.lighting) == 0)
            issues.Add(map.file, fmt::format("cameraPoints[{}].lighting", i),
                       "unknown lighting preset \"" + c.lighting + "\"");
    }
}

// Checks the catalogues that are shared by all maps, including the names they use to refer to each
// other. Must see the complete content, because mission targets are looked up across the maps.
void CheckCatalogues(const LoadedContent& content, ContentIssues& issues) {
    if (content.trucks.empty()) issues.Add("trucks.json", "trucks", "the roster needs at least one truck");
    if (!content.trucks.empty() && content.trucks[0].priceToUnlock != 0)
        issues.Add("trucks.json", "trucks[0].priceToUnlock",
                   "the first truck is the starter truck and must be free");
    std::set<std::string> names;
    for (std::size_t i = 0; i < content.trucks.size(); ++i) {
        const auto& t = content.trucks[i];
        if (!names.insert(t.name).second)
            issues.Add("trucks.json", fmt::format("trucks[{}].name", i),
                       "truck name \"" + t.name + "\" is used twice: unlock keys would clash");
        for (std::size_t s = 0; s < t.sirens.size(); ++s)
            if (t.sirens[s] != "Stinger" && t.sirens[s] != "Wail" && t.sirens[s] != "Yelp")
                issues.Add("trucks.json", fmt::format("trucks[{}].sirens[{}]", i, s),
                           "unknown siren \"" + t.sirens[s] + "\"");
        if (t.cab != "cabover" && t.cab != "longnose")
            issues.Add(
                "trucks.json", fmt::format("trucks[{}].body.cab", i),
                "unknown cab \"" + t.cab + "\": expected \"cabover\" or \"longnose\" (drawn as cabover)");
        // An empty siren list is fine. A list such as only "Wail" is reported, although the name
        // itself is known.
        if (!t.sirens.empty() && std::find(t.sirens.begin(), t.sirens.end(), "Stinger") == t.sirens.end())
            issues.Add("trucks.json", fmt::format("trucks[{}].sirens", i),
                       "a truck with sirens needs the stinger siren (it marks the truck as having any)");
        for (auto [value, key] : {std::pair{t.speedPercent, "speedPercent"},
                                  {t.accelerationPercent, "accelerationPercent"},
                                  {t.handlingPercent, "handlingPercent"}})
            if (value < 0 || value > 100)
                issues.Add("trucks.json", fmt::format("trucks[{}].{}", i, key), "must be 0 to 100");
    }
    for (std::size_t i = 0; i < content.trailers.size(); ++i) {
        const auto& t = content.trailers[i];
        // Used for both kinds of layout. The path follows the nesting, for example
        // "trailers[2].cargoLayouts[0][1].items[3]" for the fourth item in the second entry of the
        // first layout.
        const auto checkLayouts = [&](const std::vector<CargoLayoutDef>& layouts, const char* key) {
            for (std::size_t l = 0; l < layouts.size(); ++l)
                for (std::size_t s = 0; s < layouts[l].size(); ++s)
                    for (std::size_t k = 0; k < layouts[l][s].items.size(); ++k)
                        if (content.FindCargoItem(layouts[l][s].items[k]) == nullptr)
                            issues.Add("trailers.json",
                                       fmt::format("trailers[{}].{}[{}][{}].items[{}]", i, key, l, s, k),
                                       "unknown cargo item \"" + layouts[l][s].items[k] + "\"");
        };
        checkLayouts(t.cargoLayouts, "cargoLayouts");
        checkLayouts(t.specialLayouts, "specialLayouts");
        if (t.cargoLayouts.empty())
            issues.Add("trailers.json", fmt::format("trailers[{}].cargoLayouts", i),
                       "a trailer needs at least one cargo layout");
        // Written as a negated range so that NaN is reported too: its comparisons are false, while
        // a plain "below 0 or above 3" test would let it through.
        if (!(t.stakeHeight >= 0.0f && t.stakeHeight <= 3.0f))
            issues.Add("trailers.json", fmt::format("trailers[{}].stakeHeight", i), "must be 0 to 3 m");
    }
    if (content.trafficCars.empty())
        issues.Add("traffic_cars.json", "models", "traffic needs at least one car model");
    if (content.trafficColours.empty())
        issues.Add("traffic_cars.json", "colours", "traffic needs at least one colour");

    // Destination names from all maps together, so a mission target is accepted when at least one
    // map has it, not necessarily each of them.
    std::set<std::string> targets;
    for (const auto& m : content.maps)
        for (const auto& d : m.destinations) targets.insert(d.name);
    bool defaultFound = false;
    for (std::size_t i = 0; i < content.missions.size(); ++i) {
        const auto& m = content.missions[i];
        defaultFound |= m.title == content.defaultDeliveryMission;
        const std::string path = fmt::format("missions[{}]", i);
        if (m.type != "Easy" && m.type != "Medium" && m.type != "Custom")
            issues.Add("missions.json", path + ".type", "unknown mission type \"" + m.type + "\"");
        if (m.targets.empty())
            issues.Add("missions.json", path + ".targets", "a mission needs at least one target");
        for (std::size_t k = 0; k < m.targets.size(); ++k)
            if (targets.count(m.targets[k]) == 0)
                issues.Add("missions.json", fmt::format("{}.targets[{}]", path, k),
                           "unknown destination \"" + m.targets[k] + "\"");
        for (std::size_t k = 0; k < m.trailers.size(); ++k)
            if (content.FindTrailer(m.trailers[k]) == nullptr)
                issues.Add("missions.json", fmt::format("{}.trailers[{}]", path, k),
                           "unknown trailer \"" + m.trailers[k] + "\"");
        // A mission picks its trailer in one of two ways. With a specific trailer, specialLayout
        // must be a valid index into that trailer's special layouts and the general list may be
        // empty. Without one, specialLayout is not looked at and the list must have an entry.
        if (!m.specificTrailer.empty()) {
            const TrailerDef* t = content.FindTrailer(m.specificTrailer);
            if (t == nullptr)
                issues.Add("missions.json", path + ".specificTrailer",
                           "unknown trailer \"" + m.specificTrailer + "\"");
            else if (m.specialLayout < 0 ||
                     static_cast<std::size_t>(m.specialLayout) >= t->specialLayouts.size())
                issues.Add("missions.json", path + ".specialLayout",
                           fmt::format("trailer \"{}\" has no special layout {}", m.specificTrailer,
                                       m.specialLayout));
        } else if (m.trailers.empty()) {
            issues.Add("missions.json", path + ".trailers", "a mission needs trailers or a specific trailer");
        }
    }
    // Skipped when there are no missions, as the default could not be found in an empty list
    // anyway.
    if (!defaultFound && !content.missions.empty())
        issues.Add("missions.json", "defaultDeliveryMission",
                   "no mission is titled \"" + content.defaultDeliveryMission + "\"");

    const auto& layers = content.physicsLayers;
    // These layers are required by name. Find gives a negative result for a name that isn't
    // defined.
    for (const char* needed : {"Default", "Water", "AIVehicles", "Road", kTruckLayerName, "CargoItems",
                               "ShowTruckSelectScreen", "DontShowTruckSelectScreen"})
        if (layers.Find(needed) < 0)
            issues.Add("physics_layers.json", "layers", fmt::format("layer \"{}\" is missing", needed));
    // Each entry is a pair of layer names, and both sides are checked. "*" is accepted as it
    // stands, without a layer of that name.
    for (std::size_t i = 0; i < layers.ignoredCollisions.size(); ++i)
        for (std::size_t k = 0; k < 2; ++k) {
            const std::string& name = layers.ignoredCollisions[i][k];
            if (name != "*" && layers.Find(name) < 0)
                issues.Add("physics_layers.json", fmt::format("ignoredCollisions[{}][{}]", i, k),
                           "unknown layer \"" + name + "\"");
        }
    // Unlike the pairs above, these entries are layer numbers, so they are looked up as keys in
    // the layer table.
    for (std::size_t i = 0; i < layers.impactDamageLayers.size(); ++i)
        if (layers.layers.count(layers.impactDamageLayers[i]) == 0)
            issues.Add("physics_layers.json", fmt::format("impactDamageLayers[{}]", i),
                       fmt::format("layer {} has no name", layers.impactDamageLayers[i]));
}

}  // namespace

// Gives 0 on a paved area, on a junction pad or within a lane's half width, and otherwise the
// distance to the nearest centre line. The value therefore jumps: 1.7 m from the centre gives 0,
// but 1.8 m gives 1.8, not 0.05. With no lanes and no paved hit it is the largest float.
float DistanceToRoad(const MapDef& map, const glm::vec3& point, bool pavedAreasCount) {
    const glm::vec2 p = Flat(point);
    if (pavedAreasCount) {
        for (const auto& a : map.pavedAreas)
            if (InsidePaved(a, p)) return 0.0f;
        for (const auto& pad : map.junctionPads)
            if (glm::distance(p, Flat(pad.center)) <= pad.radius) return 0.0f;
    }
    float best = std::numeric_limits<float>::max();
    for (const auto& road : map.roads)
        for (const auto& lane : road.lanes) best = std::min(best, LaneDistance(lane, p));
    // On a lane's own width counts as on it.
    return best <= kLaneHalfWidth ? 0.0f : best;
}

void ValidateMap(const MapDef& map, const LoadedContent& content, ContentIssues& issues) {
    // Stops here because without roads the later distance checks would report the spawn, the yard
    // and the destinations as well, all from this one cause.
    if (map.roads.empty()) {
        issues.Add(map.file, "roads", "a map needs roads");
        return;
    }
    std::set<std::pair<int, int>> cutOff;
    // Has to come before CheckPlaces, which reads the cutOff set filled here. The two checks in
    // between don't use it.
    CheckLaneGraph(map, issues, cutOff);
    CheckLaneShapes(map, issues);
    CheckWrapEdges(map, issues);
    CheckPlaces(map, content, issues, cutOff);
}

void ValidateContent(const LoadedContent& content, ContentIssues& issues) {
    if (content.maps.empty()) issues.Add("manifest.json", "maps", "no maps were loaded");
    for (std::size_t i = 0; i < content.maps.size(); ++i) {
        const MapDef& map = content.maps[i];
        // A map's id has to equal its index in content.maps, so the third map needs id 2. A
        // mismatch is recorded, but the map is still validated.
        if (map.id != static_cast<int>(i))
            issues.Add(map.file, "id",
                       fmt::format("map id {} does not match its place {} in the manifest", map.id, i));
        ValidateMap(map, content, issues);
    }
    // Runs even when no map was loaded, so catalogue mistakes are reported in the same pass. In
    // that case each mission target also shows up as unknown.
    CheckCatalogues(content, issues);
}

}  // namespace hv::content

/*
 * Turns a map's lane records into a sampled graph and finds driving routes through it. The
 * constructor numbers the lanes, samples each into points with running distances and links it to
 * the lanes its joints name. FindRoute snaps both ends to samples with Nearest, searches over
 * whole lanes and stitches the samples of the chosen ones into a polyline. The free functions work
 * on such a polyline afterwards, matching a moving position to it and cutting off what lies
 * behind. Matching is done on the ground plane (x and z), while lengths are measured in three
 * dimensions.
 */
#include "hud/minimap/lane_route.h"

#include <algorithm>
#include <limits>
#include <map>
#include <queue>

#include "engine/core/transform.h"
#include "roads/lane_bezier_handler.h"

namespace hv::hud {

// Sums the segments after point `from`; a `from` at or past the last point gives 0.
float PolylineLength(const std::vector<glm::vec3>& points, std::size_t from) {
    float length = 0.0f;
    for (std::size_t i = from + 1; i < points.size(); ++i) length += glm::distance(points[i - 1], points[i]);
    return length;
}

LaneRoutePlanner::LaneRoutePlanner(const MapTrafficData& map, int samplesPerLane) {
    // Numbering is finished before any lane is linked, because a joint may name a lane that comes
    // later in the order. The right side of the assignment is evaluated first (C++17), so size()
    // is read before the new key goes in and indices run from 0 without gaps.
    std::map<std::pair<int, int>, int> indexOf;
    for (std::size_t r = 0; r < map.roadData.size(); ++r)
        for (std::size_t l = 0; l < map.roadData[r].lanes.size(); ++l)
            indexOf[{static_cast<int>(r), static_cast<int>(l)}] = static_cast<int>(indexOf.size());
    lanes_.resize(indexOf.size());
    for (std::size_t r = 0; r < map.roadData.size(); ++r) {
        for (std::size_t l = 0; l < map.roadData[r].lanes.size(); ++l) {
            const Lane& lane = map.roadData[r].lanes[l];
            SampledLane& out =
                lanes_[static_cast<std::size_t>(indexOf[{static_cast<int>(r), static_cast<int>(l)}])];
            // Both ends are included, so 10 samples per lane give 11 points with t = 0, 0.1 ... 1.
            // The count must be at least 1, as t divides by it.
            for (int i = 0; i <= samplesPerLane; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(samplesPerLane);
                if (lane.bezier != nullptr)
                    out.points.push_back(lane.bezier->GetPosition(t));
                else if (lane.startLane != nullptr && lane.endLane != nullptr)
                    out.points.push_back(glm::mix(lane.startLane->position(), lane.endLane->position(), t));
            }
            // `along` stays parallel to `points`: entry i is the distance from the lane start to
            // point i, and the last entry is the sampled length that FindRoute uses as the lane's
            // cost.
            float along = 0.0f;
            for (std::size_t i = 0; i < out.points.size(); ++i) {
                if (i > 0) along += glm::distance(out.points[i - 1], out.points[i]);
                out.along.push_back(along);
            }
            for (const JointLaneData& joint : lane.jointLanes) {
                // Joints that name a lane not in this map are dropped, so `next` holds valid
                // indices into lanes_.
                auto found = indexOf.find({joint.roadId, joint.laneId});
                if (found != indexOf.end()) out.next.push_back(found->second);
            }
        }
    }
}

// Scans each sample of each lane and returns the lowest score. The score can include a heading
// penalty, but Spot::distance is the plain ground distance. The lane stays -1 when there are no
// samples at all.
LaneRoutePlanner::Spot LaneRoutePlanner::Nearest(const glm::vec3& p, const glm::vec3& heading) const {
    Spot best;
    float bestScore = std::numeric_limits<float>::max();
    const glm::vec2 h(heading.x, heading.z);
    const bool useHeading = glm::length(h) > 0.001f;
    for (std::size_t l = 0; l < lanes_.size(); ++l) {
        const SampledLane& lane = lanes_[l];
        for (std::size_t i = 0; i < lane.points.size(); ++i) {
            const glm::vec3& q = lane.points[i];
            const float d = glm::distance(glm::vec2(p.x, p.z), glm::vec2(q.x, q.z));
            float score = d;
            if (useHeading && lane.points.size() > 1) {
                // The last sample has no point after it, so it borrows the direction of the
                // segment before: with 11 points, sample 10 uses points 9 and 10.
                const std::size_t a = std::min(i, lane.points.size() - 2);
                const glm::vec3 dir = lane.points[a + 1] - lane.points[a];
                // A lane that runs against the heading costs a U-turn.
                if (glm::dot(glm::vec2(dir.x, dir.z), h) < 0.0f) score += 40.0f;
            }
            if (score < bestScore) {
                bestScore = score;
                best = {static_cast<int>(l), static_cast<int>(i), d};
            }
        }
    }
    return best;
}

LaneRoute LaneRoutePlanner::FindRoute(const glm::vec3& from, const glm::vec3& to,
                                      const glm::vec3& heading) const {
    LaneRoute route;
    const Spot start = Nearest(from, heading);
    const Spot goal = Nearest(to);
    // A lane of -1 means nothing was sampled; the route goes back with found still false.
    if (start.lane < 0 || goal.lane < 0) return route;

    std::vector<int> lanePath;
    // With the goal at or ahead of the start on one lane, driving straight on is enough and no
    // search is needed.
    if (start.lane == goal.lane && goal.sample >= start.sample) {
        lanePath = {start.lane};
    } else {
        // Dijkstra over lanes; a lane's cost is its length, counted when it is entered.
        const std::size_t n = lanes_.size();
        std::vector<float> cost(n, std::numeric_limits<float>::max());
        std::vector<int> previous(n, -1);
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        const SampledLane& first = lanes_[static_cast<std::size_t>(start.lane)];
        // Only the rest of the start lane counts. Starting 40 m into a 100 m lane costs 60, so a
        // 50 m lane after it is entered at 110.
        const float firstCost = first.along.back() - first.along[static_cast<std::size_t>(start.sample)];
        for (int next : first.next) {
            const float c = firstCost + lanes_[static_cast<std::size_t>(next)].along.back();
            if (c < cost[static_cast<std::size_t>(next)]) {
                cost[static_cast<std::size_t>(next)] = c;
                previous[static_cast<std::size_t>(next)] = start.lane;
                open.push({c, next});
            }
        }
        bool reached = false;
        while (!open.empty()) {
            const auto [c, lane] = open.top();
            open.pop();
            // Improved lanes are pushed again rather than updated in the queue, so an entry dearer
            // than the recorded cost is stale.
            if (c > cost[static_cast<std::size_t>(lane)]) continue;
            if (lane == goal.lane) {
                reached = true;
                break;
            }
            for (int next : lanes_[static_cast<std::size_t>(lane)].next) {
                const float nc = c + lanes_[static_cast<std::size_t>(next)].along.back();
                if (nc < cost[static_cast<std::size_t>(next)]) {
                    cost[static_cast<std::size_t>(next)] = nc;
                    previous[static_cast<std::size_t>(next)] = lane;
                    open.push({nc, next});
                }
            }
        }
        if (!reached) return route;
        for (int lane = goal.lane; lane != start.lane; lane = previous[static_cast<std::size_t>(lane)])
            lanePath.push_back(lane);
        lanePath.push_back(start.lane);
        std::reverse(lanePath.begin(), lanePath.end());
    }

    route.points.push_back(from);
    for (std::size_t k = 0; k < lanePath.size(); ++k) {
        const SampledLane& lane = lanes_[static_cast<std::size_t>(lanePath[k])];
        // Later lanes begin at sample 1, since their sample 0 would repeat the joint where the
        // previous lane ended. With 11 points per lane, a start at sample 7 and a goal at sample 3
        // of the next lane, this adds 7 to 10 and then 1 to 3.
        const std::size_t begin = k == 0 ? static_cast<std::size_t>(start.sample) : 1;
        const std::size_t end =
            k + 1 == lanePath.size() ? static_cast<std::size_t>(goal.sample) : lane.points.size() - 1;
        for (std::size_t i = begin; i <= end && i < lane.points.size(); ++i)
            route.points.push_back(lane.points[i]);
    }
    route.points.push_back(to);
    route.length = PolylineLength(route.points);
    route.found = true;
    return route;
}

RouteSpot NearestOnRoute(const std::vector<glm::vec3>& points, const glm::vec3& p, std::size_t first) {
    RouteSpot spot;
    spot.segment = first;
    const glm::vec2 at(p.x, p.z);
    for (std::size_t i = first; i + 1 < points.size(); ++i) {
        const glm::vec2 a(points[i].x, points[i].z), b(points[i + 1].x, points[i + 1].z);
        const float len2 = glm::dot(b - a, b - a);
        // A map that wraps joins its edges: the route jumps across the map there, and nothing beyond
        // the jump can be where the truck is now.
        if (len2 > kRouteWrapJump * kRouteWrapJump) break;
        // Projects the position onto the segment and clamps to its ends; a segment of zero length
        // would divide by zero, so it counts as its start point.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(at - a, b - a) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::distance(a + (b - a) * t, at);
        if (d < spot.distance) spot = {i, t, d};
    }
    return spot;
}

float TrimPassedRoutePoints(std::vector<glm::vec3>& points, const glm::vec3& p) {
    if (points.size() < 3) return 0.0f;
    // The search starts at segment 1 because segment 0 only joins the truck to the route.
    const RouteSpot spot = NearestOnRoute(points, p, 1);
    // A match part way along a segment also passes that segment's start point. Segment 3 at t =
    // 0.4 gives 3, so points 1 to 3 go and point 4 follows the truck; segment 1 at t = 0 removes
    // nothing.
    const std::size_t passed = spot.segment - 1 + (spot.t > 0.0f ? 1 : 0);
    if (passed > 0 && passed + 2 <= points.size())
        points.erase(points.begin() + 1, points.begin() + 1 + static_cast<std::ptrdiff_t>(passed));
    // When no segment could be matched the distance is infinite; callers get the largest finite
    // float instead, which still reads as far off the route.
    return std::min(spot.distance, std::numeric_limits<float>::max());
}

}  // namespace hv::hud

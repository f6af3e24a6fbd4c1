#pragma once

#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "roads/lane_records.h"

namespace hv::hud {

// A way along the lanes: world points from the start to the goal, in driving direction.
struct LaneRoute {
    bool found = false;
    std::vector<glm::vec3> points;
    float length = 0.0f;  // metres along the points
};

// Shortest routes over one map's lane graph, following each lane's driving direction and the joints
// between lanes. Lanes are sampled once when the planner is made.
class LaneRoutePlanner {
public:
    explicit LaneRoutePlanner(const MapTrafficData& map, int samplesPerLane = 10);

    // Joins the graph at the lane point nearest `from` (preferring lanes that run along `heading` when
    // one is given) and leaves it at the lane point nearest `to`.
    LaneRoute FindRoute(const glm::vec3& from, const glm::vec3& to,
                        const glm::vec3& heading = glm::vec3(0.0f)) const;
    bool empty() const { return lanes_.empty(); }

    struct Spot {
        int lane = -1;
        int sample = 0;
        float distance = 0.0f;
    };
    Spot Nearest(const glm::vec3& p, const glm::vec3& heading = glm::vec3(0.0f)) const;

private:
    struct SampledLane {
        std::vector<glm::vec3> points;
        std::vector<float> along;  // metres from the lane start to each point
        std::vector<int> next;     // indices of following lanes
    };
    std::vector<SampledLane> lanes_;
};

// Length of a polyline from point `from` on.
float PolylineLength(const std::vector<glm::vec3>& points, std::size_t from = 0);

// No two lane samples of a route lie this far apart (m) except where a wrapping map joins its edges.
constexpr float kRouteWrapJump = 150.0f;

// The point of a route nearest `p` on the ground: the segment it lies on (points[segment] to
// points[segment + 1]), how far along that segment (0..1) and how far from `p` (infinite when no segment
// was searched). Segments from `first` on are searched, stopping at a wrap-around jump.
struct RouteSpot {
    std::size_t segment = 0;
    float t = 0.0f;
    float distance = std::numeric_limits<float>::infinity();
};
RouteSpot NearestOnRoute(const std::vector<glm::vec3>& points, const glm::vec3& p, std::size_t first = 0);

// Drops the route points the truck at `p` has passed (the first point is the truck itself) and returns
// how far the truck is from the rest of the route, on the ground. Segments from a wrap-around jump on
// are not matched: the truck cannot be beyond the map's edge yet.
float TrimPassedRoutePoints(std::vector<glm::vec3>& points, const glm::vec3& p);

}  // namespace hv::hud

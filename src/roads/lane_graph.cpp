/*
 * Checks how the lanes of a map lead into one another and finds which lanes can be reached from a
 * given one. Index flattens the road and lane addresses into one run of integers with edges in
 * both directions, and the searches work on those integers alone. Results are turned back into
 * addresses through the same table. Nothing is kept between calls, so each query builds its own
 * index.
 */
#include "roads/lane_graph.h"

#include <algorithm>
#include <utility>

namespace hv {
namespace {

// The address, next and previous lists all share the flat lane index, and address turns it back
// into road and lane.
struct Indexed {
    std::vector<int> firstOfRoad;  // flat index of lane 0 of each road
    std::vector<JointLaneData> address;
    std::vector<std::vector<int>> next;
    std::vector<std::vector<int>> previous;
};

// Negative ids are ruled out before the casts to size_t, which would turn them into huge values,
// and the road is checked before its lanes are read.
bool Exists(const LaneJointTable& joints, const JointLaneData& a) {
    return a.roadId >= 0 && static_cast<std::size_t>(a.roadId) < joints.size() && a.laneId >= 0 &&
           static_cast<std::size_t>(a.laneId) < joints[static_cast<std::size_t>(a.roadId)].size();
}

// Joints to a lane that does not exist become no edge; they are reported if dangling is given and
// otherwise skipped. A lane with only such joints therefore counts as a dead end as well.
Indexed Index(const LaneJointTable& joints, std::vector<DanglingJoint>* dangling) {
    Indexed g;
    for (std::size_t r = 0; r < joints.size(); ++r) {
        // Recorded before the road's lanes are added: roads of 2 and 3 lanes start at 0 and 2, so
        // road 1, lane 2 is flat index 4. A road without lanes still needs its entry to keep the
        // later roads aligned.
        g.firstOfRoad.push_back(static_cast<int>(g.address.size()));
        for (std::size_t l = 0; l < joints[r].size(); ++l)
            g.address.push_back({static_cast<int>(r), static_cast<int>(l)});
    }
    g.next.resize(g.address.size());
    g.previous.resize(g.address.size());
    for (std::size_t i = 0; i < g.address.size(); ++i) {
        const JointLaneData& from = g.address[i];
        for (const JointLaneData& to :
             joints[static_cast<std::size_t>(from.roadId)][static_cast<std::size_t>(from.laneId)]) {
            if (!Exists(joints, to)) {
                if (dangling != nullptr) dangling->push_back({from, to});
                continue;
            }
            const int j = g.firstOfRoad[static_cast<std::size_t>(to.roadId)] + to.laneId;
            g.next[i].push_back(j);
            g.previous[static_cast<std::size_t>(j)].push_back(static_cast<int>(i));
        }
    }
    return g;
}

// Depth-first walk with its own stack; start must be a valid index. Lanes are marked when pushed,
// not when popped, so loops end and no lane is stacked twice.
std::vector<char> Reach(const std::vector<std::vector<int>>& edges, int start) {
    std::vector<char> seen(edges.size(), 0);
    std::vector<int> stack{start};
    seen[static_cast<std::size_t>(start)] = 1;
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        for (int m : edges[static_cast<std::size_t>(n)])
            if (!seen[static_cast<std::size_t>(m)]) {
                seen[static_cast<std::size_t>(m)] = 1;
                stack.push_back(m);
            }
    }
    return seen;
}

// Strongly connected components (Kosaraju, iterative so big maps do not overflow the stack).
std::vector<int> Components(const Indexed& g, int* count) {
    const std::size_t n = g.address.size();
    std::vector<int> order;
    order.reserve(n);
    std::vector<char> seen(n, 0);
    for (std::size_t s = 0; s < n; ++s) {
        if (seen[s]) continue;
        std::vector<std::pair<int, std::size_t>> stack{{static_cast<int>(s), 0}};
        seen[s] = 1;
        while (!stack.empty()) {
            // These are references into the stack, and a push may move its storage. That is why
            // edge is advanced before the push and both are fetched anew on each pass.
            auto& [node, edge] = stack.back();
            const auto& out = g.next[static_cast<std::size_t>(node)];
            if (edge < out.size()) {
                const int m = out[edge++];
                if (!seen[static_cast<std::size_t>(m)]) {
                    seen[static_cast<std::size_t>(m)] = 1;
                    stack.push_back({m, 0});
                }
            } else {
                // A lane is listed only once all its outgoing edges are used up; the second pass
                // depends on this finishing order.
                order.push_back(node);
                stack.pop_back();
            }
        }
    }
    std::vector<int> component(n, -1);
    *count = 0;
    // Taking the last finished lane first and walking the edges backwards, each walk collects
    // exactly one component, since lanes of other components it could reach are already numbered.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (component[static_cast<std::size_t>(*it)] >= 0) continue;
        std::vector<int> stack{*it};
        component[static_cast<std::size_t>(*it)] = *count;
        while (!stack.empty()) {
            const int node = stack.back();
            stack.pop_back();
            for (int m : g.previous[static_cast<std::size_t>(node)])
                if (component[static_cast<std::size_t>(m)] < 0) {
                    component[static_cast<std::size_t>(m)] = *count;
                    stack.push_back(m);
                }
        }
        ++*count;
    }
    return component;
}

}  // namespace

// A lane can appear in several lists. With A and B joined in a loop and C leading into A, the main
// network has size 2 and C is listed both as having no entry and as cut off.
LaneGraphReport AnalyseLaneGraph(const LaneJointTable& joints) {
    LaneGraphReport report;
    const Indexed g = Index(joints, &report.danglingJoints);
    report.laneCount = static_cast<int>(g.address.size());
    for (std::size_t i = 0; i < g.address.size(); ++i) {
        if (g.next[i].empty()) report.deadEnds.push_back(g.address[i]);
        if (g.previous[i].empty()) report.noEntry.push_back(g.address[i]);
    }
    // Without lanes there are no components, and max_element would give an end iterator that must
    // not be used as an index.
    if (g.address.empty()) return report;
    int count = 0;
    const std::vector<int> component = Components(g, &count);
    std::vector<int> sizes(static_cast<std::size_t>(count), 0);
    for (int c : component) ++sizes[static_cast<std::size_t>(c)];
    // On equal sizes the lowest component number wins, so one of two equal loops is reported as
    // cut off.
    const int main = static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    report.mainNetworkSize = sizes[static_cast<std::size_t>(main)];
    for (std::size_t i = 0; i < g.address.size(); ++i)
        if (component[i] != main) report.cutOff.push_back(g.address[i]);
    return report;
}

// Lanes are addressed by their place in the map's lists; the roadId and the counts stored in the
// records are not consulted.
LaneJointTable JointTableOf(const MapTrafficData& map) {
    LaneJointTable table;
    for (const Road& road : map.roadData) {
        auto& lanes = table.emplace_back();
        for (const Lane& lane : road.lanes) lanes.push_back(lane.jointLanes);
    }
    return table;
}

std::vector<JointLaneData> ReachableLanes(const LaneJointTable& joints, JointLaneData from) {
    if (!Exists(joints, from)) return {};
    const Indexed g = Index(joints, nullptr);
    const auto seen = Reach(g.next, g.firstOfRoad[static_cast<std::size_t>(from.roadId)] + from.laneId);
    std::vector<JointLaneData> out;
    // Results come in road and lane order, not in the order the walk met them.
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (seen[i]) out.push_back(g.address[i]);
    return out;
}

}  // namespace hv

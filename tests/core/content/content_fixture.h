#pragma once

#include <nlohmann/json.hpp>

namespace hv::content::testing {

// The smallest map the validator accepts: a 200 m square loop of one-lane roads (four straight
// roads, one lane each way would need turnarounds, so it is one-way clockwise), a yard lot with a
// trailer spot, the spawn inside it and one destination beside the far side of the loop.
inline nlohmann::json SmallMap(bool wraps = false) {
    using nlohmann::json;
    const auto lane = [](json start, json end, json joints) {
        return json{{"start", start},
                    {"end", end},
                    {"joints", joints},
                    {"paint", {{"left", "centre"}, {"right", "edge"}}}};
    };
    json roads = json::array({
        {{"kind", "street"}, {"lanes", {lane({0, 0, 0}, {0, 0, 200}, {{1, 0}})}}},
        {{"kind", "street"}, {"lanes", {lane({0, 0, 200}, {200, 0, 200}, {{2, 0}})}}},
        {{"kind", "street"}, {"lanes", {lane({200, 0, 200}, {200, 0, 0}, {{3, 0}})}}},
        {{"kind", "street"}, {"lanes", {lane({200, 0, 0}, {0, 0, 0}, {{0, 0}})}}},
    });
    return json{
        {"schemaVersion", 1},
        {"id", 0},
        {"name", "Test loop"},
        {"size", 1000.0},
        {"wrapsAround", wraps},
        {"spawn", {{"position", {-30, 0, 100}}, {"yaw", 0}}},
        {"roads", roads},
        {"pavedAreas", {{{"name", "Yard"}, {"center", {-30, 0, 100}}, {"size", {40, 60}}}}},
        {"yard",
         {{"center", {-30, 0, 100}},
          {"goToYardPoint", {{"position", {-30, 0, 80}}}},
          {"showroom",
           {{"podium", {{"position", {-40, 0, 90}}}},
            {"camera", {{"position", {-40, 3, 80}}, {"lookAt", {-40, 1, 90}}}}}},
          {"trailerSpots", {{{"position", {-30, 0, 120}}, {"yaw", 180}, {"trailer", "flatbed"}}}}}},
        {"destinations",
         {{{"name", "Far Side"}, {"position", {230, 0, 100}}, {"dropOffZone", {{"size", {9, 4, 18}}}}}}},
    };
}

inline nlohmann::json SmallCatalogues() {
    return nlohmann::json::parse(R"({
        "trailers": {
            "schemaVersion": 1,
            "cargoItems": [{"name": "crate", "size": [1, 1, 1]}],
            "trailers": [{"name": "flatbed", "cargoLayouts": [[{"position": [0, 2, 0], "items": ["crate"]}]]}]
        }
    })");
}

}  // namespace hv::content::testing

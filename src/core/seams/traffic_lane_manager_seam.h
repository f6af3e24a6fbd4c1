#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

// What the game manager needs of the road traffic.
class TrafficLaneManagerSeam : public WorldInstance<TrafficLaneManagerSeam> {
public:
    virtual ~TrafficLaneManagerSeam() = default;
    virtual void SetActiveMap(int mapId) = 0;
    // One spawn attempt; -1, -1 picks the lane and spot at random. May place nothing.
    virtual void SpawnRandomTrafficVehicle(int laneIndex, int spotIndex) = 0;
    virtual int TotalAIVehicles() const = 0;
    virtual void DespawnAllTraffic() = 0;
};

}  // namespace hv::core

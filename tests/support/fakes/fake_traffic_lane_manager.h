#pragma once
// The road traffic as the game manager fills and clears it. Spawn attempts are counted; a run of them in
// a row is one "spawn traffic" line, so the log shows where the filling happened among other calls.

#include <string>

#include "core/seams/traffic_lane_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeTrafficLaneManager : public core::TrafficLaneManagerSeam, public CallLog {
public:
    using CallLog::CallLog;

    void SetActiveMap(int mapId) override {
        activeMap = mapId;
        Note("traffic map " + std::to_string(mapId));
    }
    void SpawnRandomTrafficVehicle(int, int) override {
        ++attempts;
        if (attempts % placeEvery == 0 && cars < capacity) ++cars;
        const std::string* last = LastLine();
        if (last == nullptr || *last != "spawn traffic") Note("spawn traffic");
    }
    int TotalAIVehicles() const override { return cars; }
    void DespawnAllTraffic() override {
        cars = 0;
        Note("despawn traffic");
    }

    int cars = 0;
    int attempts = 0;
    int activeMap = -1;
    int placeEvery = 2;  // half the attempts find no spot
    int capacity = 1 << 20;
};

}  // namespace hv::test

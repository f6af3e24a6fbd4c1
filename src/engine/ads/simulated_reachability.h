#pragma once

#include <atomic>

#include "engine/ads/network_reachability.h"

namespace hv::adsdk {

// Desktop reachability: online or offline as configured (--sim-ads network=offline), switchable at run
// time by tests and the developer tools.
class SimulatedReachability : public NetworkReachability {
public:
    explicit SimulatedReachability(bool online = true) : online_(online) {}
    Reachability Current() const override {
        return online_.load() ? Reachability::ViaLocalArea : Reachability::NotReachable;
    }
    void SetOnline(bool online) { online_.store(online); }

private:
    std::atomic<bool> online_;
};

}  // namespace hv::adsdk

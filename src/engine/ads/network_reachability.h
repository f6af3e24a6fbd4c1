#pragma once

namespace hv::adsdk {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalArea };

// Whether the device has some route to the internet. Mobile platforms report it; on desktop it comes
// from configuration or the command line. May be read from any thread.
class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    virtual Reachability Current() const = 0;
    bool IsReachable() const { return Current() != Reachability::NotReachable; }
};

}  // namespace hv::adsdk

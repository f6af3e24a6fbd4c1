#pragma once

#include <functional>
#include <string>
#include <utility>

namespace hv::store {

// A distribution portal's store service, which a portal build starts once per launch. It answers once:
// started, or failed with the reason, possibly on a thread of its own.
class PortalStoreService {
public:
    struct Listener {
        std::function<void()> onInitialized;
        std::function<void(const std::string& error)> onInitializeFailed;
    };
    virtual ~PortalStoreService() = default;
    virtual void Initialize(Listener listener) = 0;
};

// Desktop: no portal is reachable from here, so the answer is the configured one, given at once.
class DesktopPortalStoreService : public PortalStoreService {
public:
    DesktopPortalStoreService(bool succeeds, std::string error)
        : succeeds_(succeeds), error_(std::move(error)) {}
    void Initialize(Listener listener) override {
        if (succeeds_) {
            if (listener.onInitialized) listener.onInitialized();
        } else if (listener.onInitializeFailed) {
            listener.onInitializeFailed(error_);
        }
    }

private:
    bool succeeds_;
    std::string error_;
};

}  // namespace hv::store

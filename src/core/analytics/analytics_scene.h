#pragma once

#include <filesystem>

namespace hv {
class GameObject;
class MainThreadDispatcher;
}  // namespace hv

namespace hv::services {
class AnalyticsManager;
}

namespace hv::core {

// Adds the analytics facade over the desktop's simulated SDK (recording into the data folder) and the
// game's analytics interfaces to `host`. Broken settings (settings/analytics.json) are logged and the
// facade runs without an SDK: calls wait in its bounded queue and nothing is recorded.
services::AnalyticsManager& AddAnalytics(GameObject& host, MainThreadDispatcher* dispatcher,
                                         const std::filesystem::path& contentDir,
                                         const std::filesystem::path& dataDir);

}  // namespace hv::core

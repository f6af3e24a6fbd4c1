#pragma once

#include <filesystem>

namespace hv {
class GameObject;
class MainThreadDispatcher;
}  // namespace hv

namespace hv::services {

class AnalyticsManager;
class StoreManager;

// Puts store detection on `host` (the scene's Services object) from content/settings/store.json, with
// the desktop's stand-in for a portal's store service. An unreadable or invalid file is logged with its
// field and the build counts as a Google Play one.
StoreManager& AddStoreDetection(GameObject& host, const std::filesystem::path& contentDir,
                                const std::filesystem::path& dataDir, AnalyticsManager* analytics,
                                MainThreadDispatcher* dispatcher);

}  // namespace hv::services

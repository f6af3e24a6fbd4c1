#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace hv::content {
struct MissionDef;
}

namespace hv::driving {

struct TrailerData;

enum class TrailerMissionType { Easy, Medium };

// A parking spot in a yard. It keeps one trailer, replacing it on every spawn. The spot's transform
// is the middle of the bay at ground level, facing the way the trailer's nose points.
class TrailerSpawnerBehaviour : public Component {
public:
    std::shared_ptr<TrailerData> spawnedTrailer;
    int mapId = 0;
    // What the spot holds when no mission names a trailer (content without missions).
    std::string defaultTrailer;

    // A mission of a random ordinary type: Medium one time in three, Easy otherwise.
    std::shared_ptr<TrailerData> SpawnTrailer();
    std::shared_ptr<TrailerData> SpawnTrailer(TrailerMissionType type);
    std::shared_ptr<TrailerData> SpawnTrailerForTitle(const std::string& missionTitle);
    std::shared_ptr<TrailerData> SpawnTrailer(const content::MissionDef& mission);
    std::shared_ptr<TrailerData> SpawnTrailer(const std::string& trailerTemplate,
                                              const std::string& missionTitle, bool isAttachable);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace hv::driving

#pragma once

#include <memory>
#include <vector>

#include "core/game/game_context.h"
#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv::content {
struct LoadedContent;
}

namespace hv::driving {

class TrailerSpawnerBehaviour;
struct TrailerData;

// Every trailer of the yards: which may be coupled, which one is coupled, and the green ground
// highlight in front of each one waiting for a truck.
class TrailersManager : public Component, public WorldInstance<TrailersManager> {
public:
    std::vector<TrailerSpawnerBehaviour*> trailerSpawners;  // each spot adds itself
    std::vector<std::shared_ptr<TrailerData>> trailers;
    // The trailer and cargo definitions the spots build from; kept for the whole run.
    std::shared_ptr<const content::LoadedContent> catalogue;
    float highlightOffset = 4.0f;  // m in front of a trailer's nose, where the truck backs in
    bool buildMeshes = true;

    TrailerData* GetActiveTrailer() const;
    std::shared_ptr<TrailerData> GetTrailerByGO(const GameObject* trailerGO) const;
    std::shared_ptr<TrailerData> GetTrailerByIndex(int trailerIndex) const;
    void SetTrailerAttachablity(TrailerData& theTrailer, bool isAttachable, bool isActive, bool setOthers,
                                bool areOthersAttachable);
    void RespawnAllTrailers();
    void ResetTrailer(TrailerData& theTrailer);
    void ResetAllTrailers();
    void MakeAllTrailersAttachable();
    void ResetTrailersIndexField();
    void ResetHighlight(TrailerData& theTrailer);
    void ResetAllHighlights();
    // Drops a record and its scene objects (a spot replacing its trailer).
    void RemoveTrailer(const std::shared_ptr<TrailerData>& record);

    void Awake() override;
    void OnDestroy() override;

private:
    core::ManagerRegistration registration_;
};

}  // namespace hv::driving

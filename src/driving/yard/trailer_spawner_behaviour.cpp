#include "driving/yard/trailer_spawner_behaviour.h"

#include <algorithm>
#include <vector>

#include "core/content/content_defs.h"
#include "driving/trailers/trailer_builder.h"
#include "driving/trailers/trailer_controller.h"
#include "driving/yard/trailer_data.h"
#include "driving/yard/trailers_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace hv::driving {

namespace {

int RandomBelow(int count) {
    return Random::HasInstance() ? Random::Instance()->Range(0, count) : 0;
}

const char* TypeName(TrailerMissionType type) {
    return type == TrailerMissionType::Medium ? "Medium" : "Easy";
}

}  // namespace

void TrailerSpawnerBehaviour::Awake() {
    TrailersManager* manager = TrailersManager::Instance();
    if (manager != nullptr && std::find(manager->TrailerSpawners.begin(), manager->TrailerSpawners.end(),
                                        this) == manager->TrailerSpawners.end())
        manager->TrailerSpawners.push_back(this);
}

void TrailerSpawnerBehaviour::OnDestroy() {
    if (TrailersManager* manager = TrailersManager::Instance()) std::erase(manager->TrailerSpawners, this);
}

std::shared_ptr<TrailerData> TrailerSpawnerBehaviour::SpawnTrailer() {
    const int roll = RandomBelow(100);
    return SpawnTrailer(roll <= 32 ? TrailerMissionType::Medium : TrailerMissionType::Easy);
}

std::shared_ptr<TrailerData> TrailerSpawnerBehaviour::SpawnTrailer(TrailerMissionType type) {
    const TrailersManager* manager = TrailersManager::Instance();
    std::vector<const content::MissionDef*> ofType;
    if (manager != nullptr && manager->Catalogue != nullptr)
        for (const content::MissionDef& mission : manager->Catalogue->missions)
            if (mission.type == TypeName(type)) ofType.push_back(&mission);
    if (ofType.empty()) return SpawnTrailer(DefaultTrailer, {}, true);
    return SpawnTrailer(*ofType[static_cast<std::size_t>(RandomBelow(static_cast<int>(ofType.size())))]);
}

std::shared_ptr<TrailerData> TrailerSpawnerBehaviour::SpawnTrailerForTitle(const std::string& missionTitle) {
    const TrailersManager* manager = TrailersManager::Instance();
    if (manager != nullptr && manager->Catalogue != nullptr)
        for (const content::MissionDef& mission : manager->Catalogue->missions)
            if (mission.title == missionTitle) return SpawnTrailer(mission);
    log::Error("trailers: no mission is titled \"{}\"; the spot gets an ordinary delivery", missionTitle);
    return SpawnTrailer(DefaultTrailer, {}, true);
}

std::shared_ptr<TrailerData> TrailerSpawnerBehaviour::SpawnTrailer(const content::MissionDef& mission) {
    std::string trailer = mission.specificTrailer;
    if (trailer.empty() && !mission.trailers.empty())
        trailer =
            mission
                .trailers[static_cast<std::size_t>(RandomBelow(static_cast<int>(mission.trailers.size())))];
    if (trailer.empty()) trailer = DefaultTrailer;
    return SpawnTrailer(trailer, mission.title, true);
}

std::shared_ptr<TrailerData> TrailerSpawnerBehaviour::SpawnTrailer(const std::string& trailerTemplate,
                                                                   const std::string& missionTitle,
                                                                   bool isAttachable) {
    TrailersManager* manager = TrailersManager::Instance();
    if (manager == nullptr || manager->Catalogue == nullptr) {
        log::Error("trailers: a spot spawned before the trailers manager had its content; nothing spawned");
        return nullptr;
    }
    const content::LoadedContent& catalogue = *manager->Catalogue;
    const content::TrailerDef* def = catalogue.FindTrailer(trailerTemplate);
    if (def == nullptr) {
        log::Error("trailers: trailer \"{}\" is not defined; the spot uses \"{}\"", trailerTemplate,
                   DefaultTrailer);
        def = catalogue.FindTrailer(DefaultTrailer);
    }
    if (def == nullptr && !catalogue.trailers.empty()) def = &catalogue.trailers.front();
    if (def == nullptr) {
        log::Error("trailers: no trailer is defined at all; the spot stays empty");
        return nullptr;
    }

    if (SpawnedTrailer != nullptr) {
        manager->RemoveTrailer(SpawnedTrailer);
        SpawnedTrailer.reset();
    }

    auto record = std::make_shared<TrailerData>();
    GameObject& root = BuildTrailer(world(), *def, catalogue, manager->BuildMeshes);
    // The pivot is the kingpin, so the trailer's middle sits on the spot.
    const glm::quat rotation = transform().rotation();
    const glm::vec3 pivot = transform().position() + rotation * def->kingpin;
    root.transform().SetParent(transform().parent(), false);
    root.transform().SetPositionAndRotation(pivot, rotation);
    record->Spawner = this;
    record->ContainerGO = &root;
    record->ControllerComp = root.GetComponent<TrailerController>();
    record->IsActive = false;
    record->Attachable = isAttachable;
    record->TrailerInitialPosition = pivot;
    record->TrailerInitialForward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    record->TrailerInitialRotation = rotation;
    record->MissionTitleValue = missionTitle.empty() ? catalogue.defaultDeliveryMission : missionTitle;
    if (record->ControllerComp != nullptr) record->ControllerComp->Record = record;
    root.SetActive(true);

    manager->Trailers.push_back(record);
    SpawnedTrailer = record;
    manager->ResetTrailer(*record);
    manager->ResetTrailersIndexField();
    return record;
}

}  // namespace hv::driving

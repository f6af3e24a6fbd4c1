/*
 * Fills a parking spot with a trailer. The overloads form a chain: a roll picks a mission type,
 * the type a mission, the mission a trailer template, and the last overload builds the object and
 * its record. That step reads the catalogue from the trailers manager, so the manager must have
 * its content before a spawn can succeed. The finished record is shared by the spot, the manager's
 * list and the caller.
 */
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

// The result is used as an index, so count must be at least 1. Without a random source it is 0:
// callers take the first entry, and a plain spawn becomes Medium.
int RandomBelow(int count) {
    return Random::HasInstance() ? Random::Instance()->Range(0, count) : 0;
}

// The text is compared with the mission's type string, so both must match exactly. A new
// enumerator needs its own case here, or it reads as Easy.
const char* TypeName(TrailerMissionType type) {
    return type == TrailerMissionType::Medium ? "Medium" : "Easy";
}

}  // namespace

void TrailerSpawnerBehaviour::Awake() {
    TrailersManager* manager = TrailersManager::Instance();
    // The search keeps a spot from being listed twice, which would make RespawnAllTrailers spawn
    // it twice. The manager must be registered by now for the spot to be listed.
    if (manager != nullptr && std::find(manager->trailerSpawners.begin(), manager->trailerSpawners.end(),
                                        this) == manager->trailerSpawners.end())
        manager->trailerSpawners.push_back(this);
}

void TrailerSpawnerBehaviour::OnDestroy() {
    // The list holds plain pointers, so the spot has to leave it before it is gone.
    if (TrailersManager* manager = TrailersManager::Instance()) std::erase(manager->trailerSpawners, this);
}

std::shared_ptr<TrailerData> TrailerSpawnerBehaviour::SpawnTrailer() {
    const int roll = RandomBelow(100);
    // Rolls 0 to 32 give Medium, which is 33 of the 100 values from 0 to 99.
    return SpawnTrailer(roll <= 32 ? TrailerMissionType::Medium : TrailerMissionType::Easy);
}

std::shared_ptr<TrailerData> TrailerSpawnerBehaviour::SpawnTrailer(TrailerMissionType type) {
    const TrailersManager* manager = TrailersManager::Instance();
    std::vector<const content::MissionDef*> ofType;
    if (manager != nullptr && manager->catalogue != nullptr)
        for (const content::MissionDef& mission : manager->catalogue->missions)
            if (mission.type == TypeName(type)) ofType.push_back(&mission);
    // The empty title makes the last overload use the catalogue's default delivery mission.
    if (ofType.empty()) return SpawnTrailer(defaultTrailer, {}, true);
    return SpawnTrailer(*ofType[static_cast<std::size_t>(RandomBelow(static_cast<int>(ofType.size())))]);
}

std::shared_ptr<TrailerData> TrailerSpawnerBehaviour::SpawnTrailerForTitle(const std::string& missionTitle) {
    const TrailersManager* manager = TrailersManager::Instance();
    if (manager != nullptr && manager->catalogue != nullptr)
        for (const content::MissionDef& mission : manager->catalogue->missions)
            if (mission.title == missionTitle) return SpawnTrailer(mission);
    log::Error("trailers: no mission is titled \"{}\"; the spot gets an ordinary delivery", missionTitle);
    return SpawnTrailer(defaultTrailer, {}, true);
}

std::shared_ptr<TrailerData> TrailerSpawnerBehaviour::SpawnTrailer(const content::MissionDef& mission) {
    std::string trailer = mission.specificTrailer;
    // A specific trailer wins over the mission's list, and the spot's default is used only when
    // both are empty.
    if (trailer.empty() && !mission.trailers.empty())
        trailer =
            mission
                .trailers[static_cast<std::size_t>(RandomBelow(static_cast<int>(mission.trailers.size())))];
    if (trailer.empty()) trailer = defaultTrailer;
    return SpawnTrailer(trailer, mission.title, true);
}

std::shared_ptr<TrailerData> TrailerSpawnerBehaviour::SpawnTrailer(const std::string& trailerTemplate,
                                                                   const std::string& missionTitle,
                                                                   bool isAttachable) {
    TrailersManager* manager = TrailersManager::Instance();
    if (manager == nullptr || manager->catalogue == nullptr) {
        log::Error("trailers: a spot spawned before the trailers manager had its content; nothing spawned");
        return nullptr;
    }
    const content::LoadedContent& catalogue = *manager->catalogue;
    // The choice falls back in steps: the named trailer, the spot's default, then the first one in
    // the catalogue.
    const content::TrailerDef* def = catalogue.FindTrailer(trailerTemplate);
    if (def == nullptr) {
        log::Error("trailers: trailer \"{}\" is not defined; the spot uses \"{}\"", trailerTemplate,
                   defaultTrailer);
        def = catalogue.FindTrailer(defaultTrailer);
    }
    if (def == nullptr && !catalogue.trailers.empty()) def = &catalogue.trailers.front();
    if (def == nullptr) {
        log::Error("trailers: no trailer is defined at all; the spot stays empty");
        return nullptr;
    }

    // The old trailer goes only once a definition is found, so a spawn that fails above leaves it
    // standing.
    if (spawnedTrailer != nullptr) {
        manager->RemoveTrailer(spawnedTrailer);
        spawnedTrailer.reset();
    }

    auto record = std::make_shared<TrailerData>();
    GameObject& root = BuildTrailer(world(), *def, catalogue, manager->buildMeshes);
    // The pivot is the kingpin, so the trailer's middle sits on the spot.
    const glm::quat rotation = transform().rotation();
    // The kingpin is an offset in the trailer's own space, so it is turned with the spot first.
    // For an unrotated spot at (10, 0, 20) and a kingpin of (0, 1, 4) the pivot is (10, 1, 24).
    const glm::vec3 pivot = transform().position() + rotation * def->kingpin;
    root.transform().SetParent(transform().parent(), false);
    root.transform().SetPositionAndRotation(pivot, rotation);
    record->spawner = this;
    record->containerGo = &root;
    record->controllerComp = root.GetComponent<TrailerController>();
    record->isActive = false;
    record->isAttachable = isAttachable;
    record->trailerInitialPosition = pivot;
    record->trailerInitialForward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    record->trailerInitialRotation = rotation;
    record->missionTitleValue = missionTitle.empty() ? catalogue.defaultDeliveryMission : missionTitle;
    if (record->controllerComp != nullptr) record->controllerComp->record = record;
    // Comes after the record is filled and handed to the controller, so whatever reacts to
    // activation can already read it.
    root.SetActive(true);

    manager->trailers.push_back(record);
    spawnedTrailer = record;
    // The record must be complete here, because the reset uses its initial pose, loads the regular
    // cargo and places the highlight. Renumbering follows because removing the old trailer may
    // have shifted the list.
    manager->ResetTrailer(*record);
    manager->ResetTrailersIndexField();
    return record;
}

}  // namespace hv::driving

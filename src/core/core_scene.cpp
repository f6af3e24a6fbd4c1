/*
 * Builds the save data and game manager objects in a world and hands back pointers to their
 * components.
 */
#include "core/core_scene.h"

#include "core/game/game_manager.h"
#include "core/save/save_data_manager.h"
#include "core/save/save_record_json.h"
#include "engine/core/world.h"

namespace hv::core {

CoreManagers AddCoreManagers(World& world, const std::filesystem::path& contentDir) {
    // Set before the save manager is created, so the codec already knows its directory when that
    // component starts up.
    SetSaveCodecContentDirectory(contentDir);
    CoreManagers managers;
    managers.saveDataManager =
        &world.CreateObject("SaveDataManager")
             .AddComponent<SaveDataManager>(SaveCodecSettings::LoadFile(SaveCodecSettingsFile(contentDir)));
    managers.gameManager = &world.CreateObject("GameManager").AddComponent<GameManager>();
    return managers;
}

}  // namespace hv::core

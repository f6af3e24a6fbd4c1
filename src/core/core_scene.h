#pragma once

#include <filesystem>

namespace hv {
class World;
}

namespace hv::core {

class GameManager;
class SaveDataManager;

struct CoreManagers {
    GameManager* gameManager = nullptr;
    SaveDataManager* saveDataManager = nullptr;
};

// Creates the "GameManager" and "SaveDataManager" scene objects. The save codec settings come from
// contentDir/settings/save_codec.json; without them the game runs on default records and leaves the
// stored ones alone. The preference store and device info, when wanted, must be registered first.
CoreManagers AddCoreManagers(World& world, const std::filesystem::path& contentDir);

}  // namespace hv::core

/*
 * Builds the object tree behind the sound manager: an inactive root, one child with a flat source
 * for each file name, and the manager component, added last. A name's position in the table
 * becomes the index of its source, so the list has to keep the table's order.
 */
#include "hud/sound/sound_table.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "hud/sound/sound_manager.h"
#include "hud/sound/sound_names.h"

namespace hv::hud {

SoundManager& AddSoundManager(World& world, const std::filesystem::path& soundsDir) {
    GameObject& root = world.CreateObject("SoundManager");
    root.SetActive(false);  // the manager wakes up with its table filled
    std::vector<AudioSource*> sources;
    AudioDevice* device = AudioDevice::Instance();
    int missing = 0;
    for (std::string_view name : kSoundFileNames) {
        GameObject& child = world.CreateObject(std::string(name), &root.transform());
        auto& source = child.AddComponent<AudioSource>();
        source.SetSpatial(false);
        if (device != nullptr) {
            const std::filesystem::path file = soundsDir / (std::string(name) + ".wav");
            // Clip id 0 marks a failed load. The source still joins the list below, so the sounds
            // after it keep their index. Without a device no clip is looked for and nothing counts
            // as missing.
            const AudioClipId clip = std::filesystem::exists(file) ? device->LoadClip(file) : 0;
            if (clip == 0) {
                log::Error("Sound '{}' could not be loaded from {}; it stays silent", name, file.string());
                ++missing;
            }
            source.SetClip(clip);
        }
        sources.push_back(&source);
    }
    if (missing > 0) log::Warn("{} of {} sounds are missing", missing, sources.size());
    auto& manager = root.AddComponent<SoundManager>();
    manager.sourceList = std::move(sources);
    root.SetActive(true);
    return manager;
}

}  // namespace hv::hud

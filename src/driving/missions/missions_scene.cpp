/*
 * Turns the mission definitions in loaded content into templates and builds the scene objects that
 * run them. AddMissionsManager sets up the countdown widget first, since the manager is handed a
 * pointer to it, then creates the manager on an inactive object, fills it with templates and
 * options, and activates it last. Destination names are resolved to objects once, while the
 * templates are built. The caller gets pointers to the two components.
 */
#include "driving/missions/missions_scene.h"

#include "driving/missions/mission_data.h"
#include "driving/missions/missions_manager.h"
#include "driving/missions/timer_behaviour.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_sprite.h"

namespace hv::driving {

std::vector<MissionData> MissionTemplatesFrom(const content::LoadedContent& content,
                                              const std::vector<GameObject*>& destinations) {
    // Compares the object's full name, so the target "Harbour" finds "Destination Harbour"; null
    // entries are passed over, the first match wins, and no match gives null.
    auto findDestination = [&](const std::string& name) -> GameObject* {
        for (GameObject* d : destinations)
            if (d != nullptr && d->name() == "Destination " + name) return d;
        return nullptr;
    };
    std::vector<MissionData> templates;
    for (const content::MissionDef& def : content.missions) {
        MissionData m;
        m.missionTitle = def.title;
        m.missionDescription = def.description;
        m.totalCurrencyEarnedThreshold = def.earnedThreshold;
        m.usableTrailers = def.trailers;
        bool knownType = true;
        // An unrecognised type does not drop the mission: it is logged and the template is still
        // added with the type the lookup returned.
        m.type = MissionTypeFromName(def.type, &knownType);
        if (!knownType)
            log::Error("Mission \"{}\" has the unknown type \"{}\"; it counts as Easy", def.title, def.type);
        m.simulatedWeightMultiplier = def.weightMultiplier;
        m.coinRewardAmount = def.coinReward;
        m.minRewardAmount = def.minReward;
        // Naming a trailer is what makes a job a specific delivery; an empty name leaves the flag
        // false.
        m.isSpecificDelivery = !def.specificTrailer.empty();
        m.trailerTemplate = def.specificTrailer;
        m.specialSpawnGroupIndex = def.specialLayout;
        // The time limit applies only for a positive number of seconds: 90 sets the flag, 0 leaves
        // it off.
        m.failWhenTimerRunsOut = def.timerSeconds > 0;
        m.timerToDeliverInSeconds = def.timerSeconds;
        // A name without a matching destination is logged and left out while the mission stays, so
        // usableTargets can end up shorter than def.targets, or empty.
        for (const std::string& name : def.targets) {
            if (GameObject* target = findDestination(name))
                m.usableTargets.push_back(target);
            else
                log::Error("Mission \"{}\" names the destination \"{}\", which no map has", def.title, name);
        }
        templates.push_back(std::move(m));
    }
    return templates;
}

MissionsObjects AddMissionsManager(World& world, const content::LoadedContent& content,
                                   const MissionsSceneOptions& options) {
    using namespace hv::ui;
    MissionsObjects out;
    Transform* parent = options.ingameParent;
    if (parent == nullptr) {
        GameObject& canvasObject = world.CreateObject("MissionTimerCanvas");
        canvasObject.AddComponent<UiCanvas>().sortOrder = 11;
        canvasObject.AddComponent<UiRect>().placement = RectPlacement::Fill();
        parent = &canvasObject.transform();
    }
    GameObject& timerObject = world.CreateObject("MissionTimer", parent);
    timerObject.AddComponent<UiRect>().placement =
        RectPlacement::At(Anchor::Top, {150.0f, 52.0f}, {0.0f, 16.0f});
    GameObject& bg = world.CreateObject("BG", &timerObject.transform());
    bg.AddComponent<UiRect>().placement = RectPlacement::Fill();
    auto& bgImage = bg.AddComponent<UiImage>();
    bgImage.sprite = MakeShapeSprite(Shape::RoundedRect, 64, 64, 12.0f);
    bgImage.sliced = true;
    bgImage.color = {0.55f, 0.08f, 0.06f, 0.85f};
    bgImage.raycastTarget = false;
    GameObject& text = world.CreateObject("TimerText", &timerObject.transform());
    auto& textRect = text.AddComponent<UiRect>();
    textRect.placement = RectPlacement::Fill();
    textRect.depth = 1;
    auto& label = text.AddComponent<UiLabel>();
    label.fontSize = 34.0f;
    label.align = HAlign::Center;
    label.verticalAlign = VAlign::Middle;
    auto& timer = timerObject.AddComponent<TimerBehaviour>();
    timer.timerText = &label;
    timer.background = &bg;
    // Must follow the two assignments above: Show switches the label and the backdrop off through
    // these pointers, and also leaves the timer idle.
    timer.Show(false);
    out.timer = &timer;

    GameObject& managerObject = world.CreateObject("MissionsManager");
    managerObject.SetActive(false);  // Awake runs once the templates are in
    auto& manager = managerObject.AddComponent<MissionsManager>();
    manager.defaultDeliveryMissionsName = content.defaultDeliveryMission;
    manager.allMissionsIndex = MissionTemplatesFrom(content, options.destinations);
    manager.proximityThreshold = options.proximityThreshold;
    manager.targetMarkerColor = options.targetMarkerColour;
    manager.timer = &timer;
    managerObject.SetActive(true);
    out.manager = &manager;
    return out;
}

}  // namespace hv::driving

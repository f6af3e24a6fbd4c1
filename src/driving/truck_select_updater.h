#pragma once

#include <string>
#include <vector>

#include "core/content/content_defs.h"
#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv {
class GameObject;
}
namespace hv::core {
class ButtonHandler;
}
namespace hv::ui {
class UiLabel;
class UiRect;
}  // namespace hv::ui

namespace hv::driving {

// One truck tile of the selection screen.
struct TruckSelection {
    int truckId = 0;
    ui::UiLabel* bottomLabel = nullptr;
    GameObject* darkOverlay = nullptr;
    GameObject* lockOverlay = nullptr;
    GameObject* selectedOverlay = nullptr;
    std::string bottomText;  // what the tile's label reads
};

// Fills the truck-selection screen: miles driven, coins, the selected truck's title, specs, price and stat
// bars, each tile's lock state, and which of play and unlock is offered (and for which truck).
class TruckSelectUpdater : public Component, public WorldInstance<TruckSelectUpdater> {
public:
    ui::UiLabel* milesDrivenLabel = nullptr;
    ui::UiLabel* currencyLabel = nullptr;
    ui::UiLabel* priceToUnlock = nullptr;
    std::vector<TruckSelection> truckOptions;
    int selectedVehicleIndex = 0;
    GameObject* playButton = nullptr;
    GameObject* unlockButton = nullptr;
    ui::UiLabel* truckTitle = nullptr;
    ui::UiRect* speedBar = nullptr;
    ui::UiRect* accelerationBar = nullptr;
    ui::UiRect* handlingBar = nullptr;
    ui::UiLabel* specsLabel = nullptr;  // top speed and fuel tank
    ui::UiLabel* stateLabel = nullptr;  // price, miles to go, or unlocked
    core::ButtonHandler* playHandler = nullptr;
    core::ButtonHandler* unlockHandler = nullptr;
    std::vector<content::TruckDef> specs;  // in roster order, for what the roster does not keep

    // The texts of the last refresh, whether or not labels are attached.
    std::string milesText, coinsLabelText, priceText, titleText, specsText, stateText;
    bool isPlayOffered = false;

    static std::string MilesDrivenText(double total, double session);
    // "Top speed  68 mph" and "Fuel tank  120 mi" lines; top speed comes in m/s.
    static std::string SpecsTextOf(const content::TruckDef& def);
    // "Unlocked", the price, or the miles still to drive; `usable` is whether it can be driven now.
    static std::string StateTextOf(bool unlocked, bool usable, int price, double milesNeeded);

    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace hv::driving

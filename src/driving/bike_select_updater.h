#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv {
class GameObject;
}
namespace hv::ui {
class UiLabel;
class UiRect;
}  // namespace hv::ui

namespace hv::driving {

// One truck tile of the selection screen.
struct BikeSelection {
    int BikeId = 0;
    ui::UiLabel* BottomLabel = nullptr;
    GameObject* DarkOverlay = nullptr;
    GameObject* LockOverlay = nullptr;
    GameObject* SelectedOverlay = nullptr;
    std::string BottomText;  // what the tile's label reads
};

// Fills the truck-selection screen: miles driven, coins, the selected truck's title, price and stat
// bars, each tile's lock state, and which of play and unlock is offered.
class BikeSelectUpdater : public Component, public StaticInstance<BikeSelectUpdater> {
public:
    ui::UiLabel* MilesDrivenLabel = nullptr;
    ui::UiLabel* CurrencyLabel = nullptr;
    ui::UiLabel* PriceToUnlock = nullptr;
    std::vector<BikeSelection> BikeOptions;
    int SelectedVehicleIndex = 0;
    GameObject* PlayButton = nullptr;
    GameObject* UnlockButton = nullptr;
    ui::UiLabel* TruckTitle = nullptr;
    ui::UiRect* SpeedBar = nullptr;
    ui::UiRect* AcceleraitonBar = nullptr;
    ui::UiRect* HandlingBar = nullptr;

    // The texts of the last refresh, whether or not labels are attached.
    std::string MilesText, CoinsLabelText, PriceText, TitleText;
    bool PlayOffered = false;

    static std::string MilesDrivenText(double total, double session);

    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace hv::driving

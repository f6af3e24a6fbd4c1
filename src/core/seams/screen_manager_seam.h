#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

// Screens by index; the values are the screens' places in the screen list.
enum class ScreenType {
    Loading = 0,
    Menu = 1,
    Ingame = 2,
    Pause = 3,
    Backscreen = 4,
    ControlSelect = 5,
    OutOfFuel = 6,
    LevelSelect = 7,
    TruckSelect = 8,
    AdPersonalisation = 9,
    LRHandedScreen = 10,
    Options = 11,
    LevelCompleted = 12,
    ClickLock = 13,
    Rating = 14,
    Unknown = 15,
};

enum class BannerPosition { Top, Bottom, Other };

// What the game manager needs of the screen manager.
class ScreenManagerSeam : public WorldInstance<ScreenManagerSeam> {
public:
    virtual ~ScreenManagerSeam() = default;
    virtual void SetScreen(ScreenType requestedScreen, bool closeOthers) = 0;
    virtual void HideScreen(ScreenType requestedScreen) = 0;
    virtual bool IsScreenActive(ScreenType requestedScreen) const = 0;
    virtual bool IsIngame() const = 0;
    // Where the banner was last requested.
    virtual BannerPosition BannerPos() const = 0;
};

}  // namespace hv::core

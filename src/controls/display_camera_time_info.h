#pragma once

#include <functional>
#include <string>

#include "core/game/local_date_time.h"
#include "engine/core/component.h"

namespace hv::ui {
class UiLabel;
}

namespace hv::controls {

// The camera-view label with the local date and time, like a dash-cam stamp.
class DisplayCameraTimeInfo : public Component {
public:
    ui::UiLabel* label = nullptr;  // found on the same object on creation
    std::function<core::LocalDateTime()> now = core::LocalNow;

    void Awake() override;
    void Update() override;

    // "dd/MM/yyyy", a line break, then "HH:mm:ss".
    static std::string StampText(core::LocalDateTime when);
};

}  // namespace hv::controls

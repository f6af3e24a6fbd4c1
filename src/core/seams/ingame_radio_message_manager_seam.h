#pragma once

#include <string_view>

#include "core/seams/callback_function.h"
#include "engine/core/static_instance.h"

namespace hv::core {

// The radio panel of the in-game screen, as the buttons use it.
class IngameRadioMessageManagerSeam : public WorldInstance<IngameRadioMessageManagerSeam> {
public:
    virtual ~IngameRadioMessageManagerSeam() = default;
    // A yes/no question shown for the default time.
    virtual void ShowMessage(std::string_view title, std::string_view body, CallbackFunction yes,
                             CallbackFunction no, std::string_view yesString, std::string_view noString) = 0;
    virtual void OnYesClick() = 0;
    virtual void OnNoClick() = 0;
    virtual void SetIngameRadioButtonFlashState(bool isFlashing) = 0;
};

}  // namespace hv::core

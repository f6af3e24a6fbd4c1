#pragma once

#include <string>
#include <string_view>

#include "core/seams/callback_function.h"
#include "engine/core/static_instance.h"

namespace hv::core {

// The modal popup, as the screens and buttons use it.
class MessagePopupManagerSeam : public WorldInstance<MessagePopupManagerSeam> {
public:
    virtual ~MessagePopupManagerSeam() = default;
    virtual bool IsPopupVisible() const = 0;
    // The popup shows a yes/no pair rather than one confirm button.
    virtual bool IsQuestion() const { return false; }
    // A message with one confirm button ("Ok").
    virtual void ShowMessage(std::string_view title, std::string_view body) = 0;
    virtual void ShowQuestionMessage(std::string_view title, std::string_view body, CallbackFunction yes,
                                     CallbackFunction no, std::string_view yesString,
                                     std::string_view noString) = 0;
    virtual void OnYesClick() = 0;
    virtual void OnNoClick() = 0;
};

}  // namespace hv::core

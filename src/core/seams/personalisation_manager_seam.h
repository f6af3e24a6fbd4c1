/*
 * Abstract calls that continue or hide the consent screen; neither takes an argument or reports a
 * result to its caller.
 */
#pragma once

#include "engine/core/static_instance.h"

namespace hv::core {

// The ad-personalisation consent screen's flow.
class PersonalisationManagerSeam : public WorldInstance<PersonalisationManagerSeam> {
public:
    virtual ~PersonalisationManagerSeam() = default;
    virtual void PersonalisationContinueClick() = 0;
    virtual void HidePersonalisationScreen() = 0;
};

}  // namespace hv::core

#pragma once

#include <string>

#include "engine/core/event.h"

namespace hv {
class GameObject;
}

namespace hv::driving {

class TrailerController;

// What the coupling tells the truck roster and the in-game buttons. Raised only with a subscriber.
struct TrailerEvents {
    // The link indicator arrow should be shown (true) or hidden.
    static inline Event<bool> onLinkIndicatorChanged;
    // true: show the coupled buttons (unlink, special action); false: the repair button.
    static inline Event<bool> onTrailerButtonsChanged;
    // A truck (its root object) took a trailer onto its hitch; the roster records it as the truck's trailer.
    static inline Event<GameObject&, TrailerController&> onTrailerCoupled;
    // The special-action button's icon after a toggle.
    static inline Event<const std::string&> onSpecialActionSpriteChanged;
};

}  // namespace hv::driving

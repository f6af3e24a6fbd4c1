#pragma once

namespace hv::core {

// One house-ad slot on a screen, as controller navigation sees it.
class HouseAdSlotHandlerSeam {
public:
    virtual ~HouseAdSlotHandlerSeam() = default;
    // Its picture has arrived and is showing.
    virtual bool IsPictureLoaded() const = 0;
    virtual void OnControllerSelect() = 0;
};

}  // namespace hv::core

#pragma once

#include <cstdint>
#include <string>

#include "core/seams/house_ad_slot_handler_seam.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "houseads/house_ad_catalogue.h"

namespace hv::core {
class HouseAdSpot;
}

namespace hv::houseads {

class HouseAdManager;

// A house ad on a screen: shows the ad the catalogue chose for its slot and offset, plays it when it is
// animated, reports the impression, and opens the ad's link when tapped or selected with a controller.
class HouseAdView : public Component, public core::HouseAdSlotHandlerSeam {
public:
    HouseAdManager* manager = nullptr;
    core::HouseAdSpot* spot = nullptr;  // its picture and button
    AdSize adSize = AdSize::Square;
    int adOffset = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool IsPictureLoaded() const override { return isTextureAssigned_; }
    void OnControllerSelect() override { DoClick(); }
    void DoClick();

    int ActiveId() const { return activeId_; }
    bool IsAnimating() const { return isActiveTextureAnimated_; }
    std::uint32_t ShownTexture() const;

private:
    void SetupAdvert();
    void Show(std::uint32_t texture);
    void Forget();

    int activeId_ = -1;
    int activeAdTextureId_ = -1;
    std::string activeUrl_;
    bool isTextureAssigned_ = false;
    bool isActiveTextureAnimated_ = false;
    std::size_t activeFrameIndex_ = 0;
    float timeSinceLastFrame_ = 0.0f;
    float timeUntilNextFrame_ = 0.0f;
    Subscription<int> ready_, forced_, animationReady_;
    Subscription<> reset_;
    Subscription<> click_;
};

}  // namespace hv::houseads

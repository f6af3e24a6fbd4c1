#pragma once

namespace hv::ads {

class AdManager;

// The screens that show the smart banner keep its room with a band widget named in their screen file:
// "smart_banner_top" (in game) or "smart_banner_bottom" (loading, menu, level select, pause), holding
// "banner_background" and the stand-by "banner_standby". Each band found is moved out of its screen's
// safe area to the screen's edge, where the banner is drawn, behind the screen's content, and given a
// SmartBannerSizeMatch. The screen files keep the bands hidden (no ads, no room); a placed band is shown.
// Returns how many bands were placed.
int PlaceSmartBannerBands(AdManager& ads);

}  // namespace hv::ads

/*
 * Turns ad formats, banner positions, errors and sizes into short text, and picks a smart banner's
 * height from the screen's. The functions keep no state; the name lookups return string literals,
 * which callers need not free, and give "?" for a value outside the enum.
 */
#include "engine/ads/ads_sdk.h"

namespace hv::adsdk {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded interstitial";
    }
    return "?";
}

const char* BannerPositionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top:
            return "Top";
        case BannerPosition::Bottom:
            return "Bottom";
        case BannerPosition::TopLeft:
            return "TopLeft";
        case BannerPosition::TopRight:
            return "TopRight";
        case BannerPosition::BottomLeft:
            return "BottomLeft";
        case BannerPosition::BottomRight:
            return "BottomRight";
        case BannerPosition::Center:
            return "Center";
    }
    return "?";
}

// The mediation part is added only when a response is present.
std::string AdError::ToString() const {
    std::string out = "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
    if (mediationResponse) out += ", Mediation: " + *mediationResponse;
    return out;
}

// Only fixed sizes print numbers, such as "320x50"; the other kinds hold placeholders like -1 in
// width and height.
std::string AdSize::ToString() const {
    switch (kind) {
        case Kind::Smart:
            return "SmartBanner";
        case Kind::AdaptiveFullWidth:
            return "AdaptiveFullWidth";
        case Kind::Fixed:
            break;
    }
    return std::to_string(width) + "x" + std::to_string(height);
}

// The limits are inclusive: 400 gives 32, while 400.5 gives 50.
int SmartBannerHeightDp(float screenHeightDp) {
    if (screenHeightDp <= 400.0f) return 32;
    if (screenHeightDp <= 720.0f) return 50;
    return 90;
}

}  // namespace hv::adsdk

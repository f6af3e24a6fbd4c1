#pragma once

#include <string_view>

#include "core/seams/callback_function.h"
#include "core/seams/screen_manager_seam.h"

namespace hv::core {

// Small steps many actions share; each skips (logged once) when its manager is absent.
void ShowOnly(ScreenType screen);  // the screen, every other one closed
void ResumeGame();
void RecalibrateTilt();
void RefreshHouseAds();
void ShowPopup(std::string_view title, std::string_view body);
void ShowQuestionPopup(std::string_view title, std::string_view body, CallbackFunction yes,
                       CallbackFunction no, std::string_view yesString, std::string_view noString);
void ShowIngameMessage(std::string_view text, float seconds, float fadeSeconds, bool forced,
                       std::string_view icon);
// Shows the interstitial with its waiting screen when the pacing countdown has run out.
void ShowInterstitialIfDue();

}  // namespace hv::core

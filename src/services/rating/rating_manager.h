#pragma once

#include "core/game/game_context.h"
#include "core/seams/rating_manager_seam.h"
#include "engine/core/component.h"
#include "services/rating/rating_popup_manager.h"

namespace hv::rating {

// The menu's older rate-us and more-games buttons: they open the store's pages straight away (no
// prompt, no stars) or, where the store has no such page, tell the player what to search for.
class RatingManager : public Component, public core::RatingManagerSeam {
public:
    void Configure(RatingConfig config) { config_ = std::move(config); }
    void Awake() override { registration_.KeepFirst<core::RatingManagerSeam>(this); }
    void OnDestroy() override { registration_.Release(); }

    void OpenRateLink() override;
    void OpenAppStorePage();
    void OpenMoreGamesLink() override;
    const RatingConfig& config() const { return config_; }

private:
    StoreLinks Links() const;
    void Tell(std::string_view title, std::string_view body) const;

    RatingConfig config_;
    core::ManagerRegistration registration_;
};

}  // namespace hv::rating

#pragma once

#include <functional>
#include <string>

#include "app/autopilot/autopilot_ad_paths.h"
#include "engine/core/component.h"

namespace hv::app {

// Rides along with the autopilot on `--autoplay deliveries=N,rate=S`: when the rating prompt comes up
// after a delivery it answers yes before the autopilot can say no, takes the bonus, picks S stars on the
// rating screen and submits them, then closes whatever the rating ends with (the in-app review's thanks,
// or the thank-you for a low rating) and lets the autopilot collect the pay.
class RatingRider : public Component {
public:
    int stars = 5;
    StepLog step;
    // Asks for a picture of the next frame: "rating_stars" once the stars are chosen, "rating_click_lock"
    // once the review's click lock offers its skip (a review that takes over 20 s).
    std::function<void(const std::string& name)> takePicture;
    bool rated = false;

    // In Update, ahead of the autopilot's routines, so the yes comes before its no.
    void Update() override;

private:
    enum class Stage { Waiting, Bonus, Stars, Submit, Result, Done };
    Stage stage_ = Stage::Waiting;
    int holdFrames_ = 0;  // frames left for a picture asked for to be drawn before anything changes
    bool lockPictured_ = false;
    void Picture(const char* name);
};

}  // namespace hv::app

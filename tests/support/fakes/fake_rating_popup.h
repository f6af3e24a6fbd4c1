#pragma once
// The rating screen as its buttons reach it ("stars 4", "submit rating", "hide rating").

#include <string>

#include "core/seams/rating_popup_manager_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeRatingPopup : public core::RatingPopupManagerSeam, public CallLog {
public:
    using CallLog::CallLog;

    void SetStarLevel(int stars) override { Note("stars " + std::to_string(stars)); }
    void SubmitRating() override { Note("submit rating"); }
    void HideScreen() override { Note("hide rating"); }
};

}  // namespace hv::test

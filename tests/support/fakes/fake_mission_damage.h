#pragma once
// The running delivery as the truck reaches it: each impact's damage, and "end mission" for a respawn.

#include <vector>

#include "driving/mission_damage_seam.h"
#include "support/fakes/call_log.h"

namespace hv::test {

class FakeMissionDamage : public driving::MissionDamageSeam, public CallLog {
public:
    using CallLog::CallLog;

    void TakeDamage(float amount) override { damage.push_back(amount); }
    void EndMissionSilently() override { Note("end mission"); }

    float Total() const {
        float sum = 0.0f;
        for (float d : damage) sum += d;
        return sum;
    }

    std::vector<float> damage;  // one entry per impact that did damage
};

}  // namespace hv::test

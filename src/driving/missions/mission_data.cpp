/*
 * Copies mission templates and maps type names to mission types.
 */
#include "driving/missions/mission_data.h"

namespace hv::driving {

// The lists are the copy's own, but the object pointers in them still refer to the same scene
// objects as the source.
MissionData MissionData::CopyOf(const MissionData& source) {
    MissionData copy = source;
    copy.cargoItemsAtStart.assign(source.cargoItemsAtStart.begin(), source.cargoItemsAtStart.end());
    copy.cargoItemsAtTheEnd.assign(source.cargoItemsAtTheEnd.begin(), source.cargoItemsAtTheEnd.end());
    return copy;
}

MissionType MissionTypeFromName(const std::string& name, bool* known) {
    if (known != nullptr) *known = true;
    if (name == "Easy") return MissionType::Easy;
    if (name == "Medium") return MissionType::Medium;
    if (name == "Custom") return MissionType::Custom;
    // An unmatched name, including one in different case such as "easy", still yields Easy; only
    // this flag tells the two apart.
    if (known != nullptr) *known = false;
    return MissionType::Easy;
}

}  // namespace hv::driving

#pragma once

#include "engine/vehicle/vehicle_audio.h"

namespace hv::driving {

// Engine and siren tones made in code, so a truck sounds without sound files. Made once per audio
// device; without a device every sound gets a stand-in id, so the trucks keep the same siren state
// and stay silent.
VehicleSoundSet TruckSounds(bool stinger, bool wail, bool yelp);

}  // namespace hv::driving

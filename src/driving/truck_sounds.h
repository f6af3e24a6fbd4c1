#pragma once

#include "engine/vehicle/vehicle_audio.h"

namespace hv::driving {

// The trucks' engine, tyre, horn, reversing beeper, air-brake and knock clips from the content's sound
// folder (engine, tyre and horn fall back to tones made in code when a file is missing), and siren tones
// made in code. Made once per audio device; without a device every sound gets a stand-in id, so the trucks
// keep the same state and stay silent.
VehicleSoundSet TruckSounds(bool stinger, bool wail, bool yelp);

}  // namespace hv::driving

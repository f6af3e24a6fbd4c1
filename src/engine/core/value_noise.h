#pragma once

namespace hv {

// Smooth value noise in 0..1 over a grid of `period` cells that repeats (so textures made from it
// tile); the same seed gives the same pattern on every machine.
float ValueNoise(float x, float y, int period, int seed);

// The noise's lattice value at a cell: a well-mixed hash of the cell and the seed, in 0..1.
float LatticeValue(int x, int y, int seed);

}  // namespace hv

#pragma once

namespace hv {

// Smooth value noise in 0..1 over a grid of `period` cells that repeats (so textures made from it
// tile); the same seed gives the same pattern on every machine.
float ValueNoise(float x, float y, int period, int seed);

// Four octaves of ValueNoise (periods 8, 16, 32 and 64 cells, each half as strong as the last) at
// pixel (x, y) of a square tile `size` pixels wide: the grass textures' ground, which tiles seamlessly.
float TileOctaveNoise(int x, int y, int size);

// The noise's lattice value at a cell: a well-mixed hash of the cell and the seed, in 0..1.
float LatticeValue(int x, int y, int seed);

}  // namespace hv

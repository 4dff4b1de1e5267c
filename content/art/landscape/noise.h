// Fixed-seed noise for the landscape's art and the map designs: the same
// numbers on every run, so the archives come out byte for byte the same.
#pragma once

#include <cstdint>

// A well-mixed 32-bit hash of a lattice point and a seed.
uint32_t LandscapeHash(int x, int y, uint32_t seed);

// Gradient noise in lattice units, repeating every periodU x periodV lattice
// cells, roughly -1 ... 1. Each seed shifts the lattice by a fraction of a
// cell, so octaves summed with different seeds do not all vanish together
// on the lattice points.
double LandscapeNoise(double u, double v, int periodU, int periodV, uint32_t seed);

// Fixed-seed noise for the landscape's art and the map designs.
#include "art/landscape/noise.h"

#include <cmath>
#include <vector>

// Hashes integer lattice points and builds tiling gradient noise on them. LandscapeNoise uses the
// hash twice: once for a shift that belongs to the seed, then at the four corners of the cell to
// choose their gradients, whose values it blends. The result depends on nothing but the arguments;
// the direction table is filled on the first call and only read after that.
uint32_t LandscapeHash(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

double LandscapeNoise(double u, double v, int periodU, int periodV, uint32_t seed) {
  // 1024 evenly spread gradient directions.
  static const std::vector<double> directions = [] {
    std::vector<double> d;
    for (int i = 0; i < 1024; ++i) {
      d.push_back(std::cos(i * (2 * M_PI / 1024)));
      d.push_back(std::sin(i * (2 * M_PI / 1024)));
    }
    return d;
  }();
  const uint32_t shift = LandscapeHash(-1, -1, seed);
  u += (shift & 0xFFFF) / 65536.0;
  v += (shift >> 16) / 65536.0;
  const double fu = std::floor(u), fv = std::floor(v);
  const double du = u - fu, dv = v - fv;
  auto wrap = [](int i, int n) {
    i %= n;
    return i < 0 ? i + n : i;
  };
  // The right-hand corner of the last cell is column 0 again, which closes the seam; a period of 1
  // works too.
  const int u0 = wrap(static_cast<int>(fu), periodU), u1 = u0 + 1 == periodU ? 0 : u0 + 1;
  const int v0 = wrap(static_cast<int>(fv), periodV), v1 = v0 + 1 == periodV ? 0 : v0 + 1;
  auto corner = [&](int cu, int cv, double ou, double ov) {
    // The top 10 bits give 0 ... 1023, one per direction, so table size and shift must change
    // together.
    uint32_t h = LandscapeHash(cu, cv, seed) >> 22;
    return directions[2 * h] * (du - ou) + directions[2 * h + 1] * (dv - ov);
  };
  const double g00 = corner(u0, v0, 0, 0), g10 = corner(u1, v0, 1, 0);
  const double g01 = corner(u0, v1, 0, 1), g11 = corner(u1, v1, 1, 1);
  auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
  const double su = fade(du), sv = fade(dv);
  const double top = g00 + (g10 - g00) * su, bottom = g01 + (g11 - g01) * su;
  return 1.4 * (top + (bottom - top) * sv);
}

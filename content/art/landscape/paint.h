// The sums the landscape painters (tiles.cpp, skies.cpp)
// share: colours as 0 ... 1 channels, and the ramps they are blended by. In a
// namespace of their own, as the map designs have a Clamp01 of theirs.
#pragma once

#include <algorithm>
#include <cstdint>

namespace landscape {

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0 ... 1 once painted; sums on the way may overshoot
};

// The colour 0xRRGGBB.
inline Rgb Hex(uint32_t c) { return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0}; }
// Straight from a (t = 0) to b (t = 1), channel by channel.
inline Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
// Every channel times k: darker below 1, brighter above.
inline Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
// Light added to light, channel by channel.
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

// v held to 0 ... 1.
inline double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Smooth step from 0 at e0 to 1 at e1 (either order).
inline double Smooth(double e0, double e1, double v) {
  double t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
// A LandscapeHash as 0 ... 1, from its top 24 bits.
inline double Unit(uint32_t h) { return (h >> 8) / 16777216.0; }

}  // namespace landscape

// The skies: 256 x 128 panoramas, seamless left to right. Row 127 lies on
// the horizon and the view never climbs above row 47, so everything worth
// seeing (clouds, a sun or moon, far hills) sits in rows 47 ... 127, most of
// it close to the horizon, where the view usually is; the rows above only
// carry the gradient on. The panorama repeats every eighth of a turn, so
// nothing in it may look unique: one sun, one moon, one bolt a panorama.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/landscape/noise.h"
#include "art/landscape/paint.h"
#include "art/landscape/painters.h"
#include "picture.h"

namespace {

using namespace landscape;

constexpr int kW = 256;
constexpr int kH = 128;
constexpr int kHorizon = kH - 1;
constexpr double kSeenRows = 80;  // rows 47 ... 127

// Height above the horizon: 0 on row 127, 1 on row 47.
double Elevation(double y) { return (kHorizon - y) / kSeenRows; }
// The shortest way round from column a to column b.
double Around(double dx) {
  dx = std::fmod(dx, kW);
  if (dx > kW / 2) dx -= kW;
  if (dx < -kW / 2) dx += kW;
  return dx;
}

// Noise repeating every 256 columns: `cells` lattice cells across, one cell
// every `rowsPerCell` rows.
double SkyFbm(double x, double y, int cells, double rowsPerCell, int octaves, uint32_t seed) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * LandscapeNoise(x * cells / kW, y / rowsPerCell, cells, 1 << 20, seed + 57u * o);
    norm += amp;
    amp *= 0.5;
    cells *= 2;
    rowsPerCell /= 2;
  }
  return sum / norm;
}

struct Sky {
  std::vector<Rgb> px = std::vector<Rgb>(kW * kH);
  Rgb& At(int x, int y) { return px[y * kW + ((x % kW) + kW) % kW]; }
};

template <class F>
void EachPixel(F paint) {
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) paint(x, y);
  }
}

struct Stop {
  double at;  // elevation
  uint32_t rgb;
};

void Gradient(Sky* sky, const std::vector<Stop>& stops) {
  EachPixel([&](int x, int y) {
    double e = Elevation(y);
    Rgb c = Hex(stops.front().rgb);
    for (size_t i = 1; i < stops.size(); ++i) {
      if (e >= stops[i - 1].at)
        c = Mix(Hex(stops[i - 1].rgb), Hex(stops[i].rgb), Smooth(stops[i - 1].at, stops[i].at, e));
    }
    sky->At(x, y) = c;
  });
}

// Light around a point, falling off over `radius`, stretched `wide` times across.
void Glow(Sky* sky, double cx, double cy, double radius, uint32_t rgb, double strength, double wide = 1) {
  EachPixel([&](int x, int y) {
    double d = std::hypot(Around(x - cx) / wide, y - cy) / radius;
    sky->At(x, y) = sky->At(x, y) + Hex(rgb) * (strength * std::exp(-d * d));
  });
}

// A round body, its edge smoothed over a pixel; `shade` darkens spots on it
// (a moon's seas), `limb` its rim.
void Disc(Sky* sky, double cx, double cy, double r, uint32_t rgb, double shade, double limb, uint32_t seed) {
  EachPixel([&](int x, int y) {
    double dx = Around(x - cx), dy = y - cy, d = std::hypot(dx, dy);
    double cover = Clamp01(r + 0.5 - d);
    if (cover <= 0) return;
    double spots = Smooth(0.05, 0.3, LandscapeNoise((dx + 40) / 4.0, (dy + 40) / 4.0, 1 << 10, 1 << 10, seed));
    double rim = 1 - limb * (d / r) * (d / r);
    sky->At(x, y) = Mix(sky->At(x, y), Hex(rgb) * (rim * (1 - shade * spots)), cover);
  });
}

struct CloudLook {
  uint32_t lit, shade;
  int cells = 6;        // across the panorama
  double rows = 14;     // vertical scale of the billows
  double coverage = 0;  // -0.3 sparse ... 0.3 heavy
  double softness = 0.25;
  double low = 0.02, high = 1.0;   // elevations the clouds occupy
  double lightX = 0, lightY = -1;  // toward the light, in pixels
  double opacity = 1;
  double flatten = 2.5;  // squash toward the horizon
  uint32_t seed = 1;
};

// Clouds foreshortened toward the horizon, lit on the side facing the light.
void Clouds(Sky* sky, const CloudLook& look) {
  auto density = [&](double x, double y) {
    double e = std::max(Elevation(y), 0.0);
    double depth = 1 / (e + 1 / look.flatten);  // rows squeeze together near the horizon
    double n = SkyFbm(x, depth * look.rows * 3, look.cells, look.rows, 5, look.seed);
    return n + look.coverage - 0.1;
  };
  EachPixel([&](int x, int y) {
    double e = Elevation(y);
    double band = Smooth(look.low - 0.02, look.low + 0.08, e) * Smooth(look.high + 0.1, look.high - 0.05, e);
    if (band <= 0) return;
    double d = density(x, y);
    double cover = Smooth(0, look.softness, d) * band * look.opacity;
    if (cover <= 0) return;
    double toward = density(x + look.lightX, y + look.lightY);
    double lit = Clamp01(0.55 + 4 * (d - toward) + 0.8 * (d < 0.3 ? 0.3 - d : 0));
    Rgb c = Mix(Hex(look.shade), Hex(look.lit), lit);
    sky->At(x, y) = Mix(sky->At(x, y), c, cover);
  });
}

struct PuffLook {
  uint32_t lit, shade;
  int count = 12;
  double nearRow = 60, farRow = 118;  // base rows of the nearest and farthest clouds
  double size = 9;                    // the nearest clouds' height in rows
  double lightX = 0.5, lightY = -1;   // toward the light
  uint32_t seed = 1;
};

// Fair-weather heaps: bumps on a flat base, lit from one side, smaller and
// flatter the farther off they float.
void Puffs(Sky* sky, const PuffLook& look) {
  struct Puff {
    double x, base, scale;
    uint32_t id;
  };
  std::vector<Puff> puffs;
  for (int k = 0; k < look.count; ++k) {
    uint32_t h = LandscapeHash(k, 0, look.seed);
    double far = Unit(h * 2654435761u + 1u);
    double base = look.nearRow + (look.farRow - look.nearRow) * std::sqrt(far);
    puffs.push_back({Unit(h) * kW, base, look.size * (1 - 0.75 * std::sqrt(far)), h});
  }
  std::sort(puffs.begin(), puffs.end(), [](const Puff& a, const Puff& b) { return a.base > b.base; });
  const double ln = std::hypot(look.lightX, look.lightY, 0.8);
  for (const Puff& p : puffs) {
    const int bumps = 5 + static_cast<int>(Unit(p.id * 7u + 3u) * 5);
    const double width = p.scale * (2.2 + 1.6 * Unit(p.id * 11u + 5u));
    std::vector<std::array<double, 3>> circles;
    for (int i = 0; i < bumps; ++i) {
      double t = bumps > 1 ? static_cast<double>(i) / (bumps - 1) : 0.5;
      double r =
          p.scale * (0.45 + 0.55 * std::sin(M_PI * (0.15 + 0.7 * t))) * (0.8 + 0.4 * Unit(LandscapeHash(i, 1, p.id)));
      circles.push_back({p.x + (t - 0.5) * width, p.base - 0.35 * r, r});
    }
    // The heap's surface: a soft union of the bumps, so shading runs on
    // across them.
    auto surface = [&](double x, double y) {
      double sum = 0;
      for (const auto& c : circles) {
        double dx = Around(x - c[0]), dy = y - c[1];
        double z = std::sqrt(std::max(0.0, c[2] * c[2] - dx * dx - dy * dy));
        sum += std::exp(0.6 * z);
      }
      return std::log(sum + 1e-9) / 0.6;
    };
    const int x0 = static_cast<int>(p.x - width), x1 = static_cast<int>(p.x + width);
    const int y0 = static_cast<int>(p.base - 2 * p.scale), y1 = static_cast<int>(p.base + 1);
    for (int y = std::max(0, y0); y <= std::min(kHorizon, y1); ++y) {
      for (int x = x0; x <= x1; ++x) {
        double cover = 0;
        for (const auto& c : circles)
          cover = std::max(cover, Clamp01(c[2] + 0.5 - std::hypot(Around(x - c[0]), y - c[1])));
        cover *= Clamp01(p.base + 0.5 - y);
        if (cover <= 0) continue;
        double gx = (surface(x + 1, y) - surface(x - 1, y)) / 2, gy = (surface(x, y + 1) - surface(x, y - 1)) / 2;
        double n = std::hypot(gx, gy, 1.0);
        double lit = Clamp01((-gx * look.lightX - gy * look.lightY + 0.8) / (n * ln));
        double underside = Smooth(p.base - 0.5 * p.scale, p.base, y) * (look.lightY < 0 ? 1 : 0.3);
        Rgb c = Mix(Hex(look.shade), Hex(look.lit), Clamp01(Smooth(0.2, 0.9, lit) - 0.5 * underside));
        sky->At(x, y) = Mix(sky->At(x, y), c, cover);
      }
    }
  }
}

struct RangeLook {
  uint32_t top, haze;  // the range's colour and the air in front of its foot
  double height = 10;  // rows at the highest
  int cells = 5;       // hills across the panorama
  double sharp = 0.5;  // 0 rolling ... 1 jagged
  uint32_t snow = 0;   // peaks above 70% of the height wear this, if set
  double mesa = 0;     // flat tops
  uint32_t seed = 1;
};

// A range of far hills standing on the horizon.
void Range(Sky* sky, const RangeLook& look) {
  for (int x = 0; x < kW; ++x) {
    double smooth = 0.5 + SkyFbm(x, 0, look.cells, 1, 4, look.seed);
    double jag = 1 - std::abs(SkyFbm(x, 7, look.cells * 2, 1, 3, look.seed + 9));
    double h = Clamp01((1 - look.sharp) * smooth + look.sharp * (0.3 + smooth) * jag * jag);
    h += (0.8 * Smooth(0.35, 0.45, h) + 0.2 * h - h) * look.mesa;
    double top = kHorizon + 1 - look.height * h;
    for (int y = static_cast<int>(std::floor(top)); y <= kHorizon; ++y) {
      double cover = Clamp01(y + 1 - top);
      double foot = Clamp01((y - top) / std::max(1.0, kHorizon + 1 - top));
      Rgb c = Mix(Hex(look.top), Hex(look.haze), 0.6 * foot * foot);
      if (look.mesa > 0) {  // a pale cap rock over gullied faces
        c = c * (0.9 + 0.12 * SkyFbm(x, 0, 64, 1, 2, look.seed + 7));
        if (y - top < 1.5) c = c * 1.12;
      }
      if (look.snow) {  // caps along the ridge, deeper on the higher peaks
        double depth = look.height * (0.45 * h - 0.12) + 1.5 * SkyFbm(x, 3, 32, 1, 1, look.seed + 5);
        c = Mix(c, Hex(look.snow), Smooth(top + depth + 0.5, top + depth - 0.5, y));
      }
      sky->At(x, y) = Mix(sky->At(x, y), c, cover);
    }
  }
}

// Stars thinning toward the horizon; a few bright ones with a cross.
void Stars(Sky* sky, double density, double lowest, uint32_t seed) {
  EachPixel([&](int x, int y) {
    uint32_t h = LandscapeHash(x, y, seed);
    double e = Elevation(y);
    if (e < lowest || Unit(h) > density * Smooth(lowest, lowest + 0.4, e)) return;
    double bright = 0.35 + 0.65 * Unit(h * 2654435761u + 1u);
    Rgb tint = Mix(Hex(0xFFFFFF), Hex((h & 1) ? 0xFFE6C0 : 0xC8DCFF), 0.5);
    sky->At(x, y) = Mix(sky->At(x, y), tint, bright);
    if (bright > 0.93) {
      for (int k : {-1, 1}) {
        sky->At(x + k, y) = Mix(sky->At(x + k, y), tint, 0.4);
        if (y + k >= 0 && y + k < kH) sky->At(x, y + k) = Mix(sky->At(x, y + k), tint, 0.4);
      }
    }
  });
}

// Hanging veils of rain under a cloud base.
void Rain(Sky* sky, double base, uint32_t rgb, double strength, uint32_t seed) {
  EachPixel([&](int x, int y) {
    if (y < base) return;
    double shaft = Smooth(-0.05, 0.25, SkyFbm(x + 0.3 * y, 0, 5, 1, 3, seed));
    double streak = 0.6 + 0.4 * SkyFbm(x + 0.3 * y, y, 64, 40, 1, seed + 1);
    double fade = Smooth(base, base + 8, y);
    sky->At(x, y) = Mix(sky->At(x, y), Hex(rgb), strength * shaft * streak * fade);
  });
}

// A forked bolt from the cloud base down to the horizon.
void Lightning(Sky* sky, double x0, double top, uint32_t seed) {
  std::vector<std::pair<double, double>> path;
  auto walk = [&](double x, double y, double end, uint32_t s, int steps) {
    for (int i = 0; y < end && i < steps; ++i) {
      path.push_back({x, y});
      x += (Unit(LandscapeHash(i, 0, s)) - 0.5) * 5;
      y += 1.5 + 2 * Unit(LandscapeHash(i, 1, s));
    }
  };
  walk(x0, top, kHorizon + 1, seed, 100);
  const size_t trunk = path.size();
  if (trunk > 6) walk(path[trunk / 3].first, path[trunk / 3].second, path[trunk / 3].second + 18, seed + 1, 12);
  Glow(sky, x0, (top + kHorizon) / 2, 18, 0x8A7CC8, 0.35, 0.8);
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    if (i + 1 == trunk) continue;  // the fork starts afresh
    auto [ax, ay] = path[i];
    auto [bx, by] = path[i + 1];
    for (int k = 0; k <= 8; ++k) {
      double px = ax + (bx - ax) * k / 8, py = ay + (by - ay) * k / 8;
      int ix = static_cast<int>(std::lround(px)), iy = static_cast<int>(std::lround(py));
      if (iy < 0 || iy >= kH) continue;
      double width = i < trunk ? 1.0 : 0.6;
      sky->At(ix, iy) = Mix(sky->At(ix, iy), Hex(0xFAF6FF), width);
      for (int d : {-1, 1}) sky->At(ix + d, iy) = Mix(sky->At(ix + d, iy), Hex(0xB8A8F0), 0.45 * width);
    }
  }
}

// Curtains of light hanging from a wavy line, bright at their foot.
void Aurora(Sky* sky, double foot, double height, uint32_t seed) {
  EachPixel([&](int x, int y) {
    double line = foot + 9 * SkyFbm(x, 0, 3, 1, 3, seed) + 3 * SkyFbm(x, 3, 9, 1, 2, seed + 1);
    double above = line - y;
    if (above < -3 || above > height * 1.6) return;
    double rays = 0.45 + 0.55 * Smooth(-0.2, 0.4, SkyFbm(x, 0, 48, 1, 2, seed + 2));
    double strength = Smooth(-3, 1, above) * std::exp(-std::max(0.0, above) / height) * rays;
    strength *= 0.4 + 0.6 * Smooth(-0.3, 0.2, SkyFbm(x, 0, 4, 1, 2, seed + 3));
    Rgb c = Mix(Hex(0x4CF0A0), Hex(0xB060D0), Smooth(0.2 * height, 1.2 * height, above));
    sky->At(x, y) = sky->At(x, y) + c * (0.9 * strength);
  });
}

uint32_t Byte(double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Rows above 47 are never seen: they mirror the rows below 47, so the colour
// map is shared out as the seen rows need it.
Picture ToPicture(const Sky& sky) {
  constexpr int kFirstSeen = kHorizon - static_cast<int>(kSeenRows);
  Picture out(kW, kH);
  std::vector<Rgb> px = sky.px;
  for (int y = 0; y < kFirstSeen; ++y) std::copy_n(&sky.px[(2 * kFirstSeen - y) * kW], kW, &px[y * kW]);
  for (size_t i = 0; i < px.size(); ++i) {
    // A trace of grain keeps the error diffusion from laying dots in rows.
    double grain = (Unit(LandscapeHash(static_cast<int>(i), 0, 777)) - 0.5) * (2.5 / 255);
    Rgb c = px[i] + Rgb{grain, grain, grain};
    out.argb[i] = 0xFF000000u | Byte(c.r) << 16 | Byte(c.g) << 8 | Byte(c.b);
  }
  return out;
}

// ---- the skies --------------------------------------------------------------------

void ClearDay(Sky* s) {
  Gradient(s, {{0, 0xD6ECF8}, {0.12, 0xA8D2F2}, {0.5, 0x6AAAE8}, {1.0, 0x3C7CD8}, {1.6, 0x2A64C4}});
  Glow(s, 200, 52, 26, 0xFFF4D0, 0.35);
  Puffs(s, {0xFFFFFF, 0x9AAAC8, 16, 60, 121, 13, 0.6, -1, 11});
  Range(s, {0x8AAAC8, 0xC4DCEC, 12, 4, 0.6, 0, 0, 12});
  Range(s, {0x5E84A4, 0x9CBCD8, 7, 7, 0.6, 0, 0, 13});
}

void Dusk(Sky* s) {
  Gradient(s, {{0, 0xFFD088}, {0.08, 0xF8A058}, {0.3, 0xD06A68}, {0.6, 0x7A4A88}, {1.0, 0x2E2A6A}, {1.6, 0x181848}});
  Glow(s, 170, 120, 40, 0xFFA050, 0.45, 2.2);
  Glow(s, 170, 118, 14, 0xFFD080, 0.35);
  Disc(s, 170, 117, 10, 0xFFF6D8, 0, 0, 21);
  Clouds(s, {0xFFA870, 0x5A3A6A, 5, 5, 0.02, 0.18, 0.12, 0.8, 0, 1.5, 1, 5, 22});
  Range(s, {0x4A3058, 0x9A5A68, 12, 5, 0.5, 0, 0, 23});
  Range(s, {0x2A1C38, 0x6A3E58, 7, 8, 0.7, 0, 0, 24});
}

void Overcast(Sky* s) {
  Gradient(s, {{0, 0xC4C8CA}, {0.3, 0xA4AAB0}, {1.0, 0x747C86}, {1.6, 0x5E6670}});
  Clouds(s, {0xC8CCD0, 0x6A727C, 4, 10, 0.25, 0.35, 0.02, 1.4, 0, -2, 0.85, 3, 31});
  Clouds(s, {0xB4BAC0, 0x7C848C, 9, 5, 0.0, 0.3, 0.02, 0.5, 0, -1.5, 0.6, 5, 32});
  Range(s, {0x7C8884, 0xAEB4B4, 7, 5, 0.3, 0, 0, 33});
}

void Night(Sky* s) {
  Gradient(s, {{0, 0x2C3E62}, {0.2, 0x1A2A4C}, {0.6, 0x0E1834}, {1.0, 0x070C22}, {1.6, 0x04061A}});
  Stars(s, 0.012, 0.08, 41);
  Glow(s, 64, 70, 22, 0x8098C8, 0.3);
  Disc(s, 64, 70, 8.5, 0xF4F0DC, 0.22, 0.25, 42);
  Clouds(s, {0xA8B4D0, 0x141C34, 6, 6, -0.25, 0.12, 0.05, 0.5, -2, -2, 0.9, 4, 43});
  Range(s, {0x141C30, 0x243454, 6, 6, 0.6, 0, 0, 44});
  Range(s, {0x0A0E1C, 0x162036, 3, 9, 0.5, 0, 0, 45});
}

void Storm(Sky* s) {
  Gradient(s, {{0, 0x6E7A70}, {0.15, 0x505A58}, {0.5, 0x3A4048}, {1.0, 0x24282E}, {1.6, 0x181A20}});
  Clouds(s, {0x8A929C, 0x1C2026, 5, 9, 0.3, 0.3, 0.3, 1.4, 0, -2, 1, 2, 51});
  Rain(s, 88, 0x7C8890, 0.45, 52);
  Lightning(s, 190, 88, 53);
  Range(s, {0x2E3832, 0x4C5650, 5, 6, 0.4, 0, 0, 55});
}

void DesertHaze(Sky* s) {
  Gradient(s, {{0, 0xF4DCAC}, {0.15, 0xE8D0A8}, {0.5, 0xB8C0BC}, {1.0, 0x7EA8C8}, {1.6, 0x5E90BC}});
  Glow(s, 60, 64, 30, 0xFFF0C8, 0.3);
  Disc(s, 60, 64, 9, 0xFFFFFF, 0, 0, 61);
  Range(s, {0xD8AC88, 0xEED2A8, 10, 4, 0.2, 0, 0.9, 63});
  Range(s, {0xB8785C, 0xDCAE88, 16, 3, 0.1, 0, 1.0, 64});
}

void PolarNight(Sky* s) {
  Gradient(s, {{0, 0x1C4050}, {0.2, 0x10283A}, {0.6, 0x081628}, {1.0, 0x040A18}, {1.6, 0x020610}});
  Stars(s, 0.014, 0.05, 71);
  Aurora(s, 100, 16, 72);
  Range(s, {0x2E4660, 0x2E4858, 18, 5, 0.8, 0xB4CCE4, 0, 73});
  Range(s, {0x0E1826, 0x1A2C3A, 9, 9, 0.7, 0x6A84A0, 0, 74});
}

void VolcanicAsh(Sky* s) {
  Gradient(s, {{0, 0xE0642A}, {0.1, 0xA8401E}, {0.35, 0x5A2A20}, {1.0, 0x2A1816}, {1.6, 0x1A1010}});
  Glow(s, 128, 118, 22, 0xFF7A30, 0.6, 1.5);
  Clouds(s, {0xA85A3A, 0x1E1414, 5, 8, 0.15, 0.3, 0.15, 1.4, 0, 2, 1, 2.5, 81});
  // The cone and its glowing crater.
  for (int x = 0; x < kW; ++x) {
    double dx = std::abs(Around(x - 128.0));
    double h = 27 * std::pow(std::max(0.0, 1 - dx / 36), 1.5) + 1.5 * SkyFbm(x, 0, 40, 1, 2, 82);
    if (dx < 4) h -= 0.5 * (4 - dx);  // the crater's lip
    double top = kHorizon + 1 - h;
    for (int y = static_cast<int>(std::floor(top)); y <= kHorizon; ++y) {
      double cover = Clamp01(y + 1 - top);
      double lava = Smooth(0.1, 0.5, SkyFbm(x, y, 40, 3, 2, 83)) * Smooth(8, 0, dx - (y - top) * 0.2) *
                    Smooth(top + 12, top + 1, y);
      Rgb c = Mix(Hex(0x1E1212), Hex(0xFFA040), lava);
      s->At(x, y) = Mix(s->At(x, y), c, cover);
    }
  }
  Glow(s, 128, 104, 5, 0xFFC060, 0.8, 1.2);
  Range(s, {0x241816, 0x4A2620, 7, 5, 0.5, 0, 0, 84});
  // Embers over the crater.
  for (int k = 0; k < 26; ++k) {
    uint32_t h = LandscapeHash(k, 0, 85);
    int x = 128 + static_cast<int>((Unit(h) - 0.5) * 30), y = 78 + static_cast<int>(Unit(h * 7u + 1u) * 26);
    s->At(x, y) = Mix(s->At(x, y), Hex(0xFFC860), 0.9);
  }
}

void TropicalDawn(Sky* s) {
  Gradient(s, {{0, 0xFFE4A8}, {0.1, 0xFFC0A0}, {0.35, 0xE8A0B8}, {0.7, 0x8AA0D8}, {1.0, 0x4A7ACC}, {1.6, 0x3A66B8}});
  Glow(s, 96, 122, 30, 0xFFC880, 0.35, 2.5);
  Disc(s, 96, 118, 8, 0xFFFBEA, 0, 0, 91);
  Puffs(s, {0xFFE0D0, 0xC088A8, 12, 64, 120, 10, 0.2, 1, 92});
  Range(s, {0x2E5E62, 0x8AA8B0, 5, 5, 0.3, 0, 0, 93});
}

using Painter = void (*)(Sky*);
constexpr Painter kSkies[] = {ClearDay,   Dusk,       Overcast,    Night,       Storm,
                              DesertHaze, PolarNight, VolcanicAsh, TropicalDawn};

}  // namespace

Picture DrawSkyPicture(int sky) {
  Sky canvas;
  kSkies[sky](&canvas);
  return ToPicture(canvas);
}

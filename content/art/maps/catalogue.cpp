// The maps, in library order. Each is a landscape of its own kind, shaped in
// world heights on the 64 x 64 coarse cells: sea at 0, beaches up to 20 (no
// soldier starts there), meadows about 64, woods about 128, rock toward 195.
// Every map keeps wide flat shelves above the beach so that ten soldiers
// find their places, and a border of sea so that the world ends in a coast.
#include <algorithm>
#include <cmath>

#include "art/maps/design.h"

namespace {

// ---- shared shapes -----------------------------------------------------------

// 1 inside a blob, falling to 0 over the last `coast` of its radius.
double Inside(double d, double coast) { return SmoothStep(1, 1 - coast, d); }

// The two nearest of sites scattered one to a square of `spacing` cells.
struct Sites {
  double nearest = 1e9, second = 1e9;
  int i = 0, j = 0;  // the nearest site's square
};
Sites NearestSites(double x, double y, double spacing, uint32_t seed) {
  Sites s;
  const int ci = static_cast<int>(std::floor(x / spacing)), cj = static_cast<int>(std::floor(y / spacing));
  for (int j = cj - 2; j <= cj + 2; ++j) {
    for (int i = ci - 2; i <= ci + 2; ++i) {
      const double sx = (i + 0.15 + 0.7 * Scatter(i, j, seed)) * spacing;
      const double sy = (j + 0.15 + 0.7 * Scatter(i, j, seed + 1)) * spacing;
      const double d = Distance(x, y, sx, sy);
      if (d < s.nearest) {
        s.second = s.nearest;
        s.nearest = d;
        s.i = i;
        s.j = j;
      } else if (d < s.second) {
        s.second = d;
      }
    }
  }
  return s;
}

// A bell of height 1 at the centre, `radius` its spread.
double Bell(double x, double y, double cx, double cy, double radius) {
  const double d = Distance(x, y, cx, cy) / radius;
  return std::exp(-d * d);
}

// ---- the maps ----------------------------------------------------------------

// Sea to land as a shape value e passes 0 ... width: the beach.
double Coast(double e, double width) { return SmoothStep(0, width, e); }

// A land shape that sinks toward the map's border with a ragged coast.
double Landmass(double x, double y, double body, double roughness, uint32_t seed) {
  const double wx = x + 6 * Fractal(x, y, 16, 3, seed + 1), wy = y + 6 * Fractal(x, y, 16, 3, seed + 2);
  const double round =
      std::pow(std::pow(std::abs(wx - 31.5) / 31, 2.6) + std::pow(std::abs(wy - 31.5) / 31, 2.6), 1 / 2.6);
  return body + roughness * Fractal(x, y, 18, 4, seed) - 1.4 * SmoothStep(0.7, 1.0, round) - 1.4 * Border(x, y, 3);
}

using Path = std::vector<std::pair<double, double>>;

double NearestPath(double x, double y, const std::vector<Path>& paths) {
  double d = 1e9;
  for (const Path& path : paths) d = std::min(d, PathDistance(x, y, path));
  return d;
}

// Five islands, each a meadow shelf around a wooded hill.
void GreenIsles(MapRecord* r) {
  SetTheme(r, {Ramp::Temperate, Ramp::Autumn}, sky::kClearDay, water::kOcean);
  ShapeHeights(r, [](double x, double y) {
    const double isles = std::max({Bell(x, y, 16, 17, 12), 0.9 * Bell(x, y, 47, 14, 10), Bell(x, y, 46, 46, 13),
                                   0.95 * Bell(x, y, 15, 48, 10), 0.8 * Bell(x, y, 32, 31, 6)});
    const double e = Landmass(x, y, 1.2 * isles - 0.25, 0.3, 11);
    const double shelf = 40 + 8 * Fractal(x, y, 12, 3, 12);
    const double hill = 110 * std::pow(Clamp01((e - 0.3 + 0.1 * Fractal(x, y, 8, 2, 13)) / 0.8), 1.4);
    return Coast(e, 0.14) * (shelf + hill);
  });
  PaintMaterials(r, [](int x, int y, double world) { return world < 80 && Noise(x, y, 9, 14) > 0.3 ? 1 : 0; });
}

// A plateau of red sandstone cut by branching canyons whose floors hold water.
void RedCanyons(MapRecord* r) {
  SetTheme(r, {Ramp::Desert}, sky::kDesertHaze, water::kShallows);
  static const std::vector<Path> canyons = {
      {{-2, 40}, {10, 36}, {20, 40}, {30, 33}, {38, 35}, {48, 26}, {56, 22}, {66, 20}},
      {{30, 33}, {28, 22}, {33, 12}, {30, -2}},
      {{38, 35}, {42, 46}, {38, 56}, {40, 66}},
      {{10, 36}, {8, 48}, {14, 56}},
  };
  ShapeHeights(r, [](double x, double y) {
    const double wx = x + 3 * Fractal(x, y, 10, 3, 41), wy = y + 3 * Fractal(x, y, 10, 3, 42);
    const double d = NearestPath(wx, wy, canyons);
    const double top = 125 + 8 * Fractal(x, y, 14, 3, 43);
    const double walls = top * Terrace(3 * Clamp01((d - 0.5) / 4.2), 1, 0.45) / 3;
    return walls * Coast(Landmass(x, y, 1.1, 0.3, 44), 0.12);
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

// A volcano in a sea of lava: the cone's flanks stepped with benches of ash,
// lava running down from vents, a lava lake in its caldera.
void FireMountain(MapRecord* r) {
  SetTheme(r, {Ramp::Volcanic}, sky::kVolcanicAsh, water::kLava);
  static const std::vector<Path> flows = {
      {{36, 23}, {40, 16}, {39, 8}, {44, -2}},
      {{25, 35}, {17, 38}, {10, 46}, {2, 50}},
      {{40, 37}, {47, 44}, {50, 54}, {58, 64}},
  };
  ShapeHeights(r, [](double x, double y) {
    const double d = Distance(x, y, 32, 30) * (1 + 0.1 * Fractal(x, y, 12, 3, 51));
    const double cone = 192 * std::pow(Clamp01(1 - (d - 5) / 24), 1.2);
    const double flank = Terrace(cone, 46, 0.55) + 6 * (Ridged(x, y, 8, 2, 52) - 0.5) * SmoothStep(8, 12, d);
    const double plain = 42 + 8 * Fractal(x, y, 12, 3, 53);
    const double caldera = SmoothStep(4.2, 6.2, d);
    const double lava = SmoothStep(1.1, 2.3, NearestPath(x + 1.5 * Noise(x, y, 6, 55), y, flows));
    const double island = Coast(Landmass(x, y, 1 - Distance(x, y, 32, 31) / 30, 0.25, 54), 0.06);
    return std::max(plain, flank) * caldera * lava * island;
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

// Parallel ridges of crags with moorland glens between, lochs in the glens.
void LongRidges(MapRecord* r) {
  SetTheme(r, {Ramp::Highland, Ramp::Temperate}, sky::kOvercast, water::kLoch);
  ShapeHeights(r, [](double x, double y) {
    const double s = x * 0.87 + y * 0.5 + 6 * Fractal(x, y, 16, 3, 61);
    const double wave = 0.5 + 0.5 * std::cos(2 * M_PI * s / 21);
    const double passes = SmoothStep(-0.5, 0.1, Noise(x * 0.5 - y * 0.87, 0, 9, 66));
    const double crest = 56 + (60 + 60 * Ridged(x, y, 12, 3, 62)) * passes;
    const double glen = 56 + 6 * Fractal(x, y, 12, 3, 63);
    const double h = Mix(glen, crest, SmoothStep(0.4, 1.0, wave));
    const double loch = SmoothStep(0.3, 0.18, wave) * SmoothStep(0.1, 0.3, Noise(x, y, 14, 64));
    return h * (1 - loch) * Coast(Landmass(x, y, 1.3, 0.3, 65), 0.1);
  });
  PaintMaterials(r, [](int, int, double world) { return world < 75 ? 1 : 0; });
}

// Islands of every size scattered over a turquoise lagoon.
void CoralArchipelago(MapRecord* r) {
  SetTheme(r, {Ramp::Tropical}, sky::kTropicalDawn, water::kLagoon);
  ShapeHeights(r, [](double x, double y) {
    const double e = 0.6 * Fractal(x, y, 11, 4, 71) - 0.04 - 1.4 * Border(x, y, 6);
    const double shelf = 33 + 5 * Noise(x, y, 7, 73);
    const double hill = 60 * SmoothStep(0.22, 0.5, e);
    return Coast(e, 0.05) * (shelf + hill);
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

// A U-shaped valley of tundra between ice fields, opening onto an icy sea.
void GlacierValley(MapRecord* r) {
  SetTheme(r, {Ramp::Arctic}, sky::kPolarNight, water::kFloes);
  ShapeHeights(r, [](double x, double y) {
    const double s = (x - y) * 0.7071, t = (x + y) * 0.7071;  // across and along the valley
    const double across = std::abs(s - 7 * Noise(0, t, 20, 81) - 3 * Noise(0, t, 8, 85));
    const double half = 5.5 + 0.07 * t;
    const double tongue = 58 * SmoothStep(40, 20, t) * SmoothStep(half + 1, half - 2, across);
    const double melt = SmoothStep(2.5, 4, Distance(s, t, 7 * Noise(0, 44, 20, 81) + 3 * Noise(0, 44, 8, 85), 44));
    const double floor = (50 + 3 * Fractal(x, y, 8, 2, 82) + 0.12 * (70 - t) + tongue) * melt;
    const double ice = std::min(150 + 50 * Ridged(x, y, 14, 3, 83), 195.0);
    const double h = floor + (112 - floor) * SmoothStep(half, half + 2, across) +
                     (ice - 112) * SmoothStep(half + 6, half + 9, across);
    const double sea = SmoothStep(80, 76, t + 4 * Noise(x, y, 6, 84));
    return h * sea * Coast(Landmass(x, y, 1.3, 0.25, 86), 0.1);
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

// A river winding through a broad valley of autumn woods.
void RiverValley(MapRecord* r) {
  SetTheme(r, {Ramp::Autumn, Ramp::Temperate}, sky::kDusk, water::kPond);
  ShapeHeights(r, [](double x, double y) {
    const double centre = 32 + 10 * std::sin(x / 8.5) + 4 * Noise(x, 0, 14, 91);
    const double d = std::abs(y - centre);
    const double floor = 48 + 3 * Noise(x, y, 8, 92);
    const double hills = 120 + 40 * Fractal(x, y, 16, 3, 93);
    const double side = Terrace(Mix(floor, hills, SmoothStep(6, 18, d)), 32, 0.45);
    const double ponds = std::min(Distance(x, y, 14, 39), Distance(x, y, 47, 24)) / 2.2;
    return side * SmoothStep(1.2, 2.3, d) * SmoothStep(0.8, 1.2, ponds) * Coast(Landmass(x, y, 0.55, 0.25, 94), 0.1);
  });
  PaintMaterials(r, [](int x, int y, double world) { return world > 90 && Noise(x, y, 10, 95) > 0.3 ? 1 : 0; });
}

// A river fanning out into a maze of channels and reedy islands.
void RiverDelta(MapRecord* r) {
  SetTheme(r, {Ramp::Swamp, Ramp::Temperate}, sky::kOvercast, water::kOcean);
  static const std::vector<Path> channels = {
      {{32, -2}, {31, 10}, {33, 18}},
      {{33, 18}, {24, 27}, {15, 38}, {8, 52}, {4, 66}},
      {{33, 18}, {30, 32}, {25, 44}, {24, 66}},
      {{33, 18}, {38, 30}, {37, 44}, {40, 66}},
      {{33, 18}, {44, 26}, {52, 38}, {58, 52}, {62, 66}},
      {{30, 32}, {38, 40}, {48, 48}, {50, 66}},
      {{24, 27}, {18, 46}, {14, 66}},
  };
  ShapeHeights(r, [](double x, double y) {
    const double wx = x + 2.5 * Fractal(x, y, 10, 3, 101), wy = y + 2.5 * Fractal(x, y, 10, 3, 102);
    const double d = NearestPath(wx, wy, channels);
    const double upland = 66 + 40 * Fractal(x, y, 14, 3, 103);
    const double delta = 38 + 4 * Fractal(x, y, 8, 2, 104);
    const double h = Mix(delta, upland, SmoothStep(43, 35, Distance(x, y, 32, -22) + 5 * Fractal(x, y, 12, 3, 106)));
    const double sea = SmoothStep(0, 2, 54 - y + 4 * Fractal(x, y, 10, 3, 105));
    return h * SmoothStep(0.9 + 0.012 * y, 1.9 + 0.012 * y, d) * sea * Coast(Landmass(x, y, 0.6, 0.25, 107), 0.1);
  });
  PaintMaterials(r, [](int, int, double world) { return world > 45 ? 1 : 0; });
}

// One great mountain with a glacier cap, benches on its shoulders.
void GreatMountain(MapRecord* r) {
  SetTheme(r, {Ramp::Temperate, Ramp::Arctic}, sky::kStorm, water::kStormySea);
  ShapeHeights(r, [](double x, double y) {
    const double d = Distance(x, y, 31, 32);
    const double spurs = 28 * (Ridged(x, y, 10, 3, 111) - 0.5) * SmoothStep(3, 10, d) * SmoothStep(28, 16, d);
    const double cone = 198 * std::pow(Clamp01(1 - d / 27), 1.15) + spurs;
    const double shoulder = Terrace(cone, 50, 0.6);
    const double lowland = 50 + 10 * Fractal(x, y, 14, 3, 113);
    return std::max(lowland, shoulder) * Coast(Landmass(x, y, 1 - d / 30, 0.22, 114), 0.06);
  });
  PaintMaterials(r, [](int, int, double world) { return world > 125 ? 1 : 0; });
}

// Ring islands around their lagoons, channels through the reefs.
void Atolls(MapRecord* r) {
  SetTheme(r, {Ramp::Tropical}, sky::kClearDay, water::kLagoon);
  struct Ring {
    double x, y, radius, opening;
  };
  static const Ring rings[] = {
      {18, 18, 10, 0.8}, {47, 16, 7.5, 2.6}, {44, 45, 11.5, 4.0}, {16, 47, 8, 5.5}, {32, 31, 4, 1.0}};
  ShapeHeights(r, [](double x, double y) {
    double h = 0;
    uint32_t seed = 121;
    for (const Ring& ring : rings) {
      const double d = Distance(x, y, ring.x, ring.y) + 1.5 * Fractal(x, y, 8, 2, seed++);
      const double band = Inside(std::abs(d - ring.radius) / (2.4 + 0.8 * Noise(x, y, 7, seed++)), 0.35);
      const double pass = std::cos(std::atan2(y - ring.y, x - ring.x) - ring.opening) > 0.96 ? 0 : 1;
      h = std::max(h, band * pass * (32 + 4 * Noise(x, y, 5, 131)));
    }
    const double islet = Coast(1 - Distance(x, y, 44, 45) / 3.4 + 0.2 * Noise(x, y, 4, 132), 0.3);
    return std::max(h, islet * (40 + 30 * Bell(x, y, 44, 45, 2))) * EdgeFade(x, y, 3);
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

// Flat-topped mesas and buttes on a sandy plain.
void MesaCountry(MapRecord* r) {
  SetTheme(r, {Ramp::Desert}, sky::kDusk, water::kShallows);
  ShapeHeights(r, [](double x, double y) {
    const double plain = 40 + 4 * Fractal(x, y, 10, 2, 141);
    const double wx = x + 3 * Fractal(x, y, 9, 3, 147), wy = y + 3 * Fractal(x, y, 9, 3, 148);
    const Sites s = NearestSites(wx, wy, 15, 142);
    const double size = 2.5 + 4.5 * Scatter(s.i, s.j, 143);
    const double top = 90 + 60 * Scatter(s.i, s.j, 144);
    const double mesa = Terrace(Mix(plain, top, SmoothStep(size + 1.2, size, s.nearest)), 35, 0.6);
    return std::max(plain, std::min(mesa, top)) * Coast(Landmass(x, y, 0.6, 0.3, 146), 0.1);
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

// Mountains of ice and tundra cut by long inlets of the sea, shingle strands
// at their heads.
void FrozenFjords(MapRecord* r) {
  SetTheme(r, {Ramp::Arctic, Ramp::Highland}, sky::kPolarNight, water::kFloes);
  static const std::vector<Path> fjords = {
      {{-2, 14}, {12, 17}, {24, 14}, {34, 20}}, {{-2, 40}, {10, 38}, {20, 44}, {26, 36}},
      {{66, 30}, {52, 28}, {42, 33}, {38, 42}}, {{34, 66}, {36, 54}, {46, 50}, {52, 44}},
      {{52, -2}, {48, 10}, {50, 18}},
  };
  ShapeHeights(r, [](double x, double y) {
    const double wx = x + 2 * Fractal(x, y, 8, 3, 151), wy = y + 2 * Fractal(x, y, 8, 3, 152);
    const double d = NearestPath(wx, wy, fjords);
    const double peaks = 195 * std::pow(Ridged(x, y, 16, 3, 153), 2);
    const double fell = 92 + 6 * Fractal(x, y, 10, 2, 156);
    const double h = Mix(52 + 4 * Noise(x, y, 6, 155), std::max(fell, peaks), SmoothStep(5, 9, d));
    return h * SmoothStep(2, 3.4, d) * Coast(Landmass(x, y, 0.8, 0.25, 154), 0.1);
  });
  PaintMaterials(r, [](int, int, double world) { return world < 70 ? 1 : 0; });
}

// A green upland pitted with craters, each holding a round lake.
void CraterLakes(MapRecord* r) {
  SetTheme(r, {Ramp::Temperate, Ramp::Highland}, sky::kNight, water::kOcean);
  struct Crater {
    double x, y, radius, rim;
  };
  static const Crater craters[] = {
      {19, 20, 7, 55}, {44, 15, 5.5, 40}, {38, 40, 9, 70}, {15, 45, 5, 45}, {53, 50, 4.5, 35}};
  ShapeHeights(r, [](double x, double y) {
    double h = 56 + 10 * Fractal(x, y, 14, 3, 161);
    uint32_t seed = 162;
    for (const Crater& c : craters) {
      const double d = Distance(x, y, c.x, c.y) * (1 + 0.12 * Fractal(x, y, 6, 2, seed++));
      const double outer = SmoothStep(c.radius + 7, c.radius, d);
      const double rim = c.rim * outer * outer * (0.85 + 0.3 * Noise(x, y, 5, seed++));
      h = (h + rim) * SmoothStep(c.radius - 2.6, c.radius - 0.4, d);
    }
    const double island = Coast(1 - Distance(x, y, 38, 40) / 2.5, 0.4) * 50;
    return std::max(h, island) * Coast(Landmass(x, y, 0.6, 0.3, 169), 0.1);
  });
  PaintMaterials(r, [](int, int, double world) { return world > 95 ? 1 : 0; });
}

// Two snowy peaks above a moor, a high saddle between them.
void TwinPeaks(MapRecord* r) {
  SetTheme(r, {Ramp::Highland, Ramp::Arctic}, sky::kStorm, water::kStormySea);
  ShapeHeights(r, [](double x, double y) {
    const double moor = 58 + 8 * Fractal(x, y, 12, 3, 171);
    const double rough = 1 + 0.35 * (Ridged(x, y, 8, 3, 172) - 0.5);
    const double peaks = std::max(205 * Bell(x, y, 21, 25, 9.5), 190 * Bell(x, y, 43, 39, 9));
    const double saddle = 118 * std::exp(-std::pow(SegmentDistance(x, y, 21, 25, 43, 39) / 4.5, 2));
    const double h = std::max(moor, std::min(std::max(peaks, saddle) * rough, 195.0));
    const double loch = SmoothStep(0.3, 0.5, Noise(x * 0.6, y, 9, 173)) * SmoothStep(75, 62, h);
    return Terrace(h, 24, 0.7) * (1 - loch) * Coast(Landmass(x, y, 0.6, 0.25, 174), 0.1);
  });
  PaintMaterials(r, [](int, int, double world) { return world > 135 ? 1 : 0; });
}

// Hills of jungle stepped into paddies.
void RiceTerraces(MapRecord* r) {
  SetTheme(r, {Ramp::Tropical}, sky::kTropicalDawn, water::kLagoon);
  ShapeHeights(r, [](double x, double y) {
    const double hills =
        std::max({175 * Bell(x, y, 21, 23, 13), 150 * Bell(x, y, 46, 40, 11), 95 * Bell(x, y, 17, 49, 8)});
    const double base = 32 + 5 * Noise(x, y, 10, 181) + hills * (0.85 + 0.3 * Fractal(x, y, 10, 3, 182));
    const double river =
        PathDistance(x + 2 * Noise(x, y, 8, 183), y, {{64, 12}, {50, 20}, {37, 33}, {31, 46}, {35, 66}});
    return Terrace(base, 24, 0.3) * SmoothStep(1.2, 2.4, river) * Coast(Landmass(x, y, 0.6, 0.25, 184), 0.1);
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

// Plates of basalt split by glowing rivers of lava, cinder cones between.
void LavaFields(MapRecord* r) {
  SetTheme(r, {Ramp::Volcanic}, sky::kVolcanicAsh, water::kLava);
  ShapeHeights(r, [](double x, double y) {
    const double wx = x + 2.5 * Fractal(x, y, 9, 3, 195), wy = y + 2.5 * Fractal(x, y, 9, 3, 196);
    const Sites s = NearestSites(wx, wy, 15, 191);
    const double plate = 44 + 24 * std::floor(3.99 * Scatter(s.i, s.j, 192)) + 3 * Noise(x, y, 6, 193);
    const double rivers = SmoothStep(1.8, 3.2, s.second - s.nearest);
    double cones = 0;
    for (auto [cx, cy] : {std::pair{20.0, 42.0}, {44.0, 22.0}, {46.0, 48.0}, {18.0, 16.0}}) {
      const double d = Distance(x, y, cx, cy);
      cones = std::max(cones, 160 * SmoothStep(7.5, 1.8, d) * SmoothStep(0.6, 1.6, d));
    }
    return std::max(plate * rivers, cones) * Coast(Landmass(x, y, 0.8, 0.3, 194), 0.1);
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

// Downs of meadow and golden fields with round hills and ponds.
void RollingDowns(MapRecord* r) {
  SetTheme(r, {Ramp::Temperate, Ramp::Autumn}, sky::kDusk, water::kPond);
  ShapeHeights(r, [](double x, double y) {
    double h = 58 + 10 * Fractal(x, y, 18, 3, 201);
    for (int j = 0; j < 4; ++j) {
      for (int i = 0; i < 4; ++i) {
        if (Scatter(i, j, 206) < 0.25) continue;
        const double cx = 8 + 16 * i + 8 * (Scatter(i, j, 202) - 0.5), cy = 8 + 16 * j + 8 * (Scatter(i, j, 203) - 0.5);
        h += (25 + 55 * Scatter(i, j, 204)) * Bell(x, y, cx, cy, 3.5 + 2.5 * Scatter(i, j, 205));
      }
    }
    const double ponds = std::min(Distance(x, y, 30, 34), Distance(x, y, 50, 21)) / 2.6 + 0.2 * Noise(x, y, 4, 207);
    return h * SmoothStep(0.8, 1.2, ponds) * Coast(Landmass(x, y, 0.6, 0.25, 208), 0.1);
  });
  PaintMaterials(r, [](int x, int y, double) { return Noise(x, y, 7, 209) > 0.25 ? 1 : 0; });
}

// A bog of open pools and channels, wooded hummocks and stony knolls above the reeds.
void Mire(MapRecord* r) {
  SetTheme(r, {Ramp::Swamp}, sky::kNight, water::kSwamp);
  ShapeHeights(r, [](double x, double y) {
    const double reeds = 62 + 5 * Noise(x, y, 8, 211);
    const double pools = SmoothStep(0.06, -0.06, Fractal(x, y, 13, 3, 212));
    const double hummocks = 45 * SmoothStep(0.25, 0.45, Fractal(x, y, 11, 3, 213));
    const double knolls = 130 * std::max(Bell(x, y, 16, 20, 5), Bell(x, y, 47, 42, 5.5));
    const double h = std::max((reeds + hummocks) * (1 - pools), knolls);
    return h * Coast(Landmass(x, y, 1.3, 0.25, 214), 0.1);
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

// A wide bay sheltered by wooded hills, a small island at its mouth.
void ShelteredBay(MapRecord* r) {
  SetTheme(r, {Ramp::Temperate}, sky::kClearDay, water::kOcean);
  ShapeHeights(r, [](double x, double y) {
    const double land = Landmass(x, y, 1 - Distance(x, y, 30, 32) / 27, 0.2, 221);
    const double bay = Distance(x, y, 41, 33) / 13 + 0.15 * Fractal(x, y, 10, 3, 222) - 1;
    const double hills = 45 + 110 * SmoothStep(24, 6, x) * Ridged(x, y, 14, 3, 223) + 6 * Noise(x, y, 6, 224);
    const double shore = std::min(Coast(land, 0.12), Coast(bay, 0.35));
    const double island = Coast(1 - Distance(x, y, 52, 34) / 4 + 0.2 * Noise(x, y, 4, 225), 0.3);
    return std::max(shore * Terrace(hills, 30, 0.5), island * (42 + 40 * Bell(x, y, 52, 34, 2)));
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

// Dunes in long ranks with flat pans between them, outcrops of bare rock.
void DuneSea(MapRecord* r) {
  SetTheme(r, {Ramp::Desert}, sky::kDesertHaze, water::kShallows);
  ShapeHeights(r, [](double x, double y) {
    const double s = x * 0.8 + y * 0.6 + 3 * std::sin(y * 0.35) + 2.5 * Fractal(x, y, 9, 2, 231);
    const double wave = 0.5 + 0.5 * std::sin(2 * M_PI * s / 11);
    const double ranks = 0.6 + 0.4 * Noise(x, y, 16, 232);
    const double dunes = 42 + 50 * ranks * std::pow(wave, 3);
    const double outcrops = 100 * std::max(Coast(1 - Distance(x, y, 22, 36) / 3.2 + 0.2 * Noise(x, y, 4, 234), 0.3),
                                           Coast(1 - Distance(x, y, 44, 24) / 2.6 + 0.2 * Noise(x, y, 4, 235), 0.3));
    return std::max(dunes, outcrops) * Coast(Landmass(x, y, 0.8, 0.25, 233), 0.1);
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

// Flat-topped icebergs adrift in a freezing sea.
void IcebergSea(MapRecord* r) {
  SetTheme(r, {Ramp::Arctic}, sky::kPolarNight, water::kFloes);
  ShapeHeights(r, [](double x, double y) {
    const double wx = x + 2 * Fractal(x, y, 9, 3, 245), wy = y + 2 * Fractal(x, y, 9, 3, 246);
    const Sites s = NearestSites(wx, wy, 12, 241);
    const double berg = 100 + 40 * Scatter(s.i, s.j, 242) + 3 * Noise(x, y, 6, 243);
    const double gap = SmoothStep(2.4, 3.6, s.second - s.nearest);
    const double adrift = Scatter(s.i, s.j, 244) < 0.15 ? 0 : 1;
    return berg * gap * adrift * Coast(Landmass(x, y, 0.6, 0.2, 247), 0.05);
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

// A great tableland of moor above cliffs, a gorge cut into it, lower tables around.
void HighPlateau(MapRecord* r) {
  SetTheme(r, {Ramp::Temperate, Ramp::Highland}, sky::kOvercast, water::kOcean);
  ShapeHeights(r, [](double x, double y) {
    const double low = 46 + 6 * Fractal(x, y, 12, 3, 251);
    const double table = Coast(1 - Distance(x, y, 30, 29) / 18 + 0.25 * Fractal(x, y, 12, 3, 252), 0.08);
    const double top = 145 + 25 * SmoothStep(0.5, 0.9, Fractal(x, y, 10, 3, 253) + 0.5) + 4 * Noise(x, y, 6, 254);
    const double gorge = SmoothStep(
        1.2, 2.6,
        PathDistance(x + 2 * Fractal(x, y, 8, 2, 258), y, {{31, 31}, {36, 36}, {35, 42}, {41, 48}, {42, 60}}));
    const double tarn = SmoothStep(2, 3, Distance(x, y, 24, 24));
    const double second = Coast(1 - Distance(x, y, 51, 48) / 6 + 0.2 * Noise(x, y, 5, 255), 0.1) * 105;
    const double third = Coast(1 - Distance(x, y, 12, 51) / 5 + 0.2 * Noise(x, y, 5, 256), 0.1) * 95;
    const double h = std::max({low, table * top * tarn * gorge, second, third});
    return h * Coast(Landmass(x, y, 0.6, 0.25, 257), 0.1);
  });
  PaintMaterials(r, [](int, int, double world) { return world > 120 ? 1 : 0; });
}

// One large jungle island, a spine of peaks down its middle, rivers to the sea.
void JungleIsland(MapRecord* r) {
  SetTheme(r, {Ramp::Tropical}, sky::kTropicalDawn, water::kLagoon);
  ShapeHeights(r, [](double x, double y) {
    const double e = Landmass(x, y, 1 - Distance(x, y, 32, 32) / 25, 0.35, 261);
    const double spine = PathDistance(x, y, {{16, 16}, {26, 22}, {32, 34}, {44, 44}, {48, 50}});
    const double peaks = 185 * std::exp(-std::pow(spine / 6, 2)) * (0.7 + 0.5 * Ridged(x, y, 10, 3, 262));
    const double plains = 40 + 6 * Noise(x, y, 9, 263);
    const double rivers = SmoothStep(1.0, 2.0, PathDistance(x, y, {{26, 22}, {36, 14}, {44, 4}})) *
                          SmoothStep(1.0, 2.0, PathDistance(x, y, {{32, 34}, {22, 42}, {14, 56}}));
    const double h = std::max(plains, Terrace(std::min(peaks, 195.0), 40, 0.6)) * rivers;
    const double islets = Coast(Landmass(x, y, 0.3 * Fractal(x, y, 6, 2, 264) - 0.12, 0.1, 265), 0.1) * 38;
    return std::max(h * Coast(e, 0.08), islets);
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

// Rolling heather moor with long lochs and rocky tors.
void MistyMoors(MapRecord* r) {
  SetTheme(r, {Ramp::Highland, Ramp::Autumn}, sky::kStorm, water::kLoch);
  ShapeHeights(r, [](double x, double y) {
    const double moor = 72 + 28 * Fractal(x, y, 20, 3, 271);
    const Sites s = NearestSites(x, y, 13, 272);
    const double tor = Scatter(s.i, s.j, 273) > 0.45 ? 40 * std::exp(-std::pow(s.nearest / 2.6, 2)) : 0;
    const double loch = SmoothStep(0.15, -0.4, Noise(x + y * 0.6, (y - x * 0.6) * 2.2, 14, 274));
    return (moor + tor) * (1 - loch) * Coast(Landmass(x, y, 1.3, 0.25, 275), 0.1);
  });
  PaintMaterials(r, [](int x, int y, double) { return Fractal(x, y, 12, 2, 276) > 0.15 ? 1 : 0; });
}

// Two lands joined by a narrow neck of ground.
void Isthmus(MapRecord* r) {
  SetTheme(r, {Ramp::Autumn, Ramp::Temperate}, sky::kNight, water::kStormySea);
  ShapeHeights(r, [](double x, double y) {
    const double lands = std::max(Bell(x, y, 15, 17, 13), Bell(x, y, 48, 47, 13));
    const double e = Landmass(x, y, 1.2 * lands - 0.3, 0.25, 281);
    const double neck = Coast(1 - SegmentDistance(x, y, 15, 17, 48, 47) / 3.2, 0.3);
    const double hills = 55 + 130 * std::max(Bell(x, y, 12, 14, 7), Bell(x, y, 51, 50, 7)) * Ridged(x, y, 10, 2, 283) +
                         8 * Fractal(x, y, 10, 2, 284);
    return std::max(Coast(e, 0.08) * Terrace(hills, 30, 0.5), neck * 42) * EdgeFade(x, y, 3);
  });
  PaintMaterials(r, [](int x, int y, double) { return x + y < 64 ? 1 : 0; });
}

// A desert basin around a spring-fed lake ringed with palms.
void Oasis(MapRecord* r) {
  SetTheme(r, {Ramp::Desert, Ramp::Tropical}, sky::kDesertHaze, water::kShallows);
  ShapeHeights(r, [](double x, double y) {
    const double d = Distance(x, y, 32, 32) * (1 + 0.15 * Fractal(x, y, 7, 2, 291));
    const double basin = 36 + 40 * SmoothStep(10, 26, d) + 5 * Noise(x, y, 8, 292);
    return Terrace(basin, 20, 0.5) * SmoothStep(4, 6, d) * Coast(Landmass(x, y, 0.6, 0.25, 293), 0.1);
  });
  PaintMaterials(r, [](int x, int y, double) { return Distance(x, y, 32, 32) < 11 ? 1 : 0; });
}

// A high coast of cliffs and coves, sea stacks offshore.
void SeaCliffs(MapRecord* r) {
  SetTheme(r, {Ramp::Autumn, Ramp::Temperate}, sky::kDusk, water::kStormySea);
  ShapeHeights(r, [](double x, double y) {
    const double coastline = 40 + 6 * Fractal(0, y, 14, 3, 301) + 3 * Noise(x, y, 5, 302);
    double cliffs = 1;  // 0 in the middle of a cove, where the land comes down to a beach
    for (double cy : {14.0, 33.0, 51.0}) cliffs = std::min(cliffs, Clamp01(Distance(x, y, coastline, cy) / 5));
    const double land = Coast(coastline - 9 * (1 - cliffs) - x, Mix(3, 1, cliffs));
    const double top = Terrace(std::min(110 + 0.7 * (coastline - x) + 25 * Fractal(x, y, 12, 3, 303), 155.0), 30, 0.4);
    const double stacks =
        std::max(95 * Coast(1 - Distance(x, y, 50, 22) / 2.8, 0.3), 80 * Coast(1 - Distance(x, y, 48, 43) / 2.4, 0.3));
    return std::max(land * top * Mix(0.35, 1, cliffs), stacks) * Coast(Landmass(x, y, 1.1, 0.2, 304), 0.1);
  });
  PaintMaterials(r, [](int x, int y, double) { return Noise(x, y, 9, 305) > 0.2 ? 1 : 0; });
}

// A chain of young volcanic islands, craters on their tops, in a dark sea
// lit by glowing vents.
void CinderIsles(MapRecord* r) {
  SetTheme(r, {Ramp::Volcanic}, sky::kVolcanicAsh, water::kDarkSea);
  struct Cone {
    double x, y, radius, height;
  };
  static const Cone cones[] = {
      {11, 46, 7, 130}, {21, 25, 9, 180}, {39, 13, 6, 115}, {44, 35, 10, 190}, {51, 54, 6, 120}};
  ShapeHeights(r, [](double x, double y) {
    double h = 0;
    uint32_t seed = 311;
    for (const Cone& c : cones) {
      const double d = Distance(x, y, c.x, c.y) * (1 + 0.12 * Fractal(x, y, 8, 2, seed++));
      const double slope = c.height * std::pow(Clamp01(1 - d / (c.radius + 5)), 1.3);
      const double crater = Mix(0.55, 1, SmoothStep(c.radius * 0.18, c.radius * 0.32, d));
      const double apron = 38 * Coast(1 - d / (c.radius + 3.5) + 0.15 * Noise(x, y, 6, seed++), 0.2);
      h = std::max(h, std::max(Terrace(slope, 40, 0.6) * crater, apron));
    }
    return h * EdgeFade(x, y, 3);
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

// A maze of wooded ridges on a meadow, its passages wide enough to walk.
// Each square of the maze opens north or east (the choice fixed by its
// seed), which joins every square to the rest without loops.
void Labyrinth(MapRecord* r) {
  SetTheme(r, {Ramp::Temperate, Ramp::Highland}, sky::kClearDay, water::kPond);
  constexpr double kOrigin = 5, kSquare = 6.75;
  constexpr int kSquares = 8;
  static const std::vector<Path> walls = [] {
    std::vector<Path> made;
    auto at = [](int k) { return kOrigin + kSquare * k; };
    for (int j = 0; j < kSquares; ++j) {
      for (int i = 0; i < kSquares; ++i) {
        const bool top = j == kSquares - 1, right = i == kSquares - 1;
        const bool openNorth = !top && (right || Scatter(i, j, 321) < 0.5);
        const bool openEast = !right && !openNorth;
        if (!openNorth && j < kSquares - 1) made.push_back({{at(i), at(j + 1)}, {at(i + 1), at(j + 1)}});
        if (!openEast && i < kSquares - 1) made.push_back({{at(i + 1), at(j)}, {at(i + 1), at(j + 1)}});
      }
    }
    return made;
  }();
  ShapeHeights(r, [](double x, double y) {
    const double d = NearestPath(x + 0.6 * Noise(x, y, 5, 322), y + 0.6 * Noise(x, y, 5, 323), walls);
    const double ridge = (105 + 45 * Ridged(x, y, 9, 2, 324)) * SmoothStep(1.9, 0.7, d);
    const double floor = 52 + 4 * Fractal(x, y, 10, 2, 325);
    const double pond = SmoothStep(1.6, 2.4, std::min(Distance(x, y, 8.4, 8.4), Distance(x, y, 55.6, 55.6)));
    return std::max(floor, ridge) * pond * Coast(EdgeFade(x, y, 4.5) - 0.02 * Noise(x, y, 4, 326), 0.2);
  });
  PaintMaterials(r, [](int, int, double world) { return world > 118 ? 1 : 0; });
}

// Sheer towers of limestone, rounded and wooded, over a flooded plain of paddies.
void KarstTowers(MapRecord* r) {
  SetTheme(r, {Ramp::Tropical, Ramp::Highland}, sky::kTropicalDawn, water::kLagoon);
  ShapeHeights(r, [](double x, double y) {
    const double plain = 40 + 4 * Noise(x, y, 7, 331);
    const double flooded = SmoothStep(-0.1, -0.24, Fractal(x, y, 12, 3, 332));
    const Sites s = NearestSites(x, y, 9, 333);
    const double radius = 1.8 + 1.6 * Scatter(s.i, s.j, 334);
    const double height = Scatter(s.i, s.j, 335) < 0.35 ? 0 : 120 + 70 * Scatter(s.i, s.j, 336);
    const double d = s.nearest * (1 + 0.15 * Noise(x, y, 3, 337));
    const double tower = height * SmoothStep(radius + 0.9, radius - 0.3, d) * (0.8 + 0.2 * SmoothStep(radius, 0, d));
    return std::max(plain * (1 - flooded), tower) * Coast(Landmass(x, y, 1.2, 0.25, 338), 0.1);
  });
  PaintMaterials(r, [](int, int, double world) { return world > 150 ? 1 : 0; });
}

// A green coast behind a lagoon, long thin isles of dunes between it and the
// open sea, inlets through them where the tide runs.
void BarrierIsles(MapRecord* r) {
  SetTheme(r, {Ramp::Temperate, Ramp::Desert}, sky::kOvercast, water::kShallows);
  ShapeHeights(r, [](double x, double y) {
    const double shore = 27 + 3 * Fractal(0, y, 12, 3, 341);
    const double main = Coast(shore - x + 2 * Noise(x, y, 5, 342), 1.5);
    const double hills = Terrace(48 + 70 * SmoothStep(shore, 2, x) * (0.6 + 0.6 * Fractal(x, y, 12, 3, 343)), 28, 0.5);
    double bar = 0;
    for (auto [line, seed] : {std::pair{42.0, 344u}, {52.5, 346u}}) {
      const double across = std::abs(x - line - 2.5 * Noise(line, y, 16, seed));
      const double inlet = SmoothStep(0.05, 0.14, std::abs(Noise(line + 5.5, y, 11, seed + 1)));
      bar = std::max(bar, Inside(across / 3, 0.5) * inlet);
    }
    const double dunes = 34 + 14 * std::pow(0.5 + 0.5 * std::sin(y * 0.9 + 3 * Noise(x, y, 6, 348)), 2);
    return std::max(main * hills, bar * dunes) * Coast(1.4 - 1.4 * Border(x, y, 4), 0.1);
  });
  PaintMaterials(r, [](int x, int, double) { return x > 36 ? 1 : 0; });
}

// A straight rift between two tablelands: stepped fault scarps down to a
// floor of savanna with a chain of lakes, a young cone beside them.
void RiftValley(MapRecord* r) {
  SetTheme(r, {Ramp::Autumn, Ramp::Desert}, sky::kDesertHaze, water::kPond);
  ShapeHeights(r, [](double x, double y) {
    const double s = (x - 32) * 0.8 + (y - 32) * 0.6, t = -(x - 32) * 0.6 + (y - 32) * 0.8;  // across, along
    const double across = std::abs(s - 3 * Noise(0, t, 14, 351));
    const double floor = 40 + 4 * Fractal(x, y, 8, 2, 352);
    const double table = 150 + 15 * Fractal(x, y, 14, 3, 353);
    const double scarp = Mix(floor, table, Terrace(3 * SmoothStep(6, 16, across), 1, 0.35) / 3);
    const double lakes = SmoothStep(0.4, 2.8, std::abs(std::sin(t / 6.5 + 0.6)) * 1.5 + across / 3);
    const double cone = 130 * std::pow(Clamp01(1 - Distance(x, y, 36, 22) / 6), 1.3);
    const double vent = SmoothStep(0.8, 1.6, Distance(x, y, 36, 22));
    return std::max(scarp * lakes, cone * vent) * Coast(Landmass(x, y, 1.1, 0.25, 354), 0.1);
  });
  PaintMaterials(r, [](int, int, double world) { return world > 120 ? 1 : 0; });
}

// A single arm of land coiling in toward a summit, a sea channel between its turns.
void SpiralIsle(MapRecord* r) {
  SetTheme(r, {Ramp::Autumn, Ramp::Temperate}, sky::kDusk, water::kStormySea);
  constexpr double kTurn = 9.5;  // cells from one turn of the arm to the next
  ShapeHeights(r, [](double x, double y) {
    const double dx = x - 32, dy = y - 31.5;
    const double d = std::hypot(dx, dy) + 1.2 * Fractal(x, y, 9, 2, 361);
    const double phase = d / kTurn - std::atan2(dy, dx) / (2 * M_PI);
    const double band = std::abs(phase - std::floor(phase) - 0.5) * 2;  // 0 on the arm's crest, 1 in the channel
    const double arm = Coast(0.72 - band, 0.15) * SmoothStep(30, 26, d);
    const double climb = 48 + 95 * SmoothStep(27, 4, d) + 6 * Noise(x, y, 6, 362);
    const double summit = Coast(1 - d / 5.5, 0.4) * (120 + 30 * Bell(x, y, 32, 31.5, 3));
    return std::max(arm * Terrace(climb, 24, 0.5), summit) * EdgeFade(x, y, 3);
  });
  PaintMaterials(r, [](int, int, double world) { return world > 100 ? 1 : 0; });
}

// Distance from the fort's centre, a little out of round as dug by hand.
double FortDistance(double x, double y) { return Distance(x, y, 31, 32) * (1 + 0.06 * Noise(x, y, 10, 371)); }
// The ramparts' crests, cells out from the centre.
constexpr double kRamparts[] = {8.5, 13.5, 18.5};

// A broad hill ringed by three earthen ramparts with their ditches, gates cut
// through them, fields and copses on the lowland around.
void HillFort(MapRecord* r) {
  SetTheme(r, {Ramp::Temperate, Ramp::Autumn}, sky::kStorm, water::kOcean);
  ShapeHeights(r, [](double x, double y) {
    const double d = FortDistance(x, y);
    const double angle = std::atan2(y - 32, x - 31);
    const double hill = 54 + 60 * SmoothStep(25, 8, d) + 4 * Fractal(x, y, 10, 2, 372);
    double works = 0;
    for (double ring : kRamparts) {
      const double toGate = std::max(std::cos(angle - 0.4 - ring / 10), std::cos(angle - 3.5 + ring / 12));
      const double gate = toGate > 0.985 ? 0 : 1;
      works += gate * (30 * Bell(d, 0, ring, 0, 1.2) - 22 * Bell(d, 0, ring + 2.2, 0, 0.8));
    }
    const double mere = SmoothStep(2, 3.2, Distance(x, y, 50, 51) + 1.5 * Noise(x, y, 5, 373));
    return (hill + works) * mere * Coast(Landmass(x, y, 1.0, 0.3, 374), 0.1);
  });
  PaintMaterials(r, [](int x, int y, double world) {
    double nearest = 1e9;
    for (double ring : kRamparts) nearest = std::min(nearest, std::abs(FortDistance(x, y) - ring - 0.8));
    return nearest < 2.2 || (world < 75 && Noise(x, y, 8, 375) > 0.3) ? 1 : 0;
  });
}

// Low forested shield country pitted with countless lakes, long gravel
// ridges winding between them.
void ThousandLakes(MapRecord* r) {
  SetTheme(r, {Ramp::Arctic, Ramp::Temperate}, sky::kPolarNight, water::kLoch);
  static const std::vector<Path> eskers = {
      {{6, 10}, {16, 22}, {22, 36}, {30, 46}, {34, 58}},
      {{30, 6}, {38, 18}, {48, 26}, {56, 40}},
  };
  ShapeHeights(r, [](double x, double y) {
    const double land = 48 + 16 * Fractal(x, y, 16, 3, 381);
    const double lakes = SmoothStep(-0.06, -0.22, Fractal(x, y, 7, 3, 382) + 0.15 * Noise(x, y, 20, 383));
    const double d = NearestPath(x + 1.5 * Noise(x, y, 7, 384), y, eskers);
    const double esker = 84 * SmoothStep(2.4, 0.6, d);
    return std::max(land * (1 - lakes), esker) * Coast(Landmass(x, y, 1.3, 0.25, 385), 0.1);
  });
  PaintMaterials(r, [](int x, int y, double world) { return world > 54 && Noise(x, y, 9, 386) > -0.1 ? 1 : 0; });
}

// One vast crater blasted into a grey upland: a high rim, a flat floor, a
// peak at its centre and rays of thrown rock around it.
void GreatCrater(MapRecord* r) {
  SetTheme(r, {Ramp::Volcanic}, sky::kNight, water::kDarkSea);
  ShapeHeights(r, [](double x, double y) {
    const double d = Distance(x, y, 32, 31) * (1 + 0.05 * Fractal(x, y, 8, 2, 391));
    const double upland = 58 + 8 * Fractal(x, y, 12, 3, 392);
    const double angle = std::atan2(y - 31, x - 32);
    const double ray = Noise(6 * std::cos(angle), 6 * std::sin(angle), 1, 393);
    const double rays = 18 * ray * ray * SmoothStep(34, 20, d);
    const double rim = 95 * SmoothStep(29, 19, d) * SmoothStep(14.5, 19, d);
    const double floor = SmoothStep(16.5, 14.5, d);
    const double peak = 120 * std::pow(Clamp01(1 - d / 5), 1.4);
    const double h = Mix(upland + rim + rays, 48 + 3 * Noise(x, y, 5, 394), floor);
    return std::max(h, peak) * Coast(Landmass(x, y, 1.2, 0.25, 395), 0.1);
  });
  PaintMaterials(r, [](int, int, double) { return 0; });
}

}  // namespace

const std::vector<MapDesign>& MapCatalogue() {
  static const std::vector<MapDesign> catalogue = {
      {"Green Isles", "islands", GreenIsles},
      {"Red Canyons", "canyons", RedCanyons},
      {"Fire Mountain", "volcano", FireMountain},
      {"Long Ridges", "ridges", LongRidges},
      {"Coral Archipelago", "archipelago", CoralArchipelago},
      {"Glacier Valley", "glacier valley", GlacierValley},
      {"River Valley", "valley", RiverValley},
      {"River Delta", "delta", RiverDelta},
      {"The Great Mountain", "big mountain", GreatMountain},
      {"Atolls", "atolls", Atolls},
      {"Mesa Country", "mesas", MesaCountry},
      {"Frozen Fjords", "fjords", FrozenFjords},
      {"Crater Lakes", "crater lakes", CraterLakes},
      {"Twin Peaks", "twin peaks", TwinPeaks},
      {"Rice Terraces", "terraces", RiceTerraces},
      {"Lava Fields", "lava fields", LavaFields},
      {"Rolling Downs", "plain with hills", RollingDowns},
      {"The Mire", "swamp", Mire},
      {"Sheltered Bay", "bay", ShelteredBay},
      {"Dune Sea", "dunes", DuneSea},
      {"Iceberg Sea", "icebergs", IcebergSea},
      {"High Plateau", "plateaus", HighPlateau},
      {"Jungle Island", "island", JungleIsland},
      {"Misty Moors", "moorland", MistyMoors},
      {"The Isthmus", "land bridge", Isthmus},
      {"The Oasis", "oasis", Oasis},
      {"Sea Cliffs", "cliffs", SeaCliffs},
      {"Cinder Isles", "volcanic islands", CinderIsles},
      {"The Labyrinth", "maze of ridges", Labyrinth},
      {"Karst Towers", "tower karst", KarstTowers},
      {"Barrier Isles", "barrier islands", BarrierIsles},
      {"Rift Valley", "rift", RiftValley},
      {"Spiral Isle", "spiral", SpiralIsle},
      {"The Hill Fort", "ramparts", HillFort},
      {"Thousand Lakes", "lake land", ThousandLakes},
      {"The Great Crater", "impact crater", GreatCrater},
  };
  return catalogue;
}

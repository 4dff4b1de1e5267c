// The tools the map designs are shaped with: fixed-seed noise, distances,
// shelves, and the step from world heights to a record's coarse heights.
#include <algorithm>
#include <cmath>

#include "art/landscape/noise.h"
#include "art/maps/design.h"

namespace {
double WorldHeightAt(const MapRecord& record, int x, int y) {
  // Undoes the scaling of ShapeHeights, but not its rounding: a meadow of 64 is stored as 84 and
  // reads back as about 64.3.
  return record.heights[x + kRecordSize * y] * 49.0 / 64.0;
}

// The slope and curvature of this curve are zero at 0 and 1, so neighbouring noise cells join
// without a visible crease.
double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The gradient at a lattice point dotted with the offset to it.
double Corner(int32_t ix, int32_t iy, double dx, double dy, uint32_t seed) {
  // The shift keeps 24 bits of the hash, and dividing by 2 to the 24th makes them a fraction of a
  // full turn: a gradient of length one in any direction.
  const double angle = (LandscapeHash(ix, iy, seed) >> 8) * (2 * M_PI / 16777216.0);
  return std::cos(angle) * dx + std::sin(angle) * dy;
}
}  // namespace

void SetTheme(MapRecord* record, std::initializer_list<Ramp> ramps, uint16_t skyId, uint16_t waterTileId) {
  std::fill(std::begin(record->tileIds), std::end(record->tileIds), 0);
  int m = 0;
  for (Ramp ramp : ramps) {
    for (int k = 0; k < kKeyHeightCount; ++k) {
      // Each key height has a row of kMaterialCount entries, with ramp m in column m. Temperate as
      // the first ramp puts 1, 2, 3 ... down column 0. Columns without a ramp stay 0, which
      // LendTiles skips. The list must not be longer than kMaterialCount, or it would run into the
      // next row.
      record->tileIds[kMaterialCount * k + m] = static_cast<uint16_t>(static_cast<uint16_t>(ramp) + k);
    }
    ++m;
  }
  record->skyId = skyId;
  record->waterTileId = waterTileId;
}

void ShapeHeights(MapRecord* record, const std::function<double(double, double)>& worldHeight) {
  for (int y = 0; y < kRecordSize; ++y) {
    for (int x = 0; x < kRecordSize; ++x) {
      const double stored = worldHeight(x, y) * 64.0 / 49.0;
      // Clamping comes before the narrowing, which would otherwise wrap: a world height of -3
      // rounds to -4 and would be stored as 252. Heights above about 195 all end as 255.
      record->heights[x + kRecordSize * y] = static_cast<uint8_t>(std::clamp(std::lround(stored), 0L, 255L));
    }
  }
}


void PaintMaterials(MapRecord* record, const std::function<int(int, int, double)>& material) {
  for (int y = 0; y < kRecordSize; ++y) {
    for (int x = 0; x < kRecordSize; ++x) {
      // The choice sees the stored height, so ShapeHeights must have run on the record first.
      const int m = material(x, y, WorldHeightAt(*record, x, y));
      record->materials[x + kRecordSize * y] = static_cast<uint8_t>(std::clamp(m, 0, kMaterialCount - 1));
    }
  }
}

double Noise(double x, double y, double wavelength, uint32_t seed) {
  x /= wavelength;
  y /= wavelength;
  // Floor, unlike a cast, rounds negative coordinates down too, which keeps dx and dy in 0 ... 1.
  const double fx = std::floor(x), fy = std::floor(y);
  const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  const double dx = x - fx, dy = y - fy;
  const double g00 = Corner(ix, iy, dx, dy, seed), g10 = Corner(ix + 1, iy, dx - 1, dy, seed);
  const double g01 = Corner(ix, iy + 1, dx, dy - 1, seed), g11 = Corner(ix + 1, iy + 1, dx - 1, dy - 1, seed);
  const double u = Fade(dx), v = Fade(dy);
  // Unit gradients blended this way reach about 0.71 at most, and 1.4 stretches that to nearly 1.
  // On lattice points the result is 0.
  return 1.4 * Mix(Mix(g00, g10, u), Mix(g01, g11, u), v);
}

double Fractal(double x, double y, double wavelength, int octaves, uint32_t seed) {
  double sum = 0, amplitude = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    // Each octave has its own seed, so the layers do not repeat one pattern. Three octaves weigh
    // 1, 0.5 and 0.25, and dividing by 1.75 keeps the range of Noise; at least one octave is
    // needed to avoid 0 / 0.
    sum += amplitude * Noise(x, y, wavelength, seed + 7919u * o);
    total += amplitude;
    amplitude *= 0.5;
    wavelength *= 0.5;
  }
  return sum / total;
}

double Ridged(double x, double y, double wavelength, int octaves, uint32_t seed) {
  double sum = 0, amplitude = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    const double crest = 1 - std::abs(Noise(x, y, wavelength, seed + 104729u * o));
    // Squaring narrows the crest: noise 0 gives 1, while noise 0.5 gives only 0.25.
    sum += amplitude * crest * crest;
    total += amplitude;
    amplitude *= 0.5;
    wavelength *= 0.5;
  }
  return sum / total;
}

double Scatter(int i, int j, uint32_t seed) { return LandscapeHash(i, j, seed ^ 0x5A5A1234u) / 4294967296.0; }

double Clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

double SmoothStep(double edge0, double edge1, double t) {
  // The edges must differ. They may be given in falling order, which turns the curve round: edges
  // 10 and 0 give 0 at 10 and 1 at 0.
  t = Clamp01((t - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

double Mix(double a, double b, double t) { return a + (b - a) * t; }

double Distance(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double vx = bx - ax, vy = by - ay;
  const double length2 = vx * vx + vy * vy;
  // The clamp keeps the nearest point between the ends. A segment of no length uses t = 0, which
  // is the distance to a.
  const double t = length2 > 0 ? Clamp01(((px - ax) * vx + (py - ay) * vy) / length2) : 0;
  return Distance(px, py, ax + t * vx, ay + t * vy);
}

double PathDistance(double px, double py, const std::vector<std::pair<double, double>>& path) {
  // A path of fewer than two points has no segments and returns this huge distance.
  double best = 1e9;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    best =
        std::min(best, SegmentDistance(px, py, path[i].first, path[i].second, path[i + 1].first, path[i + 1].second));
  }
  return best;
}

double EdgeFade(double x, double y, double width) {
  const double border = std::min(std::min(x, y), std::min(63 - x, 63 - y));
  return SmoothStep(0, width, border);
}

double Border(double x, double y, double width) { return 1 - EdgeFade(x, y, width); }

double Terrace(double height, double step, double riser) {
  const double level = std::floor(height / step);
  const double within = height / step - level;
  // With step 10 and riser 0.4, height 25 is still on the shelf at 20, while 28 is halfway up the
  // riser and gives 25.
  return step * (level + SmoothStep(1 - riser, 1, within));
}

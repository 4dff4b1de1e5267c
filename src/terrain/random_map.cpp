#include "terrain/random_map.h"

#include <cstring>

#include "terrain/build_landscape.h"
#include "terrain/map_preview.h"
#include "terrain/minimap.h"

namespace {

// Shapes are worked in 1/1024 units: above 0 is land, the beach runs to
// kBeachTop, and the heights are the record's own (a soldier needs above 20).
constexpr int32_t kOne = 1024;
constexpr int32_t kBeachTop = 110;
constexpr int32_t kBeachHeight = 24;   // the record's height where the beach ends
constexpr int32_t kHighest = 250;
constexpr int32_t kShelfStep = 24;     // terraces: a shelf every 24 heights
constexpr int32_t kLeastShelfCells = 300;  // coarse cells a record keeps flat and dry

// The seed's own generator (xorshift), never the game's.
struct LocalRandom {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }
};

// Neighbouring seeds start far apart: the seed is mixed through a 32-bit
// finaliser before the generator's first step.
LocalRandom SeededRandom(uint32_t seed) {
  uint32_t s = seed + 0x6D2B79F5u;
  s = (s ^ (s >> 16)) * 0x85EBCA6Bu;
  s = (s ^ (s >> 13)) * 0xC2B2AE35u;
  s ^= s >> 16;
  return {s ? s : 0x1234567u};
}

// A fixed value in -kOne ... kOne for a lattice point.
int32_t Lattice(int32_t i, int32_t j, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(i) * 374761393u + static_cast<uint32_t>(j) * 668265263u + salt * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<int32_t>(h % (2 * kOne + 1)) - kOne;
}

// 0 ... 256 eased as 3t² - 2t³.
int32_t Ease(int32_t t) { return (3 * t * t * 256 - 2 * t * t * t) / 65536; }

// Smooth value noise, -kOne ... kOne, features `wavelength` cells apart.
int32_t Noise(int32_t x, int32_t y, int32_t wavelength, uint32_t salt) {
  const int32_t i = x / wavelength, j = y / wavelength;
  const int32_t fx = Ease(x % wavelength * 256 / wavelength), fy = Ease(y % wavelength * 256 / wavelength);
  const int32_t top = Lattice(i, j, salt) * (256 - fx) + Lattice(i + 1, j, salt) * fx;
  const int32_t bottom = Lattice(i, j + 1, salt) * (256 - fx) + Lattice(i + 1, j + 1, salt) * fx;
  return static_cast<int32_t>((static_cast<int64_t>(top) * (256 - fy) + static_cast<int64_t>(bottom) * fy) / 65536);
}

// Three octaves, each half the wavelength and weight of the last.
int32_t Fractal(int32_t x, int32_t y, int32_t wavelength, uint32_t salt) {
  const int32_t sum = 4 * Noise(x, y, wavelength, salt) + 2 * Noise(x, y, wavelength / 2, salt + 1) +
                      Noise(x, y, wavelength / 4, salt + 2);
  return sum * 2 / 7;
}

// Whole-number square root.
int32_t Root(int32_t v) {
  int32_t r = 0;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

// Cells (x, y) measured from the map's centre, twice over so the centre is whole.
int32_t CentreDistance2(int32_t x, int32_t y) { return Root((2 * x - 63) * (2 * x - 63) + (2 * y - 63) * (2 * y - 63)); }

// The sea claims the last cells before the map's edge, a ragged band of 3
// to 11 cells so that no coast runs along the edge.
int32_t EdgeSink(int32_t x, int32_t y, uint32_t salt) {
  int32_t d = x < 63 - x ? x : 63 - x;
  const int32_t dy = y < 63 - y ? y : 63 - y;
  if (dy < d) d = dy;
  const int32_t band = 7 * 256 + Noise(x, y, 12, salt + 5);  // cells * 256
  return d * 256 < band ? (band - d * 256) * 400 / 256 : 0;
}

struct Plan {
  RandomMapKind kind;
  uint32_t salt;
  int32_t relief;        // shelves a full shape rises to
  int32_t dirX, dirY;    // the shore's way inland, in 1/16
  int32_t theme;
};

using ShapeFn = int32_t (*)(const Plan& plan, int32_t x, int32_t y);

// Several islands on open sea.
int32_t IslandsShape(const Plan& p, int32_t x, int32_t y) {
  return Fractal(x, y, 20, p.salt) * 3 / 2 + 250 - CentreDistance2(x, y) * 9 - EdgeSink(x, y, p.salt);
}

// One land of rolling hills.
int32_t HillsShape(const Plan& p, int32_t x, int32_t y) {
  return 800 + Fractal(x, y, 32, p.salt) * 3 / 4 - CentreDistance2(x, y) * 15 - EdgeSink(x, y, p.salt);
}

// A land cut through by a winding sea valley.
int32_t ValleyShape(const Plan& p, int32_t x, int32_t y) {
  const int32_t land = HillsShape(p, x, y) + 200;
  int32_t wind = Noise(x, y, 32, p.salt + 7);
  if (wind < 0) wind = -wind;
  const int32_t cut = wind * 7 - 320;
  return cut < land ? cut : land;
}

// Land rising from a long coast on one side.
int32_t ShoreShape(const Plan& p, int32_t x, int32_t y) {
  const int32_t inland = ((2 * x - 63) * p.dirX + (2 * y - 63) * p.dirY) / 2;  // cells * 16
  return 150 + inland * 2 + Fractal(x, y, 24, p.salt) * 3 / 4 - CentreDistance2(x, y) * 4 - EdgeSink(x, y, p.salt);
}

constexpr ShapeFn kShapes[] = {IslandsShape, HillsShape, ValleyShape, ShoreShape};
constexpr int32_t kRelief[] = {110, 200, 170, 180};

// The eight ways a shore can face, in 1/16.
constexpr int32_t kDirections[8][2] = {{16, 0}, {11, 11}, {0, 16}, {-11, 11}, {-16, 0}, {-11, -11}, {0, -16}, {11, -11}};

struct Theme {
  uint16_t ramps[2];  // first tile of each material's ramp; 0 none
  uint16_t skyId;
  uint16_t waterTileId;
};
// Ramps, skies and waters as the library's maps pair them.
constexpr Theme kThemes[] = {
    {{1, 51}, 1, 6},   {{11, 0}, 6, 16}, {{21, 0}, 8, 27},  {{41, 1}, 3, 46}, {{61, 0}, 9, 66},  {{31, 0}, 7, 36},
    {{51, 1}, 2, 56},  {{71, 1}, 3, 6},  {{1, 31}, 5, 7},   {{31, 41}, 7, 36}, {{1, 41}, 4, 6},  {{11, 61}, 6, 16},
};
constexpr int32_t kThemeCount = sizeof kThemes / sizeof kThemes[0];

Plan MakePlan(uint32_t seed) {
  LocalRandom random = SeededRandom(seed);
  Plan plan;
  plan.kind = static_cast<RandomMapKind>(random.Below(4));
  plan.salt = random.Next();
  plan.relief = kRelief[static_cast<int32_t>(plan.kind)];
  const int32_t way = random.Below(8);
  plan.dirX = kDirections[way][0];
  plan.dirY = kDirections[way][1];
  plan.theme = random.Below(kThemeCount);
  return plan;
}

// A shape value into the record's height: sea, a sloping beach, then shelves
// of kShelfStep with short risers between them.
uint8_t HeightOf(int32_t shape, int32_t relief) {
  if (shape <= 0) return 0;
  if (shape < kBeachTop) return static_cast<uint8_t>(1 + shape * (kBeachHeight - 1) / kBeachTop);
  const int32_t rise = (shape - kBeachTop) * relief / kOne;
  const int32_t shelf = rise / kShelfStep, within = rise % kShelfStep;
  const int32_t riser = within > kShelfStep * 3 / 4 ? (within - kShelfStep * 3 / 4) * 4 : 0;
  const int32_t height = kBeachHeight + 8 + shelf * kShelfStep + riser;
  return static_cast<uint8_t>(height < kHighest ? height : kHighest);
}

void ShapeHeights(const Plan& plan, int32_t relief, MapRecord* record) {
  const ShapeFn shape = kShapes[static_cast<int32_t>(plan.kind)];
  for (int32_t y = 0; y < kRecordSize; ++y) {
    for (int32_t x = 0; x < kRecordSize; ++x) record->heights[x + kRecordSize * y] = HeightOf(shape(plan, x, y), relief);
  }
}

// Coarse cells above the beach whose eight neighbours share their height:
// there the landscape is flat enough for a soldier.
int32_t CountShelfCells(const MapRecord& record) {
  int32_t count = 0;
  for (int32_t y = 2; y < kRecordSize - 2; ++y) {
    for (int32_t x = 2; x < kRecordSize - 2; ++x) {
      const uint8_t h = record.heights[x + kRecordSize * y];
      bool flat = h > kBeachHeight;
      for (int32_t j = -1; j <= 1 && flat; ++j) {
        for (int32_t i = -1; i <= 1 && flat; ++i) flat = record.heights[x + i + kRecordSize * (y + j)] == h;
      }
      count += flat;
    }
  }
  return count;
}

// A round shelf at the centre, the last resort of a shape with too little room.
void LayCentralShelf(MapRecord* record) {
  for (int32_t y = 0; y < kRecordSize; ++y) {
    for (int32_t x = 0; x < kRecordSize; ++x) {
      const int32_t d = CentreDistance2(x, y);
      uint8_t& h = record->heights[x + kRecordSize * y];
      if (d < 30) h = kBeachHeight + 8;
      else if (d < 36 && h < kBeachHeight) h = static_cast<uint8_t>(kBeachHeight - (d - 30) * 3);
    }
  }
}

// The heights of the plan, flattened until the soldiers have room.
void ShapeRoomyHeights(const Plan& plan, MapRecord* record) {
  for (int32_t relief = plan.relief; relief > 20; relief /= 2) {
    ShapeHeights(plan, relief, record);
    if (CountShelfCells(*record) >= kLeastShelfCells) return;
  }
  LayCentralShelf(record);
}

void PaintMaterials(const Plan& plan, MapRecord* record) {
  const Theme& theme = kThemes[plan.theme];
  for (int32_t y = 0; y < kRecordSize; ++y) {
    for (int32_t x = 0; x < kRecordSize; ++x) {
      const bool second = theme.ramps[1] && Noise(x, y, 16, plan.salt + 11) > 150;
      record->materials[x + kRecordSize * y] = second ? 1 : 0;
    }
  }
  std::memset(record->tileIds, 0, sizeof record->tileIds);
  for (int32_t m = 0; m < 2; ++m) {
    if (!theme.ramps[m]) continue;
    for (int32_t k = 0; k < kKeyHeightCount; ++k) {
      record->tileIds[kMaterialCount * k + m] = static_cast<uint16_t>(theme.ramps[m] + k);
    }
  }
  record->skyId = theme.skyId;
  record->waterTileId = theme.waterTileId;
}


}  // namespace

RandomMapKind RandomMapKindOf(uint32_t seed) { return MakePlan(seed).kind; }

void ShapeRandomMap(uint32_t seed, MapRecord* record) {
  std::memset(record, 0, sizeof *record);
  const Plan plan = MakePlan(seed);
  ShapeRoomyHeights(plan, record);
  PaintMaterials(plan, record);
}

void MakeRecordPreview(MapRecord* record) {
  static uint16_t panel[kMinimapSize * kMinimapPanelWidth];  // the minimap the synthesis makes, unused
  BuildLandscape(*record, panel);
  DrawMapPreview(record->preview);
}

void MakeRandomMapRecord(uint32_t seed, MapRecord* record) {
  ShapeRandomMap(seed, record);
  MakeRecordPreview(record);
}

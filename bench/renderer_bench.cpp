// The 3D view: one landscape cast at the three ray widths (fast and plain),
// a whole frame that casts, and the cached frame that only copies and draws
// the sea, on three landscapes seen from four cameras.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "core/settings.h"
#include "shell/buffers.h"
#include "terrain/angle_tables.h"
#include "terrain/heights.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "terrain/terrain_maps.h"
#include "view/camera.h"
#include "view/renderer.h"

namespace {

constexpr const char* kMapNames[] = {"islands", "highland", "archipelago"};
constexpr const char* kCameraNames[] = {"start", "soldier", "soldier-across", "overview"};
constexpr int kMapKinds = 3;
constexpr int kCameraKinds = 4;

// The coarse heights of a record: two hilly islands, land nearly everywhere,
// or a scatter of small islands.
MapRecord Record(int kind) {
  MapRecord record = {};
  for (int y = 0; y < kRecordSize; ++y) {
    for (int x = 0; x < kRecordSize; ++x) {
      double h = 0;
      if (kind == 0) {
        const double a = std::hypot(x - 20, y - 24), b = std::hypot(x - 44, y - 40);
        h = std::max(190 - 9 * a, 150 - 7 * b) + 25 * std::sin(x * 0.5) * std::cos(y * 0.37);
      } else if (kind == 1) {
        h = 170 + 60 * std::sin(x * 0.21) * std::cos(y * 0.17) - 2 * std::hypot(x - 32, y - 32);
      } else {
        h = 120 * std::sin(x * 0.9) * std::sin(y * 0.8) - 20;
      }
      record.heights[x + kRecordSize * y] = static_cast<uint8_t>(std::clamp(h, 0.0, 255.0));
    }
  }
  return record;
}

struct Landscape {
  std::vector<uint8_t> heights;
  std::vector<uint16_t> colours;
};

// The game's buffers and tables, and the three landscapes made once.
struct Bench {
  Bench() {
    ReserveBuffers();
    BuildAngleTables();
    BuildReciprocalTable();
    SetDefaultSettings();
    for (int kind = 0; kind < kMapKinds; ++kind) {
      BuildHeights(Record(kind));
      Landscape l{std::vector<uint8_t>(HeightMap, HeightMap + kMapCells), std::vector<uint16_t>(kMapCells)};
      uint32_t state = 99u + kind;
      for (uint16_t& c : l.colours) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<uint16_t>(state >> 16);
      }
      landscapes.push_back(std::move(l));
    }
    for (int i = 0; i < kTilePixels; ++i) WaterTexture[i] = static_cast<uint16_t>(i * 7);
  }
  void Use(int kind) {
    std::copy(landscapes[kind].heights.begin(), landscapes[kind].heights.end(), HeightMap);
    std::copy(landscapes[kind].colours.begin(), landscapes[kind].colours.end(), ColourMap);
  }
  // The camera of a kind on the landscape in use.
  void Place(int kind) {
    SetCameraStartValues(&Camera, pixels.data(), DepthBuffer);
    if (kind == 0) return;
    if (kind == 3) {
      Camera.lookX = Camera.lookY = 65536;
      Camera.eyeHeight = 32 * 600;
      Camera.backDistance = 12000;
      Camera.horizon = 20;
      return;
    }
    // A soldier on the highest cell near the map's centre, framed as in a battle.
    Soldier& s = BattleState.soldiers[0];
    s = {};
    int best = 0;
    for (int y = 200; y < 312; y += 4) {
      for (int x = 200; x < 312; x += 4) {
        if (HeightMap[x + kMapSize * y] > HeightMap[best]) best = x + kMapSize * y;
      }
    }
    s.x = (best % kMapSize) * 256 + 128;
    s.y = (best / kMapSize) * 256 + 128;
    s.z = HeightMap[best];
    s.aimHeading = kind == 1 ? 40 : 136;
    PlaceCameraOnSoldier(&Camera, 0);
    FrameSoldier(0);
  }
  std::vector<Landscape> landscapes;
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kViewPixels, kEmptyPixel);
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

void Label(benchmark::State& state, int detail) {
  state.SetLabel(std::string(kMapNames[state.range(1)]) + ", " + kCameraNames[state.range(2)] + ", detail " +
                 std::to_string(detail));
}

template <bool kPlain>
void BM_Cast(benchmark::State& state) {
  Bench& bench = Shared();
  const int detail = static_cast<int>(state.range(0));
  bench.Use(static_cast<int>(state.range(1)));
  bench.Place(static_cast<int>(state.range(2)));
  const int columns = ColumnsPerRay(detail);
  for (auto _ : state) {
    if (kPlain) {
      CastLandscapePlain(Camera, columns, FarLimit(2), ColourMap, HeightMap);
    } else {
      CastLandscape(Camera, columns, FarLimit(2), ColourMap, HeightMap);
    }
    benchmark::DoNotOptimize(Camera.depthBuffer[kViewPixels / 2]);
    benchmark::ClobberMemory();
  }
  Label(state, detail);
}

// A whole RenderView that casts (the camera moved): fill, sky, cast, caches, sea.
void BM_CastingFrame(benchmark::State& state) {
  Bench& bench = Shared();
  bench.Use(static_cast<int>(state.range(1)));
  bench.Place(static_cast<int>(state.range(2)));
  GameSettings.detail = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    viewDirty = 1;
    RenderView();
    benchmark::ClobberMemory();
  }
  Label(state, GameSettings.detail);
}

// An unchanged camera: the caches copied back and the sea drawn.
void BM_CachedFrame(benchmark::State& state) {
  Bench& bench = Shared();
  bench.Use(static_cast<int>(state.range(1)));
  bench.Place(static_cast<int>(state.range(2)));
  GameSettings.detail = static_cast<int32_t>(state.range(0));
  viewDirty = 1;
  RenderView();
  for (auto _ : state) {
    RenderView();
    benchmark::ClobberMemory();
  }
  Label(state, GameSettings.detail);
}

void AllCases(benchmark::internal::Benchmark* b) {
  for (int detail : {70, 45, 10}) {
    for (int map = 0; map < kMapKinds; ++map) {
      for (int camera = 0; camera < kCameraKinds; ++camera) b->Args({detail, map, camera});
    }
  }
}

void EveryView(benchmark::internal::Benchmark* b) {
  for (int map = 0; map < kMapKinds; ++map) {
    for (int camera = 0; camera < kCameraKinds; ++camera) b->Args({70, map, camera});
  }
}

BENCHMARK(BM_Cast<false>)->Name("BM_Cast")->Apply(AllCases)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cast<true>)->Name("BM_CastPlain")->Apply(AllCases)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CastingFrame)->Apply(EveryView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedFrame)->Apply(EveryView)->Unit(benchmark::kMicrosecond);

}  // namespace

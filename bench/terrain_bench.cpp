// Landscape synthesis for a typical map: the whole BuildTerrain from the
// archives, and its heaviest steps on their own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "battle/battle_state.h"
#include "battle/build_terrain.h"
#include "battle/soldier_placement.h"
#include "battle/team_setup.h"
#include "core/random.h"
#include "core/settings.h"
#include "picture.h"
#include "resources/archive.h"
#include "shell/buffers.h"
#include "terrain/angle_tables.h"
#include "terrain/colours.h"
#include "terrain/heights.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"
#include "view/panel_cache.h"

namespace {

// Two islands with hills, beaches and a ridge; three materials of five tiles.
MapRecord TypicalRecord() {
  MapRecord record = {};
  for (int y = 0; y < kRecordSize; ++y) {
    for (int x = 0; x < kRecordSize; ++x) {
      const double a = std::hypot(x - 20, y - 24), b = std::hypot(x - 44, y - 40);
      // Each island is a cone: one peaks at 190 over (20, 24) and falls 9 per cell, the other at
      // 150 over (44, 40) and falls 7, so both reach zero about 21 cells out. The larger cone wins
      // where they meet, and the waves add or take at most 25.
      double h = std::max(190 - 9 * a, 150 - 7 * b) + 25 * std::sin(x * 0.5) * std::cos(y * 0.37);
      // The waves can push the sum below zero, and converting an out-of-range double to uint8_t is
      // undefined, so the clamp must come before the cast.
      h = std::clamp(h, 0.0, 255.0);
      record.heights[x + kRecordSize * y] = static_cast<uint8_t>(h);
      record.materials[x + kRecordSize * y] = static_cast<uint8_t>((x / 16 + y / 21) % 3);
    }
  }
  for (int m = 0; m < 3; ++m) {
    // Key height is the row and material the column, so material 2 at key height 0 gets tile 21.
    // The constructor of TypicalGame names its tile entries by the same rule.
    for (int k = 0; k < kKeyHeightCount; ++k) record.tileIds[kMaterialCount * k + m] = static_cast<uint16_t>(10 * m + k + 1);
  }
  record.skyId = 1;
  record.waterTileId = 40;
  return record;
}

// A textured 256-colour picture, as the tiles and skies are.
std::vector<uint8_t> NoisyTga(int w, int h, uint32_t seed) {
  IndexedPicture picture;
  picture.width = w;
  picture.height = h;
  // The cast keeps the low 16 bits; as 40503 is odd, the 256 palette entries all differ.
  for (int i = 0; i < 256; ++i) picture.palette.push_back(static_cast<uint16_t>(seed * 2654435761u + i * 40503u));
  picture.indices.resize(static_cast<size_t>(w) * h);
  uint32_t state = seed;
  for (uint8_t& index : picture.indices) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short cycles.
    index = static_cast<uint8_t>(state >> 24);
  }
  return EncodeTga(picture);
}

// The game's buffers and a library of one typical map, made once.
struct TypicalGame {
  TypicalGame() {
    ReserveBuffers();
    BuildAngleTables();
    SetDefaultSettings();
    GameSettings.teamSizeIndex = 4;
    std::string folder = (std::filesystem::temp_directory_path() / "dravlens-terrain-bench").string();
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> stored(kMapRecordBytes);
    EncodeMapRecord(TypicalRecord(), stored.data());
    // The numbers in the names match skyId 1 and waterTileId 40 in TypicalRecord; change them
    // together.
    std::vector<ArchiveEntryData> entries = {{"maplib1.dat", stored}, {"sky1.tga", NoisyTga(kSkyWidth, kSkyHeight, 7)},
                                             {"tile40.tga", NoisyTga(kTileSize, kTileSize, 40)}};
    for (int m = 0; m < 3; ++m) {
      for (int k = 1; k <= kKeyHeightCount; ++k) {
        // Here k starts at 1, so material 1 begins at tile 11, as in the record.
        const int n = 10 * m + k;
        entries.push_back({"tile" + std::to_string(n) + ".tga", NoisyTga(kTileSize, kTileSize, n)});
      }
    }
    const std::string index = folder + "/dravlen3.idx", data = folder + "/dravlen3.dat";
    if (!WriteArchive(index.c_str(), data.c_str(), std::move(entries))) std::abort();
    OpenArchive(index.c_str(), data.c_str(), 3);
    if (CountLibraryMaps() != 1) std::abort();
  }
};

const MapRecord& Typical() {
  // Function statics are built on the first call only, so whichever benchmark runs first pays for
  // the setup, before its timed loop.
  static TypicalGame game;
  static MapRecord record = TypicalRecord();
  return record;
}

void BM_BuildTerrain(benchmark::State& state) {
  Typical();
  // Seeding once per run gives each run the same random sequence, while iterations within it
  // continue that sequence.
  SeedRandom(1);
  for (auto _ : state) {
    if (BuildTerrain(0, PanelCache) != 1) state.SkipWithError("the map did not load");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildTerrain)->Unit(benchmark::kMillisecond);

void BM_BuildHeights(benchmark::State& state) {
  const MapRecord& record = Typical();
  for (auto _ : state) {
    BuildHeights(record);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildHeights)->Unit(benchmark::kMillisecond);

void BM_BuildColours(benchmark::State& state) {
  const MapRecord& record = Typical();
  BuildHeights(record);
  // Heights and tile images are prepared before the loop, so only the colouring is timed.
  for (int i = 0; i < kTileIdCount; ++i) LoadTileImage(record.tileIds[i]);
  for (auto _ : state) {
    BuildColours(record);
    benchmark::ClobberMemory();
  }
  ReleaseTileImages();
}
BENCHMARK(BM_BuildColours)->Unit(benchmark::kMillisecond);

void BM_PlaceTenSoldiers(benchmark::State& state) {
  const MapRecord& record = Typical();
  BuildHeights(record);
  SeedRandom(1);
  for (auto _ : state) {
    // Teams are set up afresh before each placement, and that cost is part of the measured time.
    SetUpTeams(0, 5);
    PlacementResult result = PlaceSoldiers();
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_PlaceTenSoldiers)->Unit(benchmark::kMicrosecond);

}  // namespace

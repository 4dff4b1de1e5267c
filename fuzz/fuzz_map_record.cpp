// Map libraries from outside. The input, repeated to one record's length, is
// map 0 ("maplib1.dat"); the input as it stands is "maplib2.dat", of any
// size; it is also offered as a tile and a sky. Counting, reading and
// building every map must stay inside the buffers, leave no tile behind,
// place every soldier on the drawing area, and refuse a map past the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "shell/buffers.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "terrain/angle_tables.h"
#include "terrain/build_terrain.h"
#include "terrain/landscape_images.h"
#include "terrain/map_record.h"

namespace {

using Bytes = std::vector<uint8_t>;

const std::string& Folder() {
  static std::string folder = [] {
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/dravlens-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return folder;
}

void Write(const std::string& path, const Bytes& bytes) {
  PlatformFile* file = PlatformCreateWrite(path.c_str());
  if (!file) std::abort();
  PlatformWrite(file, bytes.data(), bytes.size());
  PlatformClose(file);
}

void PutLe32(Bytes& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// A complete tree of depth 8, bit 0 at the root: each stream byte is one byte.
uint8_t AddNode(Bytes& nodes, int depth, int prefix) {
  uint8_t node[3];
  if (depth == 7) {
    node[0] = static_cast<uint8_t>(prefix);
    node[1] = static_cast<uint8_t>(prefix | 0x80);
    node[2] = 3;
  } else {
    node[0] = AddNode(nodes, depth + 1, prefix);
    node[1] = AddNode(nodes, depth + 1, prefix | 1 << depth);
    node[2] = 0;
  }
  nodes.insert(nodes.end(), node, node + 3);
  return static_cast<uint8_t>(nodes.size() / 3 - 1);
}

const Bytes& PlainTree() {
  static Bytes nodes = [] {
    Bytes made;
    AddNode(made, 0, 0);
    return made;
  }();
  return nodes;
}

struct Entry {
  const char* name;  // in name order
  const Bytes* bytes;
};

void WriteArchive(const std::string& indexPath, const std::string& dataPath, const std::vector<Entry>& entries) {
  Bytes index, data;
  for (const Entry& e : entries) {
    char name[kIndexNameSize] = {};
    std::strncpy(name, e.name, kIndexNameSize - 1);
    index.insert(index.end(), name, name + kIndexNameSize);
    PutLe32(index, static_cast<uint32_t>(data.size()));
    PutLe32(index, static_cast<uint32_t>(kStoredHeaderSize + PlainTree().size() + e.bytes->size()));
    data.push_back(static_cast<uint8_t>(PlainTree().size() / kCodeNodeSize));
    PutLe32(data, static_cast<uint32_t>(e.bytes->size()));
    data.insert(data.end(), PlainTree().begin(), PlainTree().end());
    data.insert(data.end(), e.bytes->begin(), e.bytes->end());
  }
  Write(indexPath, index);
  Write(dataPath, data);
}

void CheckBuilt() {
  for (uint16_t* tile : TileImages) {
    if (tile) std::abort();
  }
  if (BattleState.soldierCount != 2) std::abort();
  for (int s = 0; s < BattleState.soldierCount; ++s) {
    const Soldier& soldier = BattleState.soldiers[s];
    if (soldier.x < 10 * 256 || soldier.x > 499 * 256 || soldier.y < 10 * 256 || soldier.y > 499 * 256) std::abort();
    if (soldier.facing != soldier.aimHeading || soldier.facing < 0 || soldier.facing > 255) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size == 0) return 0;
  static bool ready = [] {
    ReserveBuffers();
    BuildAngleTables();
    SetDefaultSettings();
    GameSettings.teamSizeIndex = 0;
    return true;
  }();
  (void)ready;

  Bytes raw(input, input + size);
  Bytes record(kMapRecordBytes);
  for (uint32_t i = 0; i < kMapRecordBytes; ++i) record[i] = input[i % size];
  const std::string indexPath = Folder() + "/m.idx";
  const std::string dataPath = Folder() + "/m.dat";
  // The record names its own tiles and sky; offer the input under the first
  // tile numbers and a sky too, so pictures of any shape reach the loaders.
  WriteArchive(indexPath, dataPath,
               {{"maplib1.dat", &record}, {"maplib2.dat", &raw}, {"sky0.tga", &raw}, {"tile1.tga", &raw},
                {"tile2.tga", &raw}});
  ResetArchives();
  OpenArchive(indexPath.c_str(), dataPath.c_str(), 3);
  SeedRandom(static_cast<uint32_t>(size));

  const int32_t total = CountLibraryMaps();
  if (total < 1 || total != 1 + static_cast<int32_t>(size / kMapRecordBytes)) std::abort();
  if (BuildTerrain(0) != 1) std::abort();
  CheckBuilt();
  MapRecord loaded;
  for (int32_t n = 1; n < total && n < 4; ++n) {
    if (LoadMapRecord(n, &loaded) != 1) std::abort();
  }
  if (total > 1) {
    if (BuildTerrain(total - 1) != 1) std::abort();
    CheckBuilt();
  }
  if (LoadMapRecord(total, &loaded) != 0 || BuildTerrain(total) != 0) std::abort();
  ResetArchives();
  return 0;
}

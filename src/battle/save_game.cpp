#include "battle/save_game.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "battle/battle_state.h"
#include "battle/team_shopping.h"
#include "battle/turns.h"
#include "platform/platform.h"
#include "terrain/landscape_images.h"
#include "terrain/minimap.h"
#include "terrain/terrain_maps.h"

static_assert(std::endian::native == std::endian::little, "the save file is the state's memory as it stands");

namespace {

constexpr size_t kHeightMapBytes = sizeof(uint8_t) * kMapCells;
constexpr size_t kColourMapBytes = sizeof(uint16_t) * kMapCells;
constexpr size_t kWaterTextureBytes = sizeof(uint16_t) * kTilePixels;
constexpr size_t kAmmoBytes = sizeof BattleState.ammo;
constexpr size_t kSoldierTableBytes = sizeof BattleState.soldiers;
constexpr size_t kWordBytes = sizeof(int32_t);

static_assert(kAmmoBytes == 120 && kSoldierTableBytes == 968);
static_assert(kSaveColourMapAt == kSaveHeightMapAt + kHeightMapBytes);
static_assert(kSaveWaterTextureAt == kSaveColourMapAt + kColourMapBytes);
static_assert(kSaveAmmoAt == kSaveWaterTextureAt + kWaterTextureBytes);
static_assert(kSaveCurrentTeamAt == kSaveAmmoAt + kAmmoBytes);
static_assert(kSaveSoldiersAt == kSaveCurrentTeamAt + kWordBytes);
static_assert(kSaveSkyIdAt == kSaveSoldiersAt + kSoldierTableBytes);
static_assert(kSaveCurrentSoldierAt == kSaveSkyIdAt + kWordBytes);
static_assert(kSaveSoldierCountAt == kSaveCurrentSoldierAt + kWordBytes);
static_assert(kSaveGameBytes == kSaveSoldierCountAt + kWordBytes);

struct SaveBlock {
  void* state;
  size_t bytes;
};
constexpr int kSaveBlockCount = 9;

// The file's blocks in their order, each pointing at the state it holds.
void SaveBlocks(SaveBlock blocks[kSaveBlockCount]) {
  blocks[0] = {HeightMap, kHeightMapBytes};
  blocks[1] = {ColourMap, kColourMapBytes};
  blocks[2] = {WaterTexture, kWaterTextureBytes};
  blocks[3] = {BattleState.ammo, kAmmoBytes};
  blocks[4] = {&BattleState.currentTeam, kWordBytes};
  blocks[5] = {BattleState.soldiers, kSoldierTableBytes};
  blocks[6] = {&loadedSkyId, kWordBytes};
  blocks[7] = {&BattleState.currentSoldier, kWordBytes};
  blocks[8] = {&BattleState.soldierCount, kWordBytes};
}

// The landscape buffers come from start-up; without them there is nothing
// to save into or restore.
int HaveLandscapeBuffers() { return HeightMap && ColourMap && WaterTexture && SkyImage; }

int32_t WordAt(const uint8_t* file, size_t at) {
  int32_t value;
  std::memcpy(&value, file + at, sizeof value);
  return value;
}

// The rest of the battle relies on these; a file that breaks them is damaged.
int SaveIsPlayable(const uint8_t* file) {
  const int32_t team = WordAt(file, kSaveCurrentTeamAt);
  const int32_t soldier = WordAt(file, kSaveCurrentSoldierAt);
  const int32_t count = WordAt(file, kSaveSoldierCountAt);
  return count >= 2 && count <= 10 && count % 2 == 0 && soldier >= 0 && soldier < count &&
         (team == Team::Red || team == Team::Blue);
}

// A soldier field and the values play can leave in it.
struct SoldierRange {
  int32_t Soldier::*field;
  int32_t lowest, highest;
};
constexpr int32_t kFullHealth = 100;
// A teleport sets the soldier down 10 above the highest ground and the next
// tick lets it fall; a pause in between saves it up there.
constexpr int32_t kHighestStand = 255 + 10;
// Raising the aim goes on while it is below the highest, so an odd elevation
// (the lock-on aim's) is raised one past it.
constexpr int32_t kHighestElevation = kHighestAim + 1;
constexpr int32_t kLastWalkTick = 3;
const SoldierRange kSoldierRanges[] = {
    {&Soldier::facing, 0, 255},
    {&Soldier::reserved16, 0, 0},
    {&Soldier::reserved20, 0, 0},
    {&Soldier::x, 0, kWorldLimit},
    {&Soldier::y, 0, kWorldLimit},
    {&Soldier::z, 0, kHighestStand},
    {&Soldier::health, 0, kFullHealth},
    {&Soldier::tallyHealth, 0, kFullHealth},
    {&Soldier::stepsLeft, 0, kStepsPerTurn},
    {&Soldier::reserved48, 0, 0},
    {&Soldier::team, Team::Red, Team::Blue},
    {&Soldier::aimHeading, 0, 255},
    {&Soldier::aimElevation, 0, kHighestElevation},
    {&Soldier::reserved64, 0, 0},
    {&Soldier::alive, 0, 1},
    {&Soldier::reserved72, 0, 0},
    {&Soldier::walkFrame, 0, 5},
    {&Soldier::walkTicks, 0, kLastWalkTick},
    {&Soldier::weaponIndex, 0, kWeaponCount - 1},
};
static_assert(std::size(kSoldierRanges) == (sizeof(Soldier) - sizeof Soldier{}.name) / sizeof(int32_t),
              "every word of a soldier slot has its range");

// No team holds more of a weapon than the Rockets it is given: the richest
// purse, 100000, buys 4000 of the cheapest weapon.
constexpr int32_t kMostUnits = kUnlimitedRockets;
// A map record names its sky by an unsigned 16-bit number.
constexpr int32_t kHighestSkyId = 65535;

// A save is outside data: every value it brings is brought into the range
// play can leave it in, before anything counts, draws or indexes with it.
// The game's own saves never hold anything else, so for them nothing changes.
void BoundLoadedBattle() {
  // Team set-up empties the whole table, so the slots past the soldiers in
  // play stay empty in every battle (they are ticked and drawn all the same).
  for (int32_t i = BattleState.soldierCount; i < kSoldierSlots; ++i) BattleState.soldiers[i] = Soldier{};
  for (Soldier& s : BattleState.soldiers) {
    // Names are drawn up to their NUL; a damaged file's might not end within 12 bytes.
    s.name[sizeof s.name - 1] = '\0';
    for (const SoldierRange& r : kSoldierRanges) s.*r.field = std::clamp(s.*r.field, r.lowest, r.highest);
  }
  for (auto& team : BattleState.ammo) {
    for (int32_t& units : team) units = std::clamp(units, 0, kMostUnits);
  }
  loadedSkyId = std::clamp(loadedSkyId, 0, kHighestSkyId);
}

// The whole file in a new buffer the caller frees, or nullptr when it is
// missing or not exactly a save's size.
uint8_t* ReadWholeSave() {
  const std::string path = PlatformUserPath(kSaveGameFileName);
  PlatformFile* file = PlatformOpenRead(path.c_str());
  if (!file) return nullptr;
  uint8_t* bytes = nullptr;
  if (PlatformFileSize(file) == static_cast<int64_t>(kSaveGameBytes)) {
    bytes = static_cast<uint8_t*>(std::malloc(kSaveGameBytes));
    if (bytes && PlatformRead(file, bytes, kSaveGameBytes) != kSaveGameBytes) {
      std::free(bytes);
      bytes = nullptr;
    }
  }
  PlatformClose(file);
  return bytes;
}

}  // namespace

int SaveGameExists() { return PlatformCanRead(PlatformUserLookupPath(kSaveGameFileName).c_str()) ? 1 : -1; }

int LoadGame(uint16_t* panel) {
  if (!HaveLandscapeBuffers() || !panel) return 0;
  // The file is read and checked whole before any of it is taken, so a
  // damaged save leaves the state exactly as it was.
  uint8_t* file = ReadWholeSave();
  if (!file) return 0;
  if (!SaveIsPlayable(file)) {
    std::free(file);
    return 0;
  }
  SaveBlock blocks[kSaveBlockCount];
  SaveBlocks(blocks);
  size_t at = 0;
  for (const SaveBlock& block : blocks) {
    std::memcpy(block.state, file + at, block.bytes);
    at += block.bytes;
  }
  std::free(file);
  BoundLoadedBattle();
  LoadSkyImage(loadedSkyId);
  BuildMinimap(panel);
  return 1;
}

void WriteSaveGame() {
  if (!HaveLandscapeBuffers()) return;
  const std::string path = PlatformUserPath(kSaveGameFileName);
  PlatformFile* file = PlatformCreateReplacing(path.c_str());
  if (!file) return;
  SaveBlock blocks[kSaveBlockCount];
  SaveBlocks(blocks);
  for (const SaveBlock& block : blocks) PlatformWrite(file, block.state, block.bytes);
  PlatformClose(file);
}

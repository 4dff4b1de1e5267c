// The save game's round trip, as the pause menu writes it and the main menu
// resumes it. A battle drawn from the input within the ranges the game keeps
// (an even 2 ... 10 soldiers with one of them current, Red or Blue to play,
// soldiers with every field in the range play keeps it in and names that
// end, the slots past them empty; ammunition up to the Rockets' 9999; a map record's sky number),
// over a landscape and sea made of the input's bytes, goes through
// WriteSaveGame into savegame.dat. Once memory has been scrambled, LoadGame
// must bring all of it back exactly, and leave what a save does not hold
// (money, wind, projectiles, the turn's flags) as memory had it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/save_game.h"
#include "battle/team_shopping.h"
#include "battle/turns.h"
#include "fuzz_input.h"
#include "fuzz_support.h"
#include "platform/platform.h"
#include "shell/buffers.h"
#include "terrain/angle_tables.h"
#include "terrain/landscape_images.h"
#include "terrain/terrain_maps.h"
#include "view/panel_cache.h"

namespace {
constexpr size_t kColourBytes = kMapCells * sizeof(uint16_t);
constexpr size_t kWaterBytes = kTilePixels * sizeof(uint16_t);
constexpr uint8_t kScramble = 0xA5;

// A value in 0 ... highest from any word.
int32_t Within(int32_t word, int32_t highest) { return static_cast<int32_t>(static_cast<uint32_t>(word) % (highest + 1)); }

// A soldier slot of any bytes, each field brought into the range play keeps it in.
void FillSoldier(FuzzReader* in, Soldier* s) {
  uint8_t bytes[sizeof(Soldier)];
  for (uint8_t& b : bytes) b = in->Byte();
  std::memcpy(s, bytes, sizeof bytes);
  s->name[in->Byte() % sizeof s->name] = '\0';
  s->name[sizeof s->name - 1] = '\0';
  s->facing = Within(s->facing, 255);
  s->reserved16 = s->reserved20 = s->reserved48 = s->reserved64 = s->reserved72 = 0;
  s->x = Within(s->x, kWorldLimit);
  s->y = Within(s->y, kWorldLimit);
  s->z = Within(s->z, 255 + 10);  // set down by a teleport
  s->health = Within(s->health, 100);
  s->tallyHealth = Within(s->tallyHealth, 100);
  s->stepsLeft = Within(s->stepsLeft, kStepsPerTurn);
  s->team = Within(s->team, kTeamCount - 1);
  s->aimHeading = Within(s->aimHeading, 255);
  s->aimElevation = Within(s->aimElevation, kHighestAim + 1);  // an odd one raised
  s->alive = Within(s->alive, 1);
  s->walkFrame = Within(s->walkFrame, 5);
  s->walkTicks = Within(s->walkTicks, 3);
  s->weaponIndex = Within(s->weaponIndex, kWeaponCount - 1);
}

// Everything the save holds, and some of what it does not, from the input.
void FillBattle(FuzzReader* in) {
  BattleStateRecord& b = BattleState;
  for (Soldier& s : b.soldiers) FillSoldier(in, &s);
  for (auto& team : b.ammo) {
    for (int32_t& units : team) units = static_cast<int32_t>(in->Word() % (kUnlimitedRockets + 1));
  }
  b.soldierCount = 2 + 2 * (in->Byte() % 5);
  for (int32_t i = b.soldierCount; i < kSoldierSlots; ++i) b.soldiers[i] = Soldier{};  // as team set-up leaves them
  b.currentSoldier = in->Byte() % b.soldierCount;
  b.currentTeam = in->Byte() % kTeamCount;
  loadedSkyId = in->Word() & 0xFFFF;
  b.money[0] = static_cast<int32_t>(in->Word());
  b.windAngle = in->Byte();
  b.shotInFlight = in->Byte() & 1;
  b.projectiles[0].x = static_cast<int32_t>(in->Word());
  const uint8_t* rest = in->Rest();
  FillTiled(HeightMap, kMapCells, rest, in->RestSize());
  FillTiled(ColourMap, kColourBytes, rest, in->RestSize());
  FillTiled(WaterTexture, kWaterBytes, rest, in->RestSize());
}

// The battle and landscape as they were written.
struct Saved {
  std::vector<uint8_t> battle = std::vector<uint8_t>(sizeof BattleState);
  std::vector<uint8_t> heights = std::vector<uint8_t>(kMapCells);
  std::vector<uint8_t> colours = std::vector<uint8_t>(kColourBytes);
  std::vector<uint8_t> water = std::vector<uint8_t>(kWaterBytes);
  int32_t sky = 0;
};

void Keep(Saved* s) {
  std::memcpy(s->battle.data(), &BattleState, sizeof BattleState);
  std::memcpy(s->heights.data(), HeightMap, kMapCells);
  std::memcpy(s->colours.data(), ColourMap, kColourBytes);
  std::memcpy(s->water.data(), WaterTexture, kWaterBytes);
  s->sky = loadedSkyId;
}

// Every part the file holds is overwritten, so only LoadGame can bring it back.
void Scramble() {
  BattleStateRecord& b = BattleState;
  std::memset(b.soldiers, kScramble, sizeof b.soldiers);
  std::memset(b.ammo, kScramble, sizeof b.ammo);
  b.currentTeam = b.currentSoldier = b.soldierCount = -7;
  loadedSkyId = -7;
  std::memset(HeightMap, kScramble, kMapCells);
  std::memset(ColourMap, kScramble, kColourBytes);
  std::memset(WaterTexture, kScramble, kWaterBytes);
}

bool SameAs(const Saved& s) {
  return std::memcmp(s.battle.data(), &BattleState, sizeof BattleState) == 0 &&
         std::memcmp(s.heights.data(), HeightMap, kMapCells) == 0 &&
         std::memcmp(s.colours.data(), ColourMap, kColourBytes) == 0 &&
         std::memcmp(s.water.data(), WaterTexture, kWaterBytes) == 0 && s.sky == loadedSkyId;
}

int64_t SaveFileSize() {
  PlatformFile* file = PlatformOpenRead(PlatformUserPath(kSaveGameFileName).c_str());
  if (!file) return -1;
  const int64_t size = PlatformFileSize(file);
  PlatformClose(file);
  return size;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  static bool ready = [] {
    PlatformOptions options;
    options.headless = true;
    options.homeDir = ScratchFolder() + "/";
    if (PlatformInit(options) != 0) std::abort();
    ReserveBuffers();
    BuildAngleTables();
    return true;
  }();
  (void)ready;
  static Saved saved;

  FuzzReader in(input, size);
  FillBattle(&in);
  Keep(&saved);
  WriteSaveGame();
  if (SaveFileSize() != static_cast<int64_t>(kSaveGameBytes)) std::abort();
  Scramble();
  if (LoadGame(PanelCache) != 1) std::abort();
  if (!SameAs(saved)) std::abort();
  return 0;
}

#include "map_shot.h"

#include <cstdio>

#include "battle/battle_json.h"
#include "battle/battle_state.h"
#include "battle/blasts.h"
#include "battle/build_terrain.h"
#include "battle/firing.h"
#include "battle/lock_on_aim.h"
#include "battle/projectile_flight.h"
#include "battle/team_setup.h"
#include "battle/weapon_catalogue.h"
#include "core/random.h"
#include "core/settings.h"
#include "map_tool_common.h"
#include "platform/platform.h"
#include "terrain/angle_tables.h"
#include "terrain/map_record.h"
#include "terrain/terrain_file.h"
#include "view/camera.h"
#include "view/panel_cache.h"
#include "view/renderer.h"

namespace {

constexpr int32_t kHighestElevation = 50;  // as far up as a soldier aims
constexpr int32_t kChargePerPower = 16;    // the power bar's charge of one power step
constexpr int32_t kDefaultPower = 30;
constexpr int32_t kWeakestWind = 4;  // NewWind's range
constexpr int32_t kStrongestWind = 18;
constexpr int32_t kRocketAmmo = 9999;  // the Rocket is never bought and never runs out
constexpr int32_t kTickLimit = 10000;  // the longest shots are over in a few hundred ticks
const char* const kTeamNames[kTeamCount] = {"Red", "Blue"};

// Settings, seed, landscape and soldiers, wind: the battle before the shot.
void SetUpBattle(const MapRecord& map, int32_t n, const ShotOptions& o) {
  GameSettings.teamSizeIndex = o.teamSize.value_or(1) - 1;
  GameSettings.windOn = o.windAngle ? 1 : 0;
  SetBattleDefaults();
  SeedRandom(static_cast<uint32_t>(o.seed.value_or(1)));
  BuildTerrainFromRecord(map, n, PanelCache);
  if (o.windAngle) SetWind(*o.windAngle, *o.windStrength);
}

// Makes soldier k the one to play, aims it and arms its team with one shot
// of the weapon; the lock-on weapon locks on and aims itself. false when it
// finds no one to lock on to.
bool Aim(int32_t k, const ShotOptions& o) {
  BattleStateRecord& b = BattleState;
  Soldier& s = b.soldiers[k];
  const int32_t weapon = *o.weapon;
  b.currentSoldier = k;
  b.currentTeam = s.team;
  b.currentWeapon = weapon;
  s.weaponIndex = weapon;
  b.ammo[s.team][weapon] = weapon == Weapon::Rocket ? kRocketAmmo : 1;
  if (o.heading) s.aimHeading = *o.heading;
  if (o.elevation) s.aimElevation = *o.elevation;
  b.shotCharge = o.charge ? *o.charge : kChargePerPower * o.power.value_or(kDefaultPower);
  if (WeaponCatalogue[weapon].kind == WeaponKind::LockOn) {
    b.lockedSoldier = FindLockTarget(k);
    if (b.lockedSoldier < 0) return false;
    AimLockOn();
  }
  s.facing = s.aimHeading;
  return true;
}

// One tick of a shot in flight, as the battle runs it.
void FlightTick() {
  for (int32_t s = 0; s < kSoldierSlots; ++s) SettleSoldier(s);
  FlyProjectiles();
  TickBeams();
}

// Ticks while anything flies and once more (the dead of the last tick fall),
// a TickJson line a tick into `path`. Empty, with the ticks run in *ticks,
// or what went wrong.
std::string TickOut(const std::string& path, int32_t* ticks) {
  PlatformFile* file = PlatformCreateWrite(path.c_str());
  if (!file) return "cannot write " + path;
  bool written = true, flying = true;
  for (*ticks = 0; flying && *ticks < kTickLimit;) {
    flying = AnyProjectileFlying();
    FlightTick();
    const std::string line = TickJson(++*ticks) + "\n";
    written = PlatformWrite(file, line.data(), line.size()) == line.size() && written;
  }
  written = PlatformClose(file) && written;
  if (flying) return "the shot was still flying after " + std::to_string(kTickLimit) + " ticks";
  return written ? std::string() : "cannot write " + path;
}

// after.json, terrain.bin and the view from behind soldier k, framed as the
// battle frames it; false when one of them could not be written.
bool WriteAfter(const std::string& dir, int32_t k) {
  static uint16_t pixels[kViewPixels];
  SetCameraStartValues(&Camera, pixels, DepthBuffer);
  PlaceCameraOnSoldier(&Camera, k);
  FrameSoldier(k);
  return WriteText(dir + "after.json", BattleStateJson() + "\n") && WriteBytes(dir + "terrain.bin", TerrainFileBytes()) &&
         WriteView(pixels, dir + "after.png");
}

// The shot in one line, then one line a soldier: its health before and after.
void PrintShot(int32_t n, int32_t charge, int32_t ticks, const int32_t (&healthBefore)[kSoldierSlots]) {
  const BattleStateRecord& b = BattleState;
  const Soldier& shooter = b.soldiers[b.currentSoldier];
  std::printf("map %d: %s from soldier %d (%s), heading %d, elevation %d, charge %d; over after %d ticks\n", n,
              WeaponCatalogue[b.currentWeapon].name, b.currentSoldier, kTeamNames[shooter.team], shooter.aimHeading,
              shooter.aimElevation, charge, ticks);
  for (int32_t s = 0; s < b.soldierCount; ++s) {
    std::printf("soldier %d (%s): %d -> %d\n", s, kTeamNames[b.soldiers[s].team], healthBefore[s],
                b.soldiers[s].health);
  }
}

}  // namespace

std::string ParseShotOptions(const std::vector<std::string>& args, size_t first, ShotOptions* o) {
  const std::vector<Option> options = {
      {"--weapon", {{"W", &o->weapon, 0, kWeaponCount - 1}}},
      {"--from", {{"K", &o->from, 0, 2 * kMaxTeamSize - 1}}},
      {"--heading", {{"H", &o->heading, 0, kAngleSteps - 1}}},
      {"--elevation", {{"E", &o->elevation, 0, kHighestElevation}}},
      {"--power", {{"P", &o->power, 0, kFullCharge / kChargePerPower}}},
      {"--charge", {{"C", &o->charge, 0, kFullCharge}}},
      {"--wind",
       {{"ANGLE", &o->windAngle, 0, kAngleSteps - 1}, {"STRENGTH", &o->windStrength, kWeakestWind, kStrongestWind}}},
      {"--team-size", {{"S", &o->teamSize, 1, kMaxTeamSize}}},
      {"--seed", {{"SEED", &o->seed, 0, 0x7FFFFFFF}}},
  };
  const std::string wrong = ParseOptions(args, first, options);
  if (!wrong.empty()) return wrong;
  if (!o->weapon) return "shot needs --weapon W";
  if (o->power && o->charge) return "give --power or --charge, not both";
  const int32_t soldiers = 2 * o->teamSize.value_or(1);
  if (o->from.value_or(0) >= soldiers) {
    return "--from K needs a soldier of the battle, 0 ... " + std::to_string(soldiers - 1);
  }
  return {};
}

int Shot(const char* number, const std::string& outDir, const ShotOptions& options) {
  static MapRecord map;
  int32_t n = 0;
  int exitCode = 0;
  if (!LoadMap(number, &n, &map, &exitCode)) return exitCode;
  if (!MakeFolder(outDir)) return Failure("cannot make " + outDir);
  SetUpBattle(map, n, options);
  const int32_t k = options.from.value_or(0);
  if (!Aim(k, options)) {
    return Failure("no soldier lies fewer than " + std::to_string(kLockOnCone) + " heading units off soldier " +
                   std::to_string(k) + "'s aim (heading " + std::to_string(BattleState.soldiers[k].aimHeading) +
                   ") to lock on to; turn it toward one with --heading");
  }
  int32_t healthBefore[kSoldierSlots];
  for (int32_t s = 0; s < kSoldierSlots; ++s) healthBefore[s] = BattleState.soldiers[s].health;
  const int32_t charge = BattleState.shotCharge;
  FireShot();
  const std::string dir = WithSlash(outDir);
  if (!WriteText(dir + "before.json", BattleStateJson() + "\n")) return Failure("cannot write into " + outDir);
  int32_t ticks = 0;
  const std::string wrong = TickOut(dir + "ticks.jsonl", &ticks);
  if (!wrong.empty()) return Failure(wrong);
  if (!WriteAfter(dir, k)) return Failure("cannot write into " + outDir);
  PrintShot(n, charge, ticks, healthBefore);
  return 0;
}

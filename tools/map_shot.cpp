#include "map_shot.h"

#include <cstdio>
#include <functional>

#include "battle/battle_json.h"
#include "battle/battle_state.h"
#include "battle/blasts.h"
#include "battle/computer_opponent.h"
#include "battle/firing.h"
#include "battle/lock_on_aim.h"
#include "battle/projectile_flight.h"
#include "battle/team_setup.h"
#include "battle/team_shopping.h"
#include "battle/weapon_catalogue.h"
#include "core/display.h"
#include "frontend/battle_screen.h"
#include "map_tool_common.h"
#include "platform/platform.h"
#include "terrain/angle_tables.h"
#include "terrain/map_record.h"
#include "terrain/terrain_file.h"
#include "view/camera.h"
#include "view/renderer.h"

namespace {

constexpr int32_t kHighestElevation = 50;  // as far up as a soldier aims
constexpr int32_t kChargePerPower = 16;    // the power bar's charge of one power step
constexpr int32_t kDefaultPower = 30;
constexpr int32_t kTickLimit = 10000;  // the longest shots are over in a few hundred ticks
const char* const kTeamNames[kTeamCount] = {"Red", "Blue"};

// One tick of a shot in flight, numbered from 1: empty, or what could not
// be written.
using FlightTick = std::function<std::string(int32_t tick)>;

// Makes soldier k the one to play, aims it by hand, its body following, and
// arms its team with one shot of the weapon; the lock-on weapon locks on.
// false when it finds no one to lock on to.
bool Aim(int32_t k, const ShotOptions& o) {
  BattleStateRecord& b = BattleState;
  Soldier& s = b.soldiers[k];
  const int32_t weapon = *o.weapon;
  b.currentSoldier = k;
  b.currentTeam = s.team;
  b.currentWeapon = weapon;
  s.weaponIndex = weapon;
  b.ammo[s.team][weapon] = weapon == Weapon::Rocket ? kUnlimitedRockets : 1;
  if (o.heading) s.aimHeading = *o.heading;
  if (o.elevation) s.aimElevation = *o.elevation;
  s.facing = s.aimHeading;
  b.shotCharge = o.charge ? *o.charge : kChargePerPower * o.power.value_or(kDefaultPower);
  if (WeaponCatalogue[weapon].kind != WeaponKind::LockOn) return true;
  b.lockedSoldier = FindLockTarget(k);
  return b.lockedSoldier >= 0;
}

// The fire key let go: the lock-on weapon aims itself at its target, the
// shooter faces its aim, and the shot goes off. Returns the charge it took.
int32_t Release() {
  BattleStateRecord& b = BattleState;
  if (WeaponCatalogue[b.currentWeapon].kind == WeaponKind::LockOn) AimLockOn();
  Soldier& s = b.soldiers[b.currentSoldier];
  s.facing = s.aimHeading;
  const int32_t charge = b.shotCharge;
  FireShot();
  return charge;
}

// A tick as the battle runs it when nothing is drawn.
std::string QuietTick(int32_t) {
  for (int32_t s = 0; s < kSoldierSlots; ++s) SettleSoldier(s);
  FlyProjectiles();
  TickBeams();
  return {};
}

uint16_t gFrame[kFramePixels];  // the battle screen the pictures are drawn in

// The fire tab's frame with the shot in flight and the follow-projectiles
// option on, written as `folder`/tickNNNN.png: the panel, the view, the
// battle's tick (which settles and draws the soldiers, flies the shot and
// draws it), then the camera eased after what still flies. Empty, or what
// could not be written.
std::string PictureTick(const std::string& folder, int32_t tick) {
  DrawFirePanel(gFrame);
  RenderView();
  BattleTick();
  char name[24];
  std::snprintf(name, sizeof name, "tick%04d.png", tick);
  const bool written = WriteBattleFrame(gFrame, folder + name);
  if (AnyProjectileFlying()) FollowProjectiles(&Camera);
  return written ? std::string() : "cannot write " + folder + name;
}

// Soldier k aiming on the fire tab, framed as the battle frames it, and the
// frame the shot goes off in as tick0000.png: the battle draws that frame
// before it fires, so the shot is not in it yet. Empty, or what went wrong.
std::string StartPictures(const std::string& folder, int32_t k) {
  if (!MakeFolder(folder)) return "cannot make " + folder;
  StartBattleFrame(gFrame);
  AimOnFireTab(k);
  PlaceCameraOnSoldier(&Camera, k);
  FrameSoldier(k);
  return PictureTick(folder, 0);
}

// Ticks while anything flies and once more (the dead of the last tick fall),
// a TickJson line a tick into `path`. Empty, with the ticks run in *ticks,
// or what went wrong.
std::string TickOut(const std::string& path, const FlightTick& tick, int32_t* ticks) {
  PlatformFile* file = PlatformCreateWrite(path.c_str());
  if (!file) return "cannot write " + path;
  bool written = true, flying = true;
  std::string wrong;
  for (*ticks = 0; flying && wrong.empty() && *ticks < kTickLimit;) {
    flying = AnyProjectileFlying();
    wrong = tick(++*ticks);
    const std::string line = TickJson(*ticks) + "\n";
    written = PlatformWrite(file, line.data(), line.size()) == line.size() && written;
  }
  written = PlatformClose(file) && written;
  if (!wrong.empty()) return wrong;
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
  std::vector<Option> options = {
      {"--weapon", {{"W", &o->weapon, 0, kWeaponCount - 1}}},
      {"--from", {{"K", &o->from, 0, 2 * kMaxTeamSize - 1}}},
      {"--heading", {{"H", &o->heading, 0, kAngleSteps - 1}}},
      {"--elevation", {{"E", &o->elevation, 0, kHighestElevation}}},
      // Every power and charge the game fires: the computer's reach past a
      // player's full charge, so its plans replay here.
      {"--power", {{"P", &o->power, 0, kHighestPlannedPower}}},
      {"--charge", {{"C", &o->charge, 0, kChargePerPower * kHighestPlannedPower}}},
      {"--pictures", {{"PICDIR", nullptr, 0, 0, &o->pictures}}},
  };
  const std::vector<Option> battle = BattleOptionTable(&o->battle, true);
  options.insert(options.end(), battle.begin(), battle.end());
  const std::string wrong = ParseOptions(args, first, options);
  if (!wrong.empty()) return wrong;
  if (!o->weapon) return "shot needs --weapon W";
  if (o->power && o->charge) return "give --power or --charge, not both";
  const int32_t soldiers = 2 * o->battle.teamSize.value_or(1);
  if (o->from.value_or(0) >= soldiers) {
    return "--from K needs a soldier of the battle, 0 ... " + std::to_string(soldiers - 1);
  }
  return {};
}

int Shot(const char* number, const std::string& outDir, const ShotOptions& options) {
  int32_t n = 0;
  int exitCode = 0;
  if (!SetUpBattleWritingInto(number, outDir, options.battle, &n, &exitCode)) return exitCode;
  const int32_t k = options.from.value_or(0);
  if (!Aim(k, options)) {
    return Failure("no soldier lies fewer than " + std::to_string(kLockOnCone) + " heading units off soldier " +
                   std::to_string(k) + "'s aim (heading " + std::to_string(BattleState.soldiers[k].aimHeading) +
                   ") to lock on to; turn it toward one with --heading");
  }
  int32_t healthBefore[kSoldierSlots];
  for (int32_t s = 0; s < kSoldierSlots; ++s) healthBefore[s] = BattleState.soldiers[s].health;
  const std::string pictures = options.pictures ? WithSlash(*options.pictures) : std::string();
  const std::string started = options.pictures ? StartPictures(pictures, k) : std::string();
  if (!started.empty()) return Failure(started);
  const int32_t charge = Release();
  const std::string dir = WithSlash(outDir);
  if (!WriteText(dir + "before.json", BattleStateJson() + "\n")) return Failure("cannot write into " + outDir);
  const FlightTick tick = options.pictures ? FlightTick([&](int32_t t) { return PictureTick(pictures, t); })
                                           : FlightTick(QuietTick);
  int32_t ticks = 0;
  const std::string wrong = TickOut(dir + "ticks.jsonl", tick, &ticks);
  if (!wrong.empty()) return Failure(wrong);
  if (!WriteAfter(dir, k)) return Failure("cannot write into " + outDir);
  PrintShot(n, charge, ticks, healthBefore);
  return 0;
}

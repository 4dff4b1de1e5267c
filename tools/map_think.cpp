/*
 * Times one search by the computer player for a shot and records what it chose. Think builds the
 * battle, gives Blue its weapons and the turn, writes the state, runs the search and then writes
 * and prints the plan. The steps pass their results on through BattleState and GameSettings, so
 * their order matters. The search leaves its weapon and aim in BattleState, where PlanJson and
 * PrintPlan read them; the score and trial count come back in its report.
 */
#include "map_think.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "battle/battle_json.h"
#include "battle/computer_opponent.h"
#include "battle/team_shopping.h"
#include "battle/weapon_catalogue.h"
#include "core/settings.h"
#include "terrain/map_record.h"

namespace {

constexpr int32_t kHardest = 2;  // the levels: 0 Easy, 1 Normal, 2 Hard
constexpr int32_t kMostAmmo = 9999;
const char kAmmoLabel[] = "W=COUNT,...";

// Reads "W=COUNT,..." into `counts` (a weapon listed twice: the last wins);
// false when an entry is not a weapon 0 ... 14 = a count 0 ... 9999.
bool ParseAmmo(const std::string& text, int32_t (&counts)[kWeaponCount]) {
  // getline yields no empty last entry for "3=5,", so that case is left to the test at the end. An
  // empty entry in the middle, as in "3=5,,4=2", has no '=' and fails inside the loop.
  std::istringstream list(text);
  std::string entry;
  bool any = false;
  while (std::getline(list, entry, ',')) {
    const size_t equals = entry.find('=');
    int32_t weapon = 0, count = 0;
    // The npos test must come first, since npos + 1 wraps to 0 and would take the whole entry as
    // the count. For "3=5=7" the count text is "5=7", which ParseNumber refuses.
    if (equals == std::string::npos || !ParseNumber(entry.substr(0, equals), 0, kWeaponCount - 1, &weapon) ||
        !ParseNumber(entry.substr(equals + 1), 0, kMostAmmo, &count)) {
      return false;
    }
    counts[weapon] = count;
    any = true;
  }
  // `any` is tested first because back() on an empty text is undefined.
  return any && text.back() != ',';
}

// The lowest slot of Blue, the team the computer plays.
int32_t FirstBlue() {
  // The search stops at the last slot even if no Blue is found, so the result stays a valid index.
  const BattleStateRecord& b = BattleState;
  int32_t k = 0;
  while (k < b.soldierCount - 1 && b.soldiers[k].team != Team::Blue) ++k;
  return k;
}

// Blue holds what it was given and its endless Rockets, and its first soldier
// plays against the computer at `level`.
void HandTurnToComputer(const ThinkOptions& o, int32_t level) {
  BattleStateRecord& b = BattleState;
  // Zeros are copied too, so a weapon that --ammo leaves out ends up empty.
  for (int32_t w = 0; w < kWeaponCount; ++w) b.ammo[Team::Blue][w] = o.blueAmmo[w];
  // Set after the loop, so it overrides a Rocket count given with --ammo.
  b.ammo[Team::Blue][Weapon::Rocket] = kUnlimitedRockets;
  b.currentTeam = Team::Blue;
  b.currentSoldier = FirstBlue();
  GameSettings.opponent = 1;
  GameSettings.aiLevel = level;
}

// The plan the search left, how it scored, and how long it took.
struct Plan {
  SearchReport report;
  double milliseconds;
};

Plan TimedPlan(int32_t level) {
  const auto start = std::chrono::steady_clock::now();
  const SearchReport report = PlanComputerShot(level);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return {report, took.count()};
}

std::string PlanJson(const Plan& plan) {
  const BattleStateRecord& b = BattleState;
  char milliseconds[32];
  std::snprintf(milliseconds, sizeof milliseconds, "%.3f", plan.milliseconds);
  return "{\"weapon\":" + std::to_string(b.currentWeapon) + ",\"weaponName\":" +
         JsonString(WeaponCatalogue[b.currentWeapon].name, sizeof WeaponCatalogue[0].name) +
         ",\"heading\":" + std::to_string(b.plannedHeading) + ",\"elevation\":" + std::to_string(b.plannedElevation) +
         ",\"power\":" + std::to_string(b.plannedPower) + ",\"score\":" + std::to_string(plan.report.bestScore) +
         ",\"trials\":" + std::to_string(plan.report.trials) + ",\"milliseconds\":" + milliseconds + "}";
}

void PrintPlan(int32_t n, int32_t level, const Plan& plan) {
  const BattleStateRecord& b = BattleState;
  std::printf(
      "map %d: level %d, Blue soldier %d plans %s (%d), heading %d, elevation %d, power %d; score %d after %d "
      "trials in %.3f ms\n",
      n, level, b.currentSoldier, WeaponCatalogue[b.currentWeapon].name, b.currentWeapon, b.plannedHeading,
      b.plannedElevation, b.plannedPower, plan.report.bestScore, plan.report.trials, plan.milliseconds);
}

}  // namespace

std::string ParseThinkOptions(const std::vector<std::string>& args, size_t first, ThinkOptions* o) {
  std::vector<Option> options = {
      {"--level", {{"L", &o->level, 0, kHardest}}},
      {"--ammo", {{kAmmoLabel, nullptr, 0, 0, &o->ammo}}},
  };
  const std::vector<Option> battle = BattleOptionTable(&o->battle, true);
  options.insert(options.end(), battle.begin(), battle.end());
  const std::string wrong = ParseOptions(args, first, options);
  if (!wrong.empty()) return wrong;
  // Parsed once the options are read: of two --ammo the later text replaces the earlier one whole.
  if (o->ammo && !ParseAmmo(*o->ammo, o->blueAmmo)) {
    return std::string("--ammo needs ") + kAmmoLabel + ": weapons 0 ... " + std::to_string(kWeaponCount - 1) +
           ", counts 0 ... " + std::to_string(kMostAmmo);
  }
  return {};
}

int Think(const char* number, const std::string& outDir, const ThinkOptions& options) {
  int32_t n = 0;
  int exitCode = 0;
  if (!SetUpBattleWritingInto(number, outDir, options.battle, &n, &exitCode)) return exitCode;
  const int32_t level = options.level.value_or(kHardest);
  HandTurnToComputer(options, level);
  const std::string dir = WithSlash(outDir);
  // Written before the search, which puts its plan into the same BattleState.
  if (!WriteText(dir + "before.json", BattleStateJson() + "\n")) return Failure("cannot write into " + outDir);
  const Plan plan = TimedPlan(level);
  if (!WriteText(dir + "plan.json", PlanJson(plan) + "\n")) return Failure("cannot write into " + outDir);
  PrintPlan(n, level, plan);
  return 0;
}

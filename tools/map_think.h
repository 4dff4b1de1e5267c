// dravlens-map think: the computer's Blue planning its shot on a map built
// the way `shot` builds it, with the ammunition it is given: the search and
// its level's error, timed, written out as JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "map_tool_common.h"

// The options after `think N OUTDIR`; unset ones take the defaults (level 2,
// Blue holding only its Rockets).
struct ThinkOptions {
  std::optional<int32_t> level;
  BattleOptions battle;
  std::optional<std::string> ammo;      // "W=COUNT,..." as given
  int32_t blueAmmo[kWeaponCount] = {};  // what --ammo lists, read by ParseThinkOptions
};

// Empty when args[first ...] describe a search (the level 0 ... 2, --ammo a
// comma-separated list of weapon 0 ... 14 = count 0 ... 9999), else what is
// wrong.
std::string ParseThinkOptions(const std::vector<std::string>& args, size_t first, ThinkOptions* options);

// Builds map `number`, arms Blue, makes its first soldier the one to play
// against the computer at the level, writes before.json, plans the shot
// (PlanComputerShot) and writes plan.json into `outDir`; prints the plan.
// The exit status: 0, 2 for a map number that is not a number, 1 for a
// missing map or a file not written.
int Think(const char* number, const std::string& outDir, const ThinkOptions& options);

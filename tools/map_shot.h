// dravlens-map shot: one shot of the battle's weapons, fired on a map built
// the way a battle builds it and followed tick by tick until it is over,
// written out as JSON, the landscape after it and the shooter's view, and if
// asked the battle screen of every tick.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "map_tool_common.h"

// The options after `shot N OUTDIR`. Unset ones take the tool's defaults,
// or for the aim the soldier's own from its placement.
struct ShotOptions {
  std::optional<int32_t> weapon, from, heading, elevation, power, charge;
  BattleOptions battle;
  std::optional<std::string> pictures;  // the folder for tick0000.png, tick0001.png, ...
};

// Empty when args[first ...] describe a shot (--weapon given, at most one of
// --power and --charge, K a soldier of a battle of that team size), else
// what is wrong.
std::string ParseShotOptions(const std::vector<std::string>& args, size_t first, ShotOptions* options);

// Builds map `number`, fires, ticks until the shot is over, writes
// before.json, ticks.jsonl, after.json, terrain.bin and after.png into
// `outDir` and prints each soldier's health before and after. With
// --pictures the ticks are the battle screen's frames of the fire tab
// following the shot, each written as a picture. The exit status: 0, 2 for a
// map number that is not a number, 1 for a missing map, no soldier to lock on
// to, a shot that never ends or a file not written.
int Shot(const char* number, const std::string& outDir, const ShotOptions& options);

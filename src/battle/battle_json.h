// The battle as JSON, for the tools and scripts that watch a battle from
// outside: the whole state, or one line a tick of what moves in it. Every
// number is an integer (enums as their values); the output is valid JSON
// whatever bytes the soldiers' names hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Projectile;
struct Soldier;

// The bytes up to the first NUL (at most `capacity`) as a JSON string: " and
// \ escaped, control bytes and bytes 0x80 ... 0xFF as \u00XX.
std::string JsonString(const char* bytes, size_t capacity);

// One soldier slot: {"name":..., "facing", "x", "y", "z", "health",
// "tallyHealth", "stepsLeft", "team", "aimHeading", "aimElevation", "alive",
// "walkFrame", "walkTicks", "weaponIndex"}.
std::string SoldierJson(const Soldier& soldier);
// One projectile slot: {"active", "x", "y", "z", "vx", "vy", "vz",
// "exploding", "blastFrame", "blastTicks", "weapon", "age"}; weapon is the
// record's CatalogueIndex, -1 for none.
std::string ProjectileJson(const Projectile& projectile);

// All of BattleState on one line: the turn's fields from currentTeam to
// simulating, soldierCount, "ammo" (Red's 15, then Blue's), "money",
// "lastSoldier", the planned aim, "soldiers" (all 11 slots), "projectiles"
// (all 20 slots) and "random", the generator's RandomState().
std::string BattleStateJson();
// What a tick changes, on one line: {"tick":tick,"projectiles":[all 20
// slots],"soldiers":[all 11 slots]}.
std::string TickJson(int32_t tick);

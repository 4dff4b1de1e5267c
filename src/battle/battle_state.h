// Module battle, above terrain: the battle's state and rules, team set-up,
// soldier placement and the save game, all of which run without drawing
// anything. It may use platform, core, resources, sound and terrain; what the
// view must learn from it reaches the view through hooks.
//
// Everything a battle knows, in one long-lived record: the projectiles in
// flight, the soldiers, whose turn it is, the wind, each team's ammunition
// and money, and the progress of the turn.
#pragma once

#include <cstddef>
#include <cstdint>

struct WeaponDef;

constexpr int kProjectileSlots = 20;
constexpr int kSoldierSlots = 11;
constexpr int kWeaponCount = 15;
constexpr int kTeamCount = 2;
constexpr int32_t kStartMoney = 1000;

namespace Team {
enum Value : int32_t { Red = 0, Blue = 1 };
}

// What the battle screen does each frame; the first five are the panel's tabs.
enum class BattlePhase : int32_t {
  WeaponTab = 0,
  FireTab = 1,
  WalkTab = 2,
  LookTab = 3,
  OptionsTab = 4,
  WeaponPanel = 5,
};

enum class BattleOutcome : int32_t {
  Playing = 0,
  Victory = 1,  // the winner is the team of currentSoldier
  Draw = 2,
};

// One slot of the projectile table. Positions are 1/65536 cell across and
// 1/256 height unit up; velocities are added each tick.
struct Projectile {
  int8_t active;  // 1 flying or showing its blast, 0 free
  int32_t x, y, z;
  int32_t vx, vy, vz;  // gravity lowers vz by 256 a tick
  int32_t exploding;   // 1 once the blast animation runs
  int32_t blastFrame;  // 0 ... 15
  int32_t blastTicks;  // ticks spent on the current blast frame
  const WeaponDef* weapon;
  int32_t age;  // beams: ticks alive; others: toggles the two flight pictures
};

// One soldier. The save file holds the table byte for byte, so this layout
// (88 bytes, little-endian) is a file format.
struct Soldier {
  char name[12];  // NUL-terminated
  int32_t facing;  // body direction 0 ... 255
  int32_t reserved16;
  int32_t reserved20;
  int32_t x, y;  // world units, 0 ... 131071
  int32_t z;     // height units: the ground it stands on
  int32_t health;       // dead at 0
  int32_t tallyHealth;  // health at the last damage tally
  int32_t stepsLeft;    // walking steps left this turn
  int32_t reserved48;
  int32_t team;          // Team::Red or Team::Blue
  int32_t aimHeading;    // 0 ... 255
  int32_t aimElevation;  // 0 ... 50
  int32_t reserved64;
  int32_t alive;  // 1 alive, 0 dead
  int32_t reserved72;
  int32_t walkFrame;    // 0 standing, 1 ... 5 turning or walking
  int32_t walkTicks;    // frames shown of the current walkFrame
  int32_t weaponIndex;  // the weapon this soldier last chose
};
static_assert(sizeof(Soldier) == 88, "a soldier slot is 88 bytes in the save file");
static_assert(offsetof(Soldier, name) == 0);
static_assert(offsetof(Soldier, facing) == 12);
static_assert(offsetof(Soldier, reserved16) == 16);
static_assert(offsetof(Soldier, reserved20) == 20);
static_assert(offsetof(Soldier, x) == 24);
static_assert(offsetof(Soldier, y) == 28);
static_assert(offsetof(Soldier, z) == 32);
static_assert(offsetof(Soldier, health) == 36);
static_assert(offsetof(Soldier, tallyHealth) == 40);
static_assert(offsetof(Soldier, stepsLeft) == 44);
static_assert(offsetof(Soldier, reserved48) == 48);
static_assert(offsetof(Soldier, team) == 52);
static_assert(offsetof(Soldier, aimHeading) == 56);
static_assert(offsetof(Soldier, aimElevation) == 60);
static_assert(offsetof(Soldier, reserved64) == 64);
static_assert(offsetof(Soldier, alive) == 68);
static_assert(offsetof(Soldier, reserved72) == 72);
static_assert(offsetof(Soldier, walkFrame) == 76);
static_assert(offsetof(Soldier, walkTicks) == 80);
static_assert(offsetof(Soldier, weaponIndex) == 84);

struct BattleStateRecord {
  Projectile projectiles[kProjectileSlots];
  Soldier soldiers[kSoldierSlots];  // Red first, then Blue; unused slots are zero
  int32_t soldierCount;             // twice the team size, 2 ... 10

  // Per team (Team::Red, Team::Blue).
  int32_t ammo[kTeamCount][kWeaponCount];
  int32_t money[kTeamCount];
  int32_t lastSoldier[kTeamCount];  // -1 before the team's first turn

  int32_t currentTeam = Team::Red;
  int32_t currentSoldier = 0;
  int32_t currentWeapon = 0;
  BattlePhase phase = BattlePhase::WeaponTab;
  BattleOutcome outcome = BattleOutcome::Playing;
  int32_t shotInFlight = 0;
  int32_t turnOver = 0;     // 1 while the damage tally is shown
  int32_t tallyFrames = 0;  // frames the tally, victory or draw screen has shown
  int32_t lostRed = 0;
  int32_t lostBlue = 0;
  int32_t shotCharge = 0;  // power bar, 0 ... 848
  int32_t charging = 0;
  int32_t fireHeld = -1;  // 1 while Start is held on the fire tab, else -1
  int32_t lockedSoldier = -1;
  int32_t turnSpeed = 1;  // heading steps a frame while Left or Right is held, 1 ... 5
  int32_t turnHoldFrames = 0;
  int32_t shownHeading = 0;
  int32_t shownElevation = 0;
  int32_t viewedSoldier = -1;
  int32_t paused = 0;
  int32_t pauseCursor = 0;
  int32_t windAngle = 0;
  int32_t windStrength = 0;  // 4 ... 18 once drawn
  int32_t windDriftX = 0;    // per tick, 1/65536 cell, multiples of 256
  int32_t windDriftY = 0;
  int32_t simulating = 0;  // 1 while the computer opponent flies trial shots
  Soldier soldierBackup[kSoldierSlots];

  // The aim the lock-on weapon or the computer hands to the firing code; kept
  // between turns and battles, never saved.
  int32_t plannedHeading = 0;    // 0 ... 255
  int32_t plannedElevation = 0;  // in aimElevation's unit
  int32_t plannedPower = 0;      // fired with a charge of plannedPower * 16
};

extern BattleStateRecord BattleState;

// Start-up's battle defaults: both teams' money, Red to play.
void SetBattleDefaults();

// A new wind direction and strength, drawn from the game's random numbers.
void NewWind();
// Sets the wind to `angle` (0 ... 255) and `strength` and works out the drift
// it gives a projectile each tick.
void SetWind(int32_t angle, int32_t strength);
// 1 when no soldier of `team` among the used slots is alive.
int TeamWiped(int32_t team);
// The outcome the living soldiers give, for a battle taken up again from a
// save: Playing while both teams have one alive, a Draw when neither has, and
// otherwise a Victory with currentSoldier moved to the winners' first living
// soldier.
BattleOutcome OutcomeOfTeams();
// The highest ground in the 7 x 7 cells around a world position; -1 when
// none of them is on the map.
int32_t GroundUnder(int32_t x, int32_t y);
int AnyProjectileFlying();
// Zeroes every projectile slot.
void ClearProjectiles();

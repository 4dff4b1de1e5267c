// The weapons: one fixed record each that says how a shot is launched, flies,
// lands, looks, sounds and what it costs. Fifteen are bought and fired; three
// more are only launched by others (the bomblet and the Bouncer's two further
// hops). Filled once at start-up, read-only afterwards.
#pragma once

#include <cstdint>

// How a projectile flies and what it does when it lands.
namespace WeaponKind {
enum Value : int32_t {
  Shell = 0,     // ballistic, gravity and wind, blast and crater on landing
  Teleport = 1,  // ballistic; no damage, no crater; the shooter moves where it came down
  LongBeam = 2,  // the Lazer: a beam that lives 100 ticks
  Homing = 3,    // a shell that steers toward the nearest soldier while it falls
  LockOn = 4,    // a shell the wind does not move, aimed at a locked soldier
  ShortBeam = 5, // the Shot gun: a beam that lives 20 ticks
};
}  // namespace WeaponKind

struct WeaponDef {
  char name[20];             // NUL-terminated
  const uint8_t* holeMask;   // maskW x maskH crater depths, or null: no crater
  const uint8_t* burnMask;   // maskW x maskH brightness left to the ground, or null
  int32_t maskW, maskH;      // cells of the square the blast affects
  const uint16_t* flightImage1;  // the two pictures shown in turn while it flies
  const uint16_t* flightImage2;
  int32_t imageW, imageH;    // 32 x 32 for every record
  int32_t spriteHeight;      // height units the flying picture spans in the view
  int32_t cost;              // shop price of one unit
  int32_t damage;            // health taken at the centre of the blast
  int32_t launchSpeed;       // factor of the launch velocity
  int32_t blastRadius;       // reach of the damage in cells, Manhattan distance
  int32_t kind;              // WeaponKind
  const uint16_t* blastImage;  // 256 x 256 sheet of 16 blast frames, or null
  int32_t blastLift;         // landing lifts the projectile this far above the ground
  int32_t blastFrameDelay;   // a blast frame lasts blastFrameDelay + 1 ticks
  int32_t burstAtApex;       // 1: bursts in the air as soon as it starts to fall
  int32_t childMode;         // 0 none, 1 children on bursting or landing, 2 a fan of five shots
  const WeaponDef* childWeapon;
  int32_t childCount;
  int32_t childLift;         // a child's vertical launch value (velocity childLift * 128)
  int32_t childSpeed;        // horizontal speed of several children
  int32_t launchSound;       // effect slot played at the spawn
  int32_t impactSound;       // effect slot played at the burst or landing
};

constexpr int kCatalogueRecords = 22;
// Catalogue indices besides the weapons 0 ... 14 (15 ... 18 stay zero).
constexpr int kBombletRecord = 19;
constexpr int kBouncerSecondHop = 20;
constexpr int kBouncerThirdHop = 21;

// The weapons' indices, as ammo, currentWeapon and the shop count them.
namespace Weapon {
enum Value : int32_t {
  Rocket = 0,
  ShotGun = 1,
  Grenade = 2,
  Bouncer = 3,
  ClusterX3 = 4,
  ClusterX12 = 5,
  Suicide = 6,
  GroundBX3 = 7,
  GroundBX12 = 8,
  Zapper = 9,
  Lazer = 10,
  Teleport = 11,
  HeatSeeker = 12,
  IrLocker = 13,
  Nuke = 14,
};
}  // namespace Weapon

extern WeaponDef WeaponCatalogue[kCatalogueRecords];

// The buffers the records share, reserved by BuildWeaponCatalogue: nine pairs
// of 32 x 32 flight pictures (a set with one file holds the same buffer
// twice) and the hole and burn masks of 16, 32, 64 and 128 cells square.
constexpr int kWeaponPictureSets = 9;
constexpr int kWeaponMaskSets = 4;
extern uint16_t* WeaponPictures[kWeaponPictureSets][2];
extern uint8_t* WeaponMasks[kWeaponMaskSets][2];  // hole, burn

// Zeroes the 22 records and fills them; reserves each picture and mask buffer
// once, shared by every record that names it (a failed reservation sets
// LowMemory and leaves that pointer null); then, unless LowMemory is set,
// loads the four blast sheets into BlastSheets and the weapons' pictures and
// masks into their buffers.
void BuildWeaponCatalogue();
// Gives back every picture and mask buffer once and empties the pointers.
void ReleaseWeaponCatalogue();

// The record's index in the catalogue (0 ... 21); -1 for a pointer outside it.
int32_t CatalogueIndex(const WeaponDef* weapon);

/*
 * Turns a table of weapon rows into the catalogue records and owns the picture and mask buffers
 * those records point to. BuildWeaponCatalogue zeroes the records, reserves the buffers, copies
 * their addresses into the records and only then reads the files, so loading fills what the
 * records already refer to. Blast sheets are merely borrowed: their pointers are copied from
 * BlastSheets, which must be set up before the build. ReleaseWeaponCatalogue undoes the build, and
 * a second build needs a release first, since reserving overwrites the old pointers without
 * freeing them.
 */
#include "battle/weapon_catalogue.h"

#include <cstdlib>
#include <cstring>
#include <functional>

#include "battle/blast_sheets.h"
#include "core/frame_clock.h"
#include "core/reservation.h"
#include "resources/image.h"

WeaponDef WeaponCatalogue[kCatalogueRecords];
uint16_t* WeaponPictures[kWeaponPictureSets][2] = {};
uint8_t* WeaponMasks[kWeaponMaskSets][2] = {};

namespace {
constexpr int kFlightImageSize = 32;
constexpr size_t kFlightImageBytes = kFlightImageSize * kFlightImageSize * sizeof(uint16_t);

// ---- the shared buffers -------------------------------------------------------

// A pair of flight pictures; a set with one file shows it twice.
enum PictureSet { Rocket, ShotGun, Grenade, Rock, Cluster, Zap, Lazer, Tele, Heat, kPictureSets };
// Adding a set to the enum without enlarging the array in the header stops the build here instead
// of writing past its end.
static_assert(kPictureSets == kWeaponPictureSets);
struct PictureFiles {
  const char* first;
  const char* second;  // nullptr: the first picture again
};
// Rows stand in the order of PictureSet, whose values index this table and WeaponPictures alike.
const PictureFiles kPictureFiles[kPictureSets] = {
    {"rocket.tga", "rocket2.tga"}, {"shotgun1.tga", "shotgun2.tga"}, {"grenade.tga", nullptr},
    {"rock1.tga", "rock2.tga"},    {"cluster1.tga", "cluster2.tga"}, {"zap1.tga", "zap2.tga"},
    {"lazer1.tga", "lazer2.tga"},  {"tele1.tga", "tele2.tga"},       {"heat1.tga", "heat2.tga"},
};

// Crater masks by size; NoMask records still affect a 64 x 64 square.
enum MaskSet { Mask16, Mask32, Mask64, Mask128, kMaskSets, NoMask = kMaskSets };
static_assert(kMaskSets == kWeaponMaskSets);
// Both files hold one byte per cell, so a mask of size 16 is 256 bytes long.
struct MaskFiles {
  const char* hole;
  const char* burn;
  int32_t size;
};
const MaskFiles kMaskFiles[kMaskSets] = {
    {"ws1hole.raw", "ws1burn.raw", 16},
    {"ws2hole.raw", "ws2burn.raw", 32},
    {"ws3hole.raw", "ws3burn.raw", 64},
    {"ws4hole.raw", "ws4burn.raw", 128},
};
constexpr int32_t kUnmaskedSize = 64;

const char* const kBlastSheetFiles[kBlastSheetCount] = {"explode.tga", "explode2.tga", "explode3.tga",
                                                        "telestar.tga"};
// The values index kBlastSheetFiles and BlastSheets, so their order is tied to the file list;
// NoSheet must be tested before indexing.
enum SheetChoice { Common = 0, Big = 1, Electric = 2, Sparkle = 3, NoSheet = -1 };

// ---- the records ---------------------------------------------------------------

struct WeaponRow {
  // The slot is given outright and is not the row's position: the sixteenth row goes to record 19,
  // which leaves 15 ... 18 zero.
  int index;
  const char* name;
  int32_t kind, cost, damage, blastRadius, launchSpeed;
  MaskSet masks;
  SheetChoice sheet;
  int32_t blastLift, blastFrameDelay, burstAtApex, childMode;
  int child;  // catalogue index of the children, -1 none
  int32_t childCount, childLift, childSpeed;
  PictureSet pictures;
  int32_t spriteHeight, launchSound, impactSound;
};

// clang-format off
const WeaponRow kWeaponRows[] = {
  // index name                 kind cost dmg rad spd masks    sheet     lift dly apex mode child cnt lift speed pictures h  snd in
  {0,  "Rocket",               0, 0,    30, 30,  16, Mask16,  Common,   35,  0,  0,   0,   -1,   0,  0,   0,   Rocket,  15, 2,  3},
  {1,  "Shot gun",             5, 25,   20, 10,  50, NoMask,  NoSheet,  125, 0,  0,   0,   -1,   0,  0,   0,   ShotGun, 10, 9,  9},
  {2,  "Grenade",              0, 50,   60, 45,  8,  Mask32,  Common,   45,  0,  0,   0,   -1,   0,  0,   0,   Grenade, 15, 5,  6},
  {3,  "Bouncer",              0, 75,   30, 30,  10, Mask16,  Common,   25,  0,  0,   1,   20,   1,  14,  200, Rock,    20, 5,  4},
  {4,  "Cluster X3",           0, 75,   30, 30,  16, Mask16,  Common,   20,  0,  1,   1,   19,   3,  14,  200, Cluster, 20, 5,  4},
  {5,  "Cluster X12",          0, 100,  30, 30,  16, Mask16,  Common,   20,  0,  1,   1,   4,    4,  14,  400, Cluster, 25, 5,  4},
  {6,  "Suicide",              0, 100,  120, 80, 0,  Mask64,  Big,      125, 0,  0,   0,   -1,   0,  0,   0,   Rocket,  1,  5,  3},
  {7,  "Ground BX3",           0, 125,  30, 30,  16, Mask16,  Common,   20,  0,  0,   1,   19,   3,  14,  200, Cluster, 20, 5,  4},
  {8,  "Ground BX12",          0, 175,  30, 30,  16, Mask16,  Common,   20,  0,  0,   1,   7,    4,  14,  400, Cluster, 25, 5,  4},
  {9,  "Zapper",               0, 150,  10, 80,  20, Mask16,  Electric, 130, 0,  0,   2,   -1,   0,  0,   0,   Zap,     25, 10, 10},
  {10, "Lazer",                2, 150,  40, 10,  50, NoMask,  NoSheet,  125, 0,  0,   0,   -1,   0,  0,   0,   Lazer,   10, 7,  7},
  {11, "Teleport",             1, 200,  0,  80,  16, NoMask,  Sparkle,  25,  1,  0,   0,   -1,   0,  0,   0,   Tele,    15, 11, 12},
  {12, "Heat Seeker",          3, 300,  30, 30,  20, Mask16,  Common,   40,  0,  0,   0,   -1,   0,  0,   0,   Heat,    20, 2,  4},
  {13, "IR Locker",            4, 350,  30, 30,  20, Mask16,  Common,   40,  0,  0,   0,   -1,   0,  0,   0,   Rocket,  10, 5,  3},
  {14, "Nuke",                 0, 6000, 250, 140, 20, Mask128, Big,     180, 1,  0,   0,   -1,   0,  0,   0,   Rocket,  40, 2,  3},
  {19, "Rocket",               0, 0,    30, 30,  16, Mask16,  Common,   35,  0,  0,   0,   -1,   0,  0,   0,   Cluster, 15, 2,  3},
  {20, "Bouncer",              0, 80,   30, 30,  10, Mask16,  Common,   25,  0,  0,   1,   21,   1,  14,  200, Rock,    20, 5,  4},
  {21, "Bouncer",              0, 80,   30, 30,  10, Mask16,  Common,   25,  0,  0,   0,   -1,   0,  0,   0,   Rock,    20, 5,  4},
};
// clang-format on

void FillRecord(const WeaponRow& row) {
  // Copies pointer values, so the buffers must be reserved by now; a buffer that could not be had
  // stays null in the record.
  WeaponDef& w = WeaponCatalogue[row.index];
  // Copies 19 characters at most and relies on the zeroed record for the closing NUL.
  std::strncpy(w.name, row.name, sizeof w.name - 1);
  w.kind = row.kind;
  w.cost = row.cost;
  w.damage = row.damage;
  w.blastRadius = row.blastRadius;
  w.launchSpeed = row.launchSpeed;
  // NoMask is 4, one past the last mask set, so it must not be used as an index into WeaponMasks
  // or kMaskFiles.
  const bool masked = row.masks != NoMask;
  w.holeMask = masked ? WeaponMasks[row.masks][0] : nullptr;
  w.burnMask = masked ? WeaponMasks[row.masks][1] : nullptr;
  w.maskW = w.maskH = masked ? kMaskFiles[row.masks].size : kUnmaskedSize;
  w.flightImage1 = WeaponPictures[row.pictures][0];
  w.flightImage2 = WeaponPictures[row.pictures][1];
  w.imageW = w.imageH = kFlightImageSize;
  w.spriteHeight = row.spriteHeight;
  w.blastImage = row.sheet == NoSheet ? nullptr : BlastSheets[row.sheet];
  w.blastLift = row.blastLift;
  w.blastFrameDelay = row.blastFrameDelay;
  w.burstAtApex = row.burstAtApex;
  w.childMode = row.childMode;
  // An address in a fixed array may be taken before that record is filled, so rows can name later
  // ones. Children may have children of their own: Cluster X12 launches 4 of record 4, each of
  // which launches 3 of record 19, making 12. A chain ends at a record whose child is -1, as the
  // Bouncer's does: 3, 20, 21.
  w.childWeapon = row.child < 0 ? nullptr : &WeaponCatalogue[row.child];
  w.childCount = row.childCount;
  w.childLift = row.childLift;
  w.childSpeed = row.childSpeed;
  w.launchSound = row.launchSound;
  w.impactSound = row.impactSound;
}

// Passes the address of the pointer itself, which is what failReservationOf is compared with.
// LowMemory is only ever raised here, so one failure stays on record while the remaining
// reservations go on.
template <class Element>
Element* Reserve(Element** slot, size_t bytes) {
  *slot = static_cast<Element*>(ReserveZeroed(slot, bytes));
  if (!*slot) LowMemory = 1;
  return *slot;
}

void ReserveSharedBuffers() {
  for (int set = 0; set < kPictureSets; ++set) {
    Reserve(&WeaponPictures[set][0], kFlightImageBytes);
    if (kPictureFiles[set].second) {
      Reserve(&WeaponPictures[set][1], kFlightImageBytes);
    } else {
      // Sharing the first buffer gives the records two usable pictures without a second copy;
      // ReleaseWeaponCatalogue has to recognise the pair.
      WeaponPictures[set][1] = WeaponPictures[set][0];
    }
  }
  for (int set = 0; set < kMaskSets; ++set) {
    // Widened before multiplying, so the product is computed as size_t; the largest mask takes 128
    // * 128 = 16384 bytes.
    const size_t bytes = static_cast<size_t>(kMaskFiles[set].size) * kMaskFiles[set].size;
    Reserve(&WeaponMasks[set][0], bytes);
    Reserve(&WeaponMasks[set][1], bytes);
  }
}

void LoadSharedBuffers() {
  for (int sheet = 0; sheet < kBlastSheetCount; ++sheet) {
    // Tested one by one because the sheets are reserved elsewhere. The pictures and masks below
    // need no test: this runs only with LowMemory clear, and a failed reservation would have set
    // it.
    if (BlastSheets[sheet]) LoadImage(kBlastSheetFiles[sheet], kBlastSheetSize, kBlastSheetSize, BlastSheets[sheet]);
  }
  for (int set = 0; set < kPictureSets; ++set) {
    LoadImage(kPictureFiles[set].first, kFlightImageSize, kFlightImageSize, WeaponPictures[set][0]);
    // With no second file the second pointer is the first buffer, which has just been loaded.
    if (kPictureFiles[set].second) {
      LoadImage(kPictureFiles[set].second, kFlightImageSize, kFlightImageSize, WeaponPictures[set][1]);
    }
  }
  for (int set = 0; set < kMaskSets; ++set) {
    const size_t bytes = static_cast<size_t>(kMaskFiles[set].size) * kMaskFiles[set].size;
    LoadMask(kMaskFiles[set].hole, WeaponMasks[set][0], bytes);
    LoadMask(kMaskFiles[set].burn, WeaponMasks[set][1], bytes);
  }
}
}  // namespace

void BuildWeaponCatalogue() {
  std::memset(WeaponCatalogue, 0, sizeof WeaponCatalogue);
  ReserveSharedBuffers();
  for (const WeaponRow& row : kWeaponRows) FillRecord(row);
  // The flag may also have been raised before this build; either way the records keep their
  // numbers and the reserved buffers stay zeroed.
  if (!LowMemory) LoadSharedBuffers();
}

void ReleaseWeaponCatalogue() {
  for (auto& set : WeaponPictures) {
    // A shared pair is one allocation, and freeing it twice would corrupt the heap. Null pointers
    // from failed reservations pass through free harmlessly.
    if (set[1] != set[0]) std::free(set[1]);
    std::free(set[0]);
    set[0] = set[1] = nullptr;
  }
  for (auto& set : WeaponMasks) {
    std::free(set[0]);
    std::free(set[1]);
    set[0] = set[1] = nullptr;
  }
  // The records hold copies of the pointers just freed, so they are wiped as well.
  std::memset(WeaponCatalogue, 0, sizeof WeaponCatalogue);
}

int32_t CatalogueIndex(const WeaponDef* weapon) {
  // std::less orders any two pointers, also ones outside the catalogue.
  const std::less<const WeaponDef*> before;
  // The range test comes first because the subtraction below is defined only for pointers into the
  // same array. The end address itself is already outside.
  if (before(weapon, WeaponCatalogue) || !before(weapon, WeaponCatalogue + kCatalogueRecords)) return -1;
  return static_cast<int32_t>(weapon - WeaponCatalogue);
}

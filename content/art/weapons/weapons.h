// The weapons' art in "dravlen1": the pictures shells and beams show while
// they fly, the blast sheets their bursts play, and the crater masks their
// landings cut. Shared between weapons.cpp (the entries), flight.cpp,
// blasts.cpp, masks.cpp and check.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "picture.h"

// ---- flight pictures (flight.cpp) ---------------------------------------------

constexpr int kFlightSize = 32;  // every flight picture is 32 x 32, keyed 0x001F

// A pair of pictures shown in turn while a shot flies (or picked at random
// for each segment of a beam); a set with one file shows it for both.
struct FlightSet {
  const char* what;    // who flies it, for the check sheet
  const char* first;   // entry names
  const char* second;  // nullptr: the first picture again
};
// The nine sets: rocket, shot gun, grenade, Bouncer's rock, cluster, zap,
// lazer, teleport and heat seeker, with the weapons that show them.
constexpr int kFlightSetCount = 9;
extern const FlightSet kFlightSets[kFlightSetCount];

// Frame 0 or 1 of set `set` (0 ... 8, in kFlightSets order), transparent
// where the key goes, with its dark outline.
Picture DrawFlightPicture(int set, int frame);

// ---- blast sheets (blasts.cpp) ------------------------------------------------

constexpr int kBlastFrames = 16;                      // played in order, one frame a step
constexpr int kBlastFrameSize = 64;                   // frame f at column f % 4, row f / 4
constexpr int kBlastSheetSide = 4 * kBlastFrameSize;  // 256: four frames a row
// No lit pixel lies further than this from a frame's centre (32, 32), so a
// burst never reaches its frame's edge.
constexpr double kBlastReach = 29.5;

// A blast sheet's entry name and what it shows, for the check sheet.
struct BlastSheet {
  const char* name;
  const char* what;
};
constexpr int kBlastSheetKinds = 4;
// "explode.tga", "explode2.tga", "explode3.tga", "telestar.tga".
extern const BlastSheet kBlastSheetArt[kBlastSheetKinds];

// The 256 x 256 sheet `sheet` (0 ... 3): transparent (alpha 0) where black
// goes, never black where it is lit.
Picture DrawBlastSheet(int sheet);

// ---- crater masks (masks.cpp) -------------------------------------------------

// One crater size: its two entries and how deep and dark it leaves the impact.
struct CraterMask {
  const char* hole;  // entry names
  const char* burn;
  int size;       // cells on each side
  int depth;      // height units dug at the impact cell
  int darkest;    // brightness left at the impact cell, in 1/256
  uint32_t seed;  // the rim's own irregularity
};
// ws1 ... ws4: 16, 32, 64 and 128 cells, smallest first.
constexpr int kCraterMaskCount = 4;
extern const CraterMask kCraterMasks[kCraterMaskCount];

// size x size bytes, row-major, the impact on element (size / 2, size / 2):
// height units removed (0 outside the rim, `depth` at the centre, never more)
// or, for `burn`, brightness left (255 outside the rim, `darkest` at the
// centre, never less). Both share one irregular rim.
std::vector<uint8_t> MakeCraterMask(const CraterMask& mask, bool burn);

// ---- the check sheet (check.cpp) ----------------------------------------------

// "weapons-check": every flight pair at 1x, 4x and as the view shows them,
// every blast sheet's frames, each crater mask cut into real landscape by the
// game's own crater code and seen before, during and after in the game's 3D
// view. Reads the written archives through the game's loaders.
Picture DrawWeaponsCheck();
